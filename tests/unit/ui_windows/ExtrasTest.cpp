// The UI extras: model depth behind windows, frosted glass, popup placement, emoji.
#include "WindowsFixture.h"
#include "game/ui/FrostedGlassComponent.h"
#include "game/ui/PopupPlacement.h"
#include "game/ui/UIEmojiExtension.h"
#include "game/ui/UIModelDepthSort.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIGraph.h"

namespace game::testing {
namespace {

// Checks four UI helpers, each with its own setup. The depth component follows its window's place
// in the stack, the glass component takes over the creation of a package item, popup placement
// works from the sizes of root, target and popup, and the emoji helper answers questions about
// text from static tables. The first three use the window fixture, and the emoji test runs without
// one. Because the emoji tables outlive a test, Init is called at both ends of it.
TEST_F(WindowsTest, ModelsSortBehindTheirWindowsPlaceInTheStack) {
  Start();
  Probe("A", "Plain");
  Probe("B", "Plain");
  BaseWindow* a = ui().OpenWindow("A", UILayer::Popup, false);
  auto* model = engine::GameObject::Create("model");
  auto* sort = model->AddComponent<UIModelDepthSort>();
  // The parent is a child of the pane and not the window, so the component has to work out which
  // window it belongs to.
  sort->SetParentUIObj(a->contentPane()->GetChild("ok"));
  Frames(1);
  // The top window gives 0.5 and each place below it adds 1. The depth is 900 times that order:
  // 0.5 gives 450 and 1.5 gives 1350.
  EXPECT_FLOAT_EQ(sort->baseOrder, 0.5f);
  EXPECT_FLOAT_EQ(model->transform()->localPosition().z, 450.0f);

  ui().OpenWindow("B", UILayer::Popup, false);  // A is now one below the top
  Frames(1);
  EXPECT_FLOAT_EQ(sort->baseOrder, 1.5f);
  EXPECT_FLOAT_EQ(model->transform()->localPosition().z, 1350.0f);
  ui().CloseWindow("B");
  // The component must be gone before the next open event. A listener it left behind would then be
  // called on a destroyed object.
  engine::GameObject::DestroyImmediate(model);
  ui().OpenWindow("B", UILayer::Popup, false);  // no listener left behind
}

TEST_F(WindowsTest, FrostedGlassDrawsItsMaskWithTheGlassShader) {
  engine::ui::UIPackage::AddPackageFromText(R"({"name": "Glass", "items": [
    { "name": "Panel", "kind": "component", "children": [ { "name": "mask", "kind": "graph" } ] } ]})");
  // Registering an item the package does not contain returns false.
  EXPECT_FALSE(FrostedGlassComponent::Register("Glass", "Nothing"));
  ASSERT_TRUE(FrostedGlassComponent::Register("Glass", "Panel"));
  auto panel =
      std::dynamic_pointer_cast<FrostedGlassComponent>(engine::ui::UIPackage::CreateObject("Glass", "Panel"));
  // Null here would mean that the package built a plain component instead of the registered class.
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->maskObj.IsAlive());
  EXPECT_EQ(panel->maskObj->shader(), FrostedGlassComponent::kShader);
}

TEST_F(WindowsTest, PopupsSitAboveTheirTargetUnlessThereIsNoRoom) {
  auto& root = engine::ui::UIStage::Instance().root();  // 540 x 960
  auto target = std::make_shared<engine::ui::UIGraph>();
  root.AddChild(target);
  target->SetSize(100, 40);

  struct Case {
    float targetX, targetY;
    engine::Vector2 expected;
  };
  // The popup is 200 x 80 and starts at the target's left edge. Above means 500 - 80 = 420. For a
  // target at 30 that would be -50, so it goes below, at 30 + 40 + 1 = 71. At x 480 it would end
  // at 680, past 540, so x becomes 540 - 200 = 340.
  const Case cases[] = {
      {100, 500, {100, 420}},  // room above
      {100, 30, {100, 71}},    // no room above: just below the target's bottom edge
      {480, 500, {340, 420}},  // would stick out right: flush with the right edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetX + c.targetY);
    target->SetXY(c.targetX, c.targetY);
    auto popup = std::make_shared<engine::ui::UIGraph>();
    popup->SetSize(200, 80);
    PopupPlacement::ShowPopupAuto(&root, popup.get(), target.get());
    EXPECT_EQ(popup->parent(), &root);
    EXPECT_EQ(popup->position(), c.expected);
    // Each later pass opens its popup while the previous one is still up, and the stage then
    // reports the new one.
    EXPECT_EQ(engine::ui::UIStage::Instance().popup(), popup.get());
  }
  // A touch elsewhere closes the popup.
  engine::ui::UIStage::Instance().TapUI({5, 900});
  // The last popup covers x 340 to 540 and y 420 to 500, so the touch at (5, 900) is outside it.
  EXPECT_EQ(engine::ui::UIStage::Instance().popup(), nullptr);
}

