/*
 * Turns six or eight hex digits into a colour, checking length and digits before the output is
 * written.
 */
#include "platform/core/Color.h"

#include <cstring>

namespace engine {
namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool Color::TryParseHtml(const char* text, Color& out) {
  if (!text) return false;
  if (*text == '#') ++text;
  const size_t n = std::strlen(text);
  if (n != 6 && n != 8) return false;
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n; i += 2) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // The high digit comes first: "F8" gives 15 * 16 + 8 = 248. With six digits bytes[3] keeps its
    // 255, so the colour is opaque.
    bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  out = FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

}  // namespace engine
