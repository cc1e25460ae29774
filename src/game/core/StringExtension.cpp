/*
 * Both toLower forms scan for an ASCII capital first, so only texts containing one pay for a
 * lowered copy.
 */
#include "game/core/StringExtension.h"

#include <algorithm>

#include "platform/core/Utf8.h"

namespace game {
namespace {
// Bytes of multi-byte UTF-8 characters never fall in this range, so scanning byte by byte is
// enough.
bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
std::string Lowered(std::string_view str) { return engine::LowerUtf8(str); }
}  // namespace

bool StringExtension::HasAsciiUpper(std::string_view str) {
  return std::any_of(str.begin(), str.end(), IsAsciiUpper);
}

StringExtension::SharedText StringExtension::toLower(const SharedText& str) {
  if (str == nullptr || !HasAsciiUpper(*str)) return str;
  return std::make_shared<const std::string>(Lowered(*str));
}

// The result refers to either `str` or `storage`, so both must outlive it.
const std::string& StringExtension::toLower(const std::string& str, std::string& storage) {
  if (!HasAsciiUpper(str)) return str;
  storage = Lowered(str);
  return storage;
}

}  // namespace game
