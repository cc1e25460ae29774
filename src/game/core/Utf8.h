#pragma once
// UTF-8 checks and conversions shared by the text decoders (level layouts, resource files).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game {

class Utf8 {
 public:
  // Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
  static bool IsValid(std::string_view text);
  // Appends a code point; surrogates and values above U+10FFFF become U+FFFD.
  static void Append(std::string& out, std::uint32_t codePoint);
  // Copies the text with every ill-formed sequence replaced by U+FFFD.
  static std::string Sanitize(std::string_view text);
  // UTF-16 code units in the given byte order (a trailing odd byte and unpaired surrogates give U+FFFD).
  static std::string FromUtf16(std::span<const std::uint8_t> bytes, bool bigEndian);
  static std::string FromUtf32(std::span<const std::uint8_t> bytes, bool bigEndian);
};

}  // namespace game
