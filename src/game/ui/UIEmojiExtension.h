#pragma once
// Emoji in rich texts and input fields: emoji n is the code point 0x1F600 + n and shows item n of
// the package "Chat". Texts are walked as UTF-16 code units (UTF-8 overloads convert first), which
// is how the text fields store them.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace game {

struct Emoji {
  std::string url;
  float width = 0.0f;
  float height = 0.0f;
};

using EmojiTable = std::map<char32_t, Emoji>;

// The tag handlers of a rich-text parser ("<:3/>" shows emoji 3).
class RichTextParser {
 public:
  using TagHandler = std::function<std::string(std::string_view tagName, bool end, std::string_view attr)>;
  std::map<std::string, TagHandler, std::less<>> handlers;
};

// What a rich text or an input field reads its emoji from.
struct EmojiTextTarget {
  const EmojiTable* emojies = nullptr;
};

class UIEmojiExtension {
 public:
  static constexpr char32_t startEmojId = 0x1F600;
  static inline EmojiTable emojies;       // for rich text
  static inline EmojiTable inputEmojies;  // for input fields

  static void Init();
  static void AddEmojiHander(RichTextParser* parser, int emojId, RichTextParser::TagHandler handler,
                             float richTextMinWidth, float richTextMinHeight, float inputWidth,
                             float inputHeight);
  static void RemoveEmojiHander(RichTextParser* parser, int emojId);
  // True when every code point is a registered emoji (also for an empty text).
  static bool IsAllEmoji(const RichTextParser* parser, std::u16string_view text);
  static bool IsAllEmoji(const RichTextParser* parser, std::string_view utf8);
  // True as soon as one code point is neither a registered emoji nor a digit, symbol, white space or
  // punctuation: only such texts need a translation.
  static bool IsHaveFanYiText(const RichTextParser* parser, std::u16string_view text);
  static bool IsHaveFanYiText(const RichTextParser* parser, std::string_view utf8);
  static std::u16string GetEmojUnicodeString(int emojId);
  static void SetInputEmojies(EmojiTextTarget& input) { input.emojies = &inputEmojies; }
  static void SetRichTextEmojies(EmojiTextTarget& richText, bool useInputEmojies) {
    richText.emojies = useInputEmojies ? &inputEmojies : &emojies;
  }

  static std::u16string ToUtf16(std::string_view utf8);
};

}  // namespace game
