#pragma once
// Lower-casing that does not copy when there is nothing to change.
#include <memory>
#include <string>
#include <string_view>

namespace game {

class StringExtension {
 public:
  using SharedText = std::shared_ptr<const std::string>;

  // Null stays null. A text without an ASCII capital comes back as the very same object (the same
  // pointer, nothing copied); otherwise a new text with every letter lowered, ASCII or not (UTF-8).
  static SharedText toLower(const SharedText& str);

  // Value form for callers that own plain strings: `str` itself when it has no capital, otherwise
  // `storage` after it has been filled with the lowered text.
  static const std::string& toLower(const std::string& str, std::string& storage);

  static bool HasAsciiUpper(std::string_view str);
};

}  // namespace game
