/*
 * Decodes, checks, repairs and lower-cases UTF-8, and converts it to and from wider encodings.
 * Reading UTF-8 rests on one strict decoder, which a shared walker applies from front to back,
 * handing good sequences and bad bytes to separate callbacks; each caller chooses what a bad byte
 * turns into. Code points are written through one encoder that swaps unencodable values for
 * U+FFFD, so the UTF-16 and UTF-32 readers can pass on what they find unchecked. The only shared
 * state is a constant case table.
 */
#include "platform/core/Utf8.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

// Length of the well-formed sequence at `pos` with its code point, or 0 when it is ill-formed.
std::size_t SequenceAt(std::string_view text, std::size_t pos, char32_t& codePoint) {
  // Widening through an unsigned type keeps bytes from 0x80 up positive where char is signed; the
  // range and mask tests rely on that.
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  std::uint8_t lead = byte(pos);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07;
  } else {
    // Lands here for a stray continuation byte (0x80 to 0xBF) or a lead of 0xF8 and above.
    return 0;
  }
  // Must come before the loop, which reads the following bytes without a bounds check of its own.
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    std::uint8_t next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence
  // must reach.
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

// Calls sequence(bytes, codePoint) for every well-formed sequence and illFormed(byte) for every
// byte that starts none.
template <class Sequence, class IllFormed>
void EachSequence(std::string_view text, Sequence sequence, IllFormed illFormed) {
  char32_t cp;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t n = SequenceAt(text, pos, cp);
    if (n == 0) {
      // Steps one byte, not the length the lead promised, so E2 82 41 reports two bad bytes and
      // still delivers the 'A'.
      illFormed(text[pos++]);
    } else {
      sequence(text.substr(pos, n), cp);
      pos += n;
    }
  }
}

// A run of code points sharing one offset to lower case; only every stride-th one, counted from
// first, is mapped.
struct LowerRange {
  char32_t first, last;
  int delta, stride;
};
constexpr LowerRange kLowerRanges[] = {
#include "platform/core/Utf8LowerTable.inc"
};

}  // namespace

char32_t LowerCodePoint(char32_t cp) {
  if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
  // Finds the first range starting beyond cp, so the one before it is the sole candidate. This
  // needs the table sorted by first, with no overlaps.
  auto after = std::upper_bound(std::begin(kLowerRanges), std::end(kLowerRanges), cp,
                                [](char32_t c, const LowerRange& r) { return c < r.first; });
  if (after == std::begin(kLowerRanges)) return cp;
  const LowerRange& r = *std::prev(after);
  // With stride 2, first + 1 is left alone while first + 2 is shifted.
  if (cp > r.last || (cp - r.first) % r.stride != 0) return cp;
  return static_cast<char32_t>(static_cast<int>(cp) + r.delta);
}

std::string LowerUtf8(std::string_view text) {
  std::string out;
  // Only a starting size: a lowered letter can take more bytes than the original.
  out.reserve(text.size());
  EachSequence(
      text, [&out](std::string_view, char32_t cp) { AppendUtf8(out, LowerCodePoint(cp)); },
      [&out](char byte) { out.push_back(byte); });
  return out;
}

bool IsValidUtf8(std::string_view text) {
  char32_t cp;
  // Has its own loop so that it can stop at the first bad byte; empty text is valid.
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t n = SequenceAt(text, pos, cp);
    if (n == 0) return false;
    pos += n;
  }
  return true;
}

std::string SanitizeUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string out;
  // Each replaced byte grows from one byte to three, so the slack covers four of them before the
  // string must reallocate.
  out.reserve(text.size() + 8);
  EachSequence(
      text, [&out](std::string_view bytes, char32_t) { out.append(bytes); },
      [&out](char) { AppendUtf8(out, kReplacementChar); });
  return out;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  EachSequence(
      text, [&out](std::string_view, char32_t cp) { out.push_back(cp); },
      [&out](char) { out.push_back(kReplacementChar); });
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Done before the length is chosen, so the replacement takes the three-byte branch.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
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

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) AppendUtf8(out, cp);
  return out;
}

std::string Utf16ToUtf8(std::span<const std::uint8_t> bytes, bool bigEndian) {
  auto unit = [&](std::size_t i) -> char32_t {
    return bigEndian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
  };
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        // Skips the low half; the loop's own step skips the high one.
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, u);  // an unpaired surrogate becomes U+FFFD here
  }
  if (i < bytes.size()) AppendUtf8(out, kReplacementChar);
  return out;
}

std::string Utf32ToUtf8(std::span<const std::uint8_t> bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + 3 < bytes.size(); i += 4) {
    // Bytes are widened before shifting, since a byte of 0x80 or more moved up 24 bits would not
    // fit a signed int.
    char32_t cp = bigEndian ? (char32_t{bytes[i]} << 24 | char32_t{bytes[i + 1]} << 16 |
                               char32_t{bytes[i + 2]} << 8 | bytes[i + 3])
                            : (char32_t{bytes[i + 3]} << 24 | char32_t{bytes[i + 2]} << 16 |
                               char32_t{bytes[i + 1]} << 8 | bytes[i]);
    AppendUtf8(out, cp);
  }
  // One to three leftover bytes give a single U+FFFD together.
  if (i < bytes.size()) AppendUtf8(out, kReplacementChar);
  return out;
}

}  // namespace engine
