// The text form of a control binding, as the save keeps it.
#include <gtest/gtest.h>

#include "platform/input/InputBinding.h"

namespace engine {
namespace {

TEST(InputBindingTest, TextParsesToKeysAndPadButtonsOrSaysWhatIsWrong) {
  struct Case {
    std::string_view text;
    std::vector<KeyCode> keys;
    std::vector<GamepadButton> buttons;
    std::string_view error;  // empty: parses
  };
  const Case cases[] = {
      {"LeftArrow, A, Pad.DpadLeft, Pad.LeftStickLeft",
       {KeyCode::LeftArrow, KeyCode::A},
       {GamepadButton::DpadLeft, GamepadButton::LeftStickLeft},
       ""},
      {"  Pad.Start,P ", {KeyCode::P}, {GamepadButton::Start}, ""},
      {"Return, Return", {KeyCode::Return}, {}, ""},  // twice counts once
      {"", {}, {}, ""},
      {"   ", {}, {}, ""},
      {"a", {}, {}, "no key \"a\""},  // names are exact
      {"None", {}, {}, "no key \"None\""},
      {"Pad.Z", {}, {}, "no pad button \"Z\""},
      {"Pad.", {}, {}, "no pad button \"\""},
      {"A,,B", {}, {}, "an empty name between commas"},
      {"A,", {}, {}, "an empty name between commas"},
      {"A,B,C,D,E,F,G,H,I", {}, {}, "more than 8 inputs"},
      {std::string_view("A\0B", 3), {}, {}, "no key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    std::string error;
    const auto binding = InputBinding::Parse(c.text, &error);
    if (!c.error.empty()) {
      EXPECT_FALSE(binding);
      // The expected text is just a fragment, so the message may say more; for the embedded NUL,
      // nothing beyond "no key" is checked.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      // A rejected text has no binding to dereference below.
      continue;
    }
    ASSERT_TRUE(binding) << error;
    EXPECT_EQ(binding->keys, c.keys);
    EXPECT_EQ(binding->buttons, c.buttons);
    // The written text may differ from the one read, since keys come before pad buttons, so the
    // bindings are compared instead: "  Pad.Start,P " is written as "P, Pad.Start".
    EXPECT_EQ(InputBinding::Parse(binding->ToString()), binding);
  }
  // Blanks alone parse as an empty binding, as the "   " case shows, so the length is the one
  // thing that can reject this text.
  EXPECT_FALSE(InputBinding::Parse(std::string(InputBinding::kMaxTextLength + 1, ' ')));
  EXPECT_EQ((InputBinding{{KeyCode::F11}, {GamepadButton::Back}}).ToString(), "F11, Pad.Back");
}

}  // namespace
}  // namespace engine
