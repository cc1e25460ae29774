#pragma once
// Layer masks and the text wrapping of level layout files.
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Utils {
 public:
  // Bit (layer index mod 32) for each name. An unknown name has index -1 and so sets bit 31; the mask
  // is an int like the engine's, which makes that bit the sign.
  static int NameToLayer(const std::vector<std::string>& layerNames);

  // Base64 (standard alphabet, padded) of the text's UTF-8 bytes. Text that is not valid UTF-8 is
  // returned unchanged.
  static std::string EncryptString(std::string_view source);
  // The UTF-8 text inside a Base64 wrapping. Anything that is not well-formed Base64 (ASCII
  // whitespace is skipped, as line-wrapped files have it) or does not decode to valid UTF-8 is
  // returned unchanged, so a layout saved as plain JSON reads as itself.
  static std::string DecryptString(std::string_view source);
};

}  // namespace game
