/*
 * Registers emoji for rich texts and input fields and classifies texts by whether they hold emoji,
 * neutral characters or words. Registration gives a parser a tag handler and enters the same code
 * point in two shared tables, which differ in the sizes they hold. The text checks walk UTF-16
 * code points against the rich-text table, so an emoji has to be registered before they recognise
 * it. UTF-8 input is converted first, with malformed bytes turned into replacement characters.
 */
#include "game/ui/UIEmojiExtension.h"

#include <fmt/format.h>

#include <vector>

namespace game {

namespace {

// Walks code points: a high surrogate and the unit after it make one; `first` is the first unit.
template <class F>
bool ForEachCodePoint(std::u16string_view text, F&& f) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    char32_t code = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
      const char16_t low = text[i + 1];
      // Adding 64 before the shift puts back the 0x10000 offset that surrogate pairs leave out.
      // For D83D DE03: (61 + 64) * 1024 + 515 = 128515, which is 0x1F603.
      code = static_cast<char32_t>(((unit & 0x3FF) + 64) * 1024 + (low & 0x3FF));
      ++i;
    }
    // The first refusal ends the walk, so an empty text, which has nothing to refuse, counts as
    // accepted.
    if (!f(code, unit)) return false;
  }
  return true;
}

bool InRange(char16_t c, char16_t low, char16_t high) { return c >= low && c <= high; }

// Digits, symbols, white space and punctuation: what a text may hold besides emoji and still need
// no translation. Judged on one UTF-16 unit, so a surrogate (an emoji that is not registered)
// counts as text.
bool IsNeutralUnit(char16_t c) {
  if (c < 0x80) {
    return (c >= '0' && c <= '9') || c == ' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x21 && c <= 0x2F) ||
           (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
  }
  if (InRange(c, 0xA0, 0xBF)) {
    // ª º are letters; the superscript digits and fractions are numbers but not digits.
    return c != 0xAA && c != 0xBA && c != 0xB2 && c != 0xB3 && c != 0xB9 && !InRange(c, 0xBC, 0xBE);
  }
  if (c == 0xD7 || c == 0xF7) return true;
  if (InRange(c, 0x0660, 0x0669) || InRange(c, 0x06F0, 0x06F9) || InRange(c, 0x0966, 0x096F)) return true;
  if (InRange(c, 0x2000, 0x206F) || InRange(c, 0x20A0, 0x20CF)) return true;
  if (InRange(c, 0x2190, 0x23FF) || InRange(c, 0x2500, 0x27BF) || InRange(c, 0x2900, 0x2BFF)) return true;
  if (InRange(c, 0x3000, 0x3004) || InRange(c, 0x3008, 0x3020) || c == 0x3030 || InRange(c, 0x303D, 0x303F)) {
    return true;
  }
  if (InRange(c, 0xFE30, 0xFE4F) || InRange(c, 0xFE50, 0xFE6B)) return true;
  if (InRange(c, 0xFF01, 0xFF20) || InRange(c, 0xFF3B, 0xFF40) || InRange(c, 0xFF5B, 0xFF65)) return true;
  return false;
}

std::string TagOf(int emojId) { return fmt::format(":{}", emojId); }

}  // namespace

void UIEmojiExtension::Init() {
  emojies.clear();
  inputEmojies.clear();
}

void UIEmojiExtension::AddEmojiHander(RichTextParser* parser, int emojId, RichTextParser::TagHandler handler,
                                      float richTextMinWidth, float richTextMinHeight, float inputWidth,
                                      float inputHeight) {
  if (!parser || emojId < 0) return;
  parser->handlers[TagOf(emojId)] = std::move(handler);
  const char32_t code = startEmojId + static_cast<char32_t>(emojId);
  const std::string url = "ui://Chat/" + std::to_string(emojId);
  emojies[code] = Emoji{url, richTextMinWidth, richTextMinHeight};
  inputEmojies[code] = Emoji{url, inputWidth, inputHeight};
}

// Takes the tag from this parser alone. The emoji tables are shared by all parsers and keep their
// entries, so the text checks still recognise the emoji.
void UIEmojiExtension::RemoveEmojiHander(RichTextParser* parser, int emojId) {
  if (!parser) return;
  auto it = parser->handlers.find(TagOf(emojId));
  if (it != parser->handlers.end()) parser->handlers.erase(it);
}

bool UIEmojiExtension::IsAllEmoji(const RichTextParser*, std::u16string_view text) {
  return ForEachCodePoint(text, [](char32_t code, char16_t) { return emojies.contains(code); });
}

bool UIEmojiExtension::IsAllEmoji(const RichTextParser* parser, std::string_view utf8) {
  // The converted string is a temporary that lives until the end of the full expression, so the
  // view stays valid during the call but must not be stored.
  return IsAllEmoji(parser, std::u16string_view(ToUtf16(utf8)));
}

bool UIEmojiExtension::IsHaveFanYiText(const RichTextParser*, std::u16string_view text) {
  const bool neutral = ForEachCodePoint(
      text, [](char32_t code, char16_t first) { return emojies.contains(code) || IsNeutralUnit(first); });
  return !neutral;
}

bool UIEmojiExtension::IsHaveFanYiText(const RichTextParser* parser, std::string_view utf8) {
  return IsHaveFanYiText(parser, std::u16string_view(ToUtf16(utf8)));
}

std::u16string UIEmojiExtension::GetEmojUnicodeString(int emojId) {
  const char32_t code = startEmojId + static_cast<char32_t>(emojId);
  if (code < 0x10000) return std::u16string(1, static_cast<char16_t>(code));
  const char32_t v = code - 0x10000;
  // The upper ten bits go into the high surrogate and the lower ten into the low one. Emoji 3:
  // 0x1F603 - 0x10000 = 0xF603, giving D83D and DE03.
  return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

std::u16string UIEmojiExtension::ToUtf16(std::string_view utf8) {
  std::u16string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // This default stands for a byte that cannot start a character, such as a stray continuation
    // byte; it is consumed alone.
    char32_t code = 0xFFFD;
    size_t len = 1;
    if (b < 0x80) {
      code = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
    }
    if (len > 1) {
      if (i + len > utf8.size()) {
        // A sequence cut off by the end of the text swallows the remaining bytes and yields one
        // replacement character.
        len = utf8.size() - i;
      } else {
        // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four.
        code = b & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) {
          const auto c = static_cast<unsigned char>(utf8[i + k]);
          if ((c & 0xC0) != 0x80) {
            code = 0xFFFD;
            // Only the bytes before the offending one are skipped, so that byte is read again as
            // the possible start of the next character.
            len = k;
            break;
          }
          code = (code << 6) | (c & 0x3F);
        }
      }
    }
    i += len;
    // Encoded surrogates and values beyond Unicode have no valid UTF-16 form of their own, so they
    // are replaced before the split below.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code >= 0x10000) {
      const char32_t v = code - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

}  // namespace game
