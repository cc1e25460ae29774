#pragma once
// UTF-8 checks and conversions for every reader of outside text (tables, packages, resource files,
// level layouts). Malformed bytes are expected now and then: each one becomes U+FFFD instead of
// failing the whole string, so the rest of the text still lines up.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, nothing cut off.
bool IsValidUtf8(std::string_view text);
// The text with every ill-formed byte replaced by U+FFFD (no copy work beyond one pass when valid).
std::string SanitizeUtf8(std::string_view text);

// Code points of the text; each ill-formed byte reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Surrogates and values above U+10FFFF are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view text);

// The simple Unicode lower-case mapping of one code point (itself when it has none).
char32_t LowerCodePoint(char32_t codePoint);
// Every letter of the text lowered, ASCII or not; ill-formed bytes are kept as they are.
std::string LowerUtf8(std::string_view text);

// UTF-16 / UTF-32 code units in the given byte order; a cut-off unit and unpaired surrogates give
// U+FFFD.
std::string Utf16ToUtf8(std::span<const std::uint8_t> bytes, bool bigEndian);
std::string Utf32ToUtf8(std::span<const std::uint8_t> bytes, bool bigEndian);

}  // namespace engine
