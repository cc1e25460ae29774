/*
 * Builds layer bit masks from names and wraps text in Base64. Encoding and decoding share one
 * alphabet, from which the decode table is computed at compile time. Both text calls hand back
 * their input when it does not qualify, so callers get no separate error signal.
 */
#include "game/core/Utils.h"

#include <array>
#include <cstdint>

#include "game/core/Layers.h"
#include "platform/core/Utf8.h"

namespace game {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  // -1 marks bytes outside the alphabet, including '=', since 0 is the valid value of 'A'.
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<std::uint8_t>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}
constexpr auto kDecode = MakeDecodeTable();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// On false, `out` may hold a partly decoded text and must not be used.
bool DecodeBase64(std::string_view source, std::string& out) {
  std::string symbols;
  symbols.reserve(source.size());
  for (char c : source) {
    if (!IsSpace(c)) symbols.push_back(c);
  }
  if (symbols.size() % 4 != 0) return false;
  std::size_t padding = 0;
  if (!symbols.empty() && symbols.back() == '=') {
    // The length is a non-zero multiple of 4 here, so a second-to-last symbol exists.
    padding = symbols[symbols.size() - 2] == '=' ? 2 : 1;
  }
  out.clear();
  out.reserve(symbols.size() / 4 * 3);
  for (std::size_t i = 0; i < symbols.size(); i += 4) {
    bool last = i + 4 == symbols.size();
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      char c = symbols[i + j];
      std::int8_t value = kDecode[static_cast<std::uint8_t>(c)];
      if (value < 0) {
        // '=' is allowed only as the padding at the very end.
        if (!(c == '=' && last && j >= 4 - padding)) return false;
        // Padding counts as zero bits to fill the 24-bit group; the pushes below leave out the
        // bytes it stands for. "TQ==" gives 0x4D0000 and writes only "M".
        value = 0;
      }
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    out.push_back(static_cast<char>(group >> 16));
    if (!last || padding < 2) out.push_back(static_cast<char>((group >> 8) & 0xFF));
    if (!last || padding < 1) out.push_back(static_cast<char>(group & 0xFF));
  }
  return true;
}

}  // namespace

int Utils::NameToLayer(const std::vector<std::string>& layerNames) {
  std::uint32_t mask = 0;
  for (const auto& name : layerNames) {
    int index = Layers::NameToLayer(name);
    // Masking keeps the shift within 0 to 31, so layers 0 and 8 give 257, and repeated names
    // change nothing.
    mask |= 1u << (static_cast<std::uint32_t>(index) & 31u);
  }
  return static_cast<int>(mask);
}

std::string Utils::EncryptString(std::string_view source) {
  if (!engine::IsValidUtf8(source)) return std::string(source);
  std::string out;
  // Exact output size, rounded up to whole groups: 4 bytes need 8 symbols.
  out.reserve((source.size() + 2) / 3 * 4);
  std::size_t i = 0;
  auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(source[k])); };
  for (; i + 2 < source.size(); i += 3) {
    std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out.push_back(kAlphabet[group >> 18]);
    out.push_back(kAlphabet[(group >> 12) & 63]);
    out.push_back(kAlphabet[(group >> 6) & 63]);
    out.push_back(kAlphabet[group & 63]);
  }
  std::size_t rest = source.size() - i;
  if (rest > 0) {
    // One or two bytes remain: "M" becomes "TQ==" and "Ma" becomes "TWE=".
    std::uint32_t group = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
    out.push_back(kAlphabet[group >> 18]);
    out.push_back(kAlphabet[(group >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(group >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::string Utils::DecryptString(std::string_view source) {
  std::string decoded;
  // The Base64 check runs first, as `decoded` is complete only when it succeeds.
  if (!DecodeBase64(source, decoded) || !engine::IsValidUtf8(decoded)) return std::string(source);
  return decoded;
}

}  // namespace game
