#pragma once
// MD5 digests (RFC 1321) as 32 lower-case hexadecimal digits.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game {

class MD5 {
 public:
  // Digest of the text's bytes (the game's texts are UTF-8).
  static std::string Get(std::string_view str);
  static std::string Get(std::span<const std::uint8_t> bytes);
};

}  // namespace game
