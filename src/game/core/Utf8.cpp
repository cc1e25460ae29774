/*
 * Checks, repairs and produces UTF-8. Reading goes through SequenceLength, which decodes one
 * sequence and reports its length or 0, and IsValid and Sanitize differ only in what they do on 0.
 * Writing code points goes through Append, which swaps unencodable values for U+FFFD, so the
 * UTF-16 and UTF-32 converters need no range checks of their own.
 */
#include "game/core/Utf8.h"

namespace game {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// Length of the well-formed sequence at `pos`, or 0 when it is ill-formed.
std::size_t SequenceLength(std::string_view text, std::size_t pos, std::uint32_t& codePoint) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  std::uint8_t lead = byte(pos);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length;
  // `min` is the smallest code point that needs this length; anything below it is an overlong
  // form. The bytes C0 80, for example, decode to 0, which is under 0x80, and are rejected.
  std::uint32_t min;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, min = 0x80, codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, min = 0x800, codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, min = 0x10000, codePoint = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text must be refused before the loop reads its later
  // bytes.
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    std::uint8_t next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

bool Utf8::IsValid(std::string_view text) {
  std::uint32_t cp;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t n = SequenceLength(text, pos, cp);
    if (n == 0) return false;
    pos += n;
  }
  return true;
}

// U+20AC falls in the three-byte range and comes out as E2 82 AC.
void Utf8::Append(std::string& out, std::uint32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Utf8::Sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::uint32_t cp;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t n = SequenceLength(text, pos, cp);
    if (n == 0) {
      Append(out, kReplacement);
      // Moves on by one byte only, so a valid character right after a bad byte is kept. A cut-off
      // E2 82 therefore gives two U+FFFD.
      ++pos;
    } else {
      out.append(text.substr(pos, n));
      pos += n;
    }
  }
  return out;
}

std::string Utf8::FromUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
  auto unit = [&](std::size_t i) -> std::uint32_t {
    return bigEndian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
  };
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    std::uint32_t u = unit(i);
    // A high surrogate is joined only if a complete second unit follows. D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = U+1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      std::uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        Append(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        // Skips the low half; the loop's own step skips the high one.
        i += 2;
        continue;
      }
    }
    Append(out, u);  // an unpaired surrogate becomes U+FFFD here
  }
  // One to three leftover bytes cannot occur here, only a single odd one.
  if (i < bytes.size()) Append(out, kReplacement);
  return out;
}

std::string Utf8::FromUtf32(std::span<const std::uint8_t> bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + 3 < bytes.size(); i += 4) {
    // Widening before the shift keeps a top byte of 0x80 or more out of the sign bit of an int.
    std::uint32_t cp = bigEndian ? (std::uint32_t{bytes[i]} << 24 | std::uint32_t{bytes[i + 1]} << 16 |
                                    std::uint32_t{bytes[i + 2]} << 8 | bytes[i + 3])
                                 : (std::uint32_t{bytes[i + 3]} << 24 | std::uint32_t{bytes[i + 2]} << 16 |
                                    std::uint32_t{bytes[i + 1]} << 8 | bytes[i]);
    Append(out, cp);
  }
  // One to three leftover bytes together give a single U+FFFD.
  if (i < bytes.size()) Append(out, kReplacement);
  return out;
}

}  // namespace game
