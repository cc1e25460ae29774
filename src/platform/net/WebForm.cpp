/*
 * Turns named fields into a form body by escaping each name and value and joining them with "="
 * and "&".
 */
#include "platform/net/WebForm.h"

namespace engine {

std::string WebForm::EncodeComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so bytes above 0x7F give a shift of 8 to 15 and not a negative index into kHex.
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '*' || c == '-' || c == '.' || c == '_';
    if (plain) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      // High half first: "&" is 0x26, giving 2 and 6, so "%26".
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string WebForm::Encode() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    if (!out.empty()) out += '&';
    out += EncodeComponent(name);
    out += '=';
    out += EncodeComponent(value);
  }
  return out;
}

}  // namespace engine
