/*
 * Chooses between measured and estimated text widths at run time; the caller gets a usable object
 * either way, since the fallback needs no font.
 */
#include "platform/ui/text/TextMetricsFactory.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/ui/text/FreeTypeTextMetrics.h"

namespace engine::ui {

std::shared_ptr<const ITextMetrics> CreateTextMetrics() {
  if (auto ft = FreeTypeTextMetrics::OpenSystemFonts()) {
    std::string names;
    for (const FontFile& f : ft->faces()) {
      if (!names.empty()) names += ", ";
      names += f.path;
    }
    Log::Infof("Text metrics: FreeType with {}", names);
    // Ownership passes from the unique_ptr to the shared one.
    return std::shared_ptr<const ITextMetrics>(std::move(ft));
  }
  Log::Info("Text metrics: no system font found, using the fixed approximation");
  return std::make_shared<FixedTextMetrics>();
}

}  // namespace engine::ui