TEST(UIEmojiExtension, CodePointsAndTranslationNeeds) {
  UIEmojiExtension::Init();
  // Index n stands for code point 0x1F600 + n. Index 0 lies above 0xFFFF and takes two UTF-16
  // units: 0xF600 is left after subtracting 0x10000, its high bits give 0xD83D and its low ten
  // bits 0xDE00.
  const std::u16string smile = UIEmojiExtension::GetEmojUnicodeString(0);
  ASSERT_EQ(smile.size(), 2u);
  EXPECT_EQ(smile[0], 0xD83D);
  EXPECT_EQ(smile[1], 0xDE00);

  RichTextParser parser;
  UIEmojiExtension::AddEmojiHander(
      &parser, 0, [](std::string_view, bool, std::string_view) { return ""; }, 30, 30, 24, 24);
  UIEmojiExtension::AddEmojiHander(
      &parser, 5, [](std::string_view, bool, std::string_view) { return ""; }, 30, 30, 24, 24);
  EXPECT_TRUE(parser.handlers.contains(":5"));
  EXPECT_EQ(UIEmojiExtension::emojies.at(0x1F605).url, "ui://Chat/5");
  // The input table takes the second pair of sizes, 24, and not the 30 given first.
  EXPECT_EQ(UIEmojiExtension::inputEmojies.at(0x1F605).width, 24.0f);

  const std::u16string five = UIEmojiExtension::GetEmojUnicodeString(5);
  struct Case {
    std::u16string text;
    bool allEmoji, translatable;
  };
  // Empty text counts as all emoji because nothing in it breaks the rule. Digits, punctuation and
  // spaces end that but need no translation, while a single letter does.
  const Case cases[] = {
      {u"", true, false},
      {smile + five, true, false},
      {smile + u"123!", false, false},
      {smile + u"12a3!", false, true},
      {u"，。！ 42", false, false},  // CJK punctuation and a space
      {u"你好", false, true},
      {UIEmojiExtension::GetEmojUnicodeString(9), false, true},  // not registered: counts as text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    EXPECT_EQ(UIEmojiExtension::IsAllEmoji(&parser, std::u16string_view(c.text)), c.allEmoji);
    EXPECT_EQ(UIEmojiExtension::IsHaveFanYiText(&parser, std::u16string_view(c.text)), c.translatable);
  }
  // The literal is split because a hex escape takes in every hex digit that follows it; joined up,
  // 123 would become part of the last byte.
  EXPECT_FALSE(UIEmojiExtension::IsHaveFanYiText(&parser, std::string_view("\xF0\x9F\x98\x80"
                                                                           "123!")));

  EmojiTextTarget input, rich;
  UIEmojiExtension::SetInputEmojies(input);
  UIEmojiExtension::SetRichTextEmojies(rich, false);
  // The target gets a pointer to the static table, not a copy of it.
  EXPECT_EQ(input.emojies, &UIEmojiExtension::inputEmojies);
  EXPECT_EQ(rich.emojies, &UIEmojiExtension::emojies);

  UIEmojiExtension::RemoveEmojiHander(&parser, 5);
  EXPECT_FALSE(parser.handlers.contains(":5"));
  UIEmojiExtension::Init();
  // Emoji 0 was registered and not removed, so an empty table shows that Init clears what was
  // there.
  EXPECT_TRUE(UIEmojiExtension::emojies.empty());
}

}  // namespace
}  // namespace game::testing
