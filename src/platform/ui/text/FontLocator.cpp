/*
 * Turns a fontconfig pattern into a file path, face index and family name. The pattern is parsed,
 * completed by the configuration and the defaults, and matched once; that single match is accepted
 * only if it covers the wanted character. All lookups share one configuration, and one mutex is
 * held for the whole of each.
 */
#include "platform/ui/text/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <string>

#include "platform/core/Log.h"

namespace engine::ui {

namespace {

// Loading the configuration scans the font cache; do it once per process.
FcConfig* SharedConfig() {
  static std::once_flag once;
  static FcConfig* config = nullptr;
  // A failed load also uses up the flag, so later calls get null again without a retry.
  std::call_once(once, [] {
    config = FcInitLoadConfigAndFonts();
    if (!config) Log::Error("FontLocator: fontconfig could not load its configuration");
  });
  return config;
}

std::mutex& FontconfigMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

std::optional<FontFile> FontLocator::Find(std::string_view pattern, char32_t mustCover) {
  std::lock_guard lock(FontconfigMutex());
  FcConfig* config = SharedConfig();
  if (!config) return std::nullopt;
  const std::string text(pattern);
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
  if (!pat) {
    Log::Errorf("FontLocator: bad font pattern \"{}\"", text);
    return std::nullopt;
  }
  // Both substitutions must come before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return std::nullopt;

  std::optional<FontFile> found;
  FcChar8* file = nullptr;
  FcCharSet* charset = nullptr;
  // 0 skips the check; a match that carries no charset counts as not covering.
  const bool covers =
      mustCover == 0 || (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                         FcCharSetHasChar(charset, static_cast<FcChar32>(mustCover)));
  if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    FontFile f;
    // The string belongs to `match`, so it is copied before the pattern is destroyed.
    f.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) f.faceIndex = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family) {
      f.family = reinterpret_cast<const char*>(family);
    }
    found = std::move(f);
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace engine::ui
