/*
 * Holds the metrics object shared by the toolkit and the font-free estimate it starts with. The
 * estimate decodes UTF-8 step by step and adds a narrow or wide unit for each code point.
 * Replacing the object drops this reference to the old one, so a reference from CurrentTextMetrics
 * should not be kept across SetTextMetrics.
 */
#include "platform/ui/text/TextMetrics.h"

#include <cstdint>

namespace engine::ui {
namespace {

// Decodes one code point; malformed bytes count as one narrow character each.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra <= 0) {
    ++i;
    return extra == 0 ? c : 0xFFFD;
  }
  // The mask keeps the lead byte's payload: E4 B8 AD starts with 4, then becomes 0x138 and finally
  // 0x4E2D.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the bytes after it are examined again: E4 B8 at the end
      // counts as two characters.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

bool IsWide(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) ||
         (cp >= 0x20000 && cp <= 0x3FFFD);
}

std::shared_ptr<const ITextMetrics>& Current() {
  static std::shared_ptr<const ITextMetrics> current = std::make_shared<FixedTextMetrics>();
  return current;
}

}  // namespace

TextSize FixedTextMetrics::MeasureLine(std::string_view utf8, float fontSize) const {
  float units = 0.0f;
  for (size_t i = 0; i < utf8.size();) units += IsWide(NextCodePoint(utf8, i)) ? 1.0f : 0.6f;
  return {units * fontSize, LineHeight(fontSize)};
}

const ITextMetrics& CurrentTextMetrics() { return *Current(); }

void SetTextMetrics(std::shared_ptr<const ITextMetrics> metrics) {
  Current() = metrics ? std::move(metrics) : std::make_shared<FixedTextMetrics>();
}

}  // namespace engine::ui
