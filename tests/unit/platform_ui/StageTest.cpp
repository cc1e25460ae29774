/*
 * Checks what the stage does with touches: which objects receive them and in what order, when a
 * begin and an end make a click, and how popups and focus react. A shared fixture puts a small
 * tree on the stage root, and the tests send touches in UI coordinates, then look at listener
 * counts or a log of names. The stage is a single instance shared by the tests, so the fixture's
 * base set-up runs before the tree is added to it.
 */
#include "UiTestSupport.h"
#include "platform/ui/UIGraph.h"

namespace engine::ui::testing {
namespace {

// Nests leaf in inner in outer, all starting at (0, 0), with "other" beside inner at y 250 to 300.
// So (10, 10) hits leaf through two ancestors, and (10, 260) hits "other" outside inner.
class StageTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    outer = std::make_shared<UIComponent>();
    outer->SetName("outer");
    outer->SetSize(300, 300);
    UIStage::Instance().root().AddChild(outer);
    inner = std::make_shared<UIComponent>();
    inner->SetName("inner");
    inner->SetSize(200, 200);
    outer->AddChild(inner);
    leaf = std::make_shared<UIGraph>();
    leaf->SetName("leaf");
    leaf->SetSize(100, 100);
    inner->AddChild(leaf);
    other = std::make_shared<UIGraph>();
    other->SetName("other");
    other->SetXY(0, 250);
    other->SetSize(50, 50);
    outer->AddChild(other);
  }
  // Logs both phases for one object. The listeners keep a reference to that object, so it must
  // outlive them. While the sender changes along the route, the initiator stays leaf.
  void Record(UIObject& o, EventType type) {
    o.onCapture(type).Add([this, &o](EventContext& c) { log.push_back("cap:" + o.name()); });
    o.on(type).Add([this, &o](EventContext& c) {
      log.push_back("bub:" + o.name());
      EXPECT_EQ(c.initiator, leaf.get());
      EXPECT_EQ(c.sender, &o);
    });
  }
  std::shared_ptr<UIComponent> outer, inner;
  std::shared_ptr<UIGraph> leaf, other;
  std::vector<std::string> log;
};

TEST_F(StageTest, TouchRunsCaptureRootToTargetThenBubbleTargetToRoot) {
  // The casts give the list one element type, since the three pointers differ in class.
  for (UIObject* o : {static_cast<UIObject*>(outer.get()), static_cast<UIObject*>(inner.get()),
                      static_cast<UIObject*>(leaf.get())})
    Record(*o, EventType::TouchBegin);
  UIStage::Instance().TouchBeginUI({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"cap:outer", "cap:inner", "cap:leaf", "bub:leaf", "bub:inner",
                                           "bub:outer"}));

  // Stopping in the capture phase ends the trip there.
  log.clear();
  // Added after the recording listener on the same object, so "cap:inner" is still logged before
  // the event stops; leaf and the bubble phase get nothing.
  inner->onCapture(EventType::TouchBegin).Add([](EventContext& c) { c.StopPropagation(); });
  UIStage::Instance().TouchBeginUI({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"cap:outer", "cap:inner"}));
}

TEST_F(StageTest, TouchIsCapturedByItsBeginTargetAndClickNeedsTheSameObject) {
  int leafMoves = 0, leafEnds = 0, leafClicks = 0, otherClicks = 0, innerClicks = 0;
  leaf->onTouchMove().Add([&] { ++leafMoves; });
  leaf->onTouchEnd().Add([&] { ++leafEnds; });
  leaf->onClick().Add([&] { ++leafClicks; });
  other->onClick().Add([&] { ++otherClicks; });
  inner->onClick().Add([&] { ++innerClicks; });
  auto& stage = UIStage::Instance();

  // Begin on leaf, move and end over "other": move/end go to leaf, no click.
  stage.TouchBeginUI({10, 10});
  EXPECT_EQ(stage.touchTarget(), leaf.get());
  stage.TouchMoveUI({10, 260});
  stage.TouchEndUI({10, 260});
  EXPECT_EQ(leafMoves, 1);
  EXPECT_EQ(leafEnds, 1);
  EXPECT_EQ(leafClicks + otherClicks, 0);
  EXPECT_EQ(stage.touchTarget(), nullptr);

  // Begin and end on leaf: a click, bubbling to inner.
  stage.TapUI({20, 20});
  EXPECT_EQ(leafClicks, 1);
  EXPECT_EQ(innerClicks, 1);

  // Two touches are captured separately.
  stage.TouchBeginUI({10, 10}, 1);
  stage.TouchBeginUI({10, 260}, 2);
  stage.TouchEndUI({10, 260}, 2);
  stage.TouchEndUI({10, 10}, 1);
  EXPECT_EQ(leafClicks, 2);
  EXPECT_EQ(otherClicks, 1);

  // A target disposed during the touch gets nothing more.
  stage.TouchBeginUI({10, 10});
  leaf->Dispose();
  stage.TouchEndUI({10, 10});
  // The three ends come from the drag, the tap and touch 1. The end sent after disposal is not
  // counted.
  EXPECT_EQ(leafEnds, 3);
}

TEST_F(StageTest, ButtonsClickWithTheGlobalSoundAndRemovableListeners) {
  auto button = std::make_shared<UIButton>();
  button->SetSize(100, 40);
  button->SetXY(0, 100);
  inner->AddChild(button);
  int sounds = 0, clicks = 0;
  // The handler is set on the class, not on this button. It also sounds for clicks fired by code,
  // as the second count shows.
  UIButton::SetClickSoundHandler([&] { ++sounds; });
  int id = button->onClick().Add([&] { ++clicks; });
  UIStage::Instance().TapUI({50, 120});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sounds, 1);
  EXPECT_TRUE(button->onClick().Remove(id));
  button->FireClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sounds, 2);
  button->SetSoundEnabled(false);
  button->FireClick();
  EXPECT_EQ(sounds, 2);

  // A listener may dispose the button it listens to.
  UIButton* raw = button.get();
  // Captures a plain pointer, because a shared one would let the button's own listener keep it
  // alive.
  button->onClick().Add([raw] { raw->Dispose(); });
  UIRef<UIButton> ref = button;
  // From here the tree is what holds the button, so it is disposed while its own click is still
  // being delivered.
  button.reset();
  UIStage::Instance().TapUI({50, 120});
  EXPECT_FALSE(ref);
}

TEST_F(StageTest, PopupsSitAboveTheirTargetAndCloseOnATouchOutside) {
  auto& stage = UIStage::Instance();
  auto tip = std::make_shared<UIGraph>();
  tip->SetSize(100, 40);
  UIRef<UIGraph> ref = tip;
  other->SetXY(500, 250);  // near the right edge of the 540 wide screen
  stage.ShowPopup(tip, other.get());
  // Placed at x 500, a popup 100 wide would pass the edge, so it moves back to 540 - 100 = 440.
  // Its bottom meets the target's top: 250 - 40 = 210.
  EXPECT_EQ(tip->position(), Vector2(440, 210));
  EXPECT_EQ(stage.popup(), tip.get());
  // The last child is drawn on top, so the popup has to be at the end of the root's list.
  EXPECT_EQ(stage.root().GetChildAt(stage.root().numChildren() - 1), tip.get());
  stage.TapUI({450, 220});  // on the popup: stays
  EXPECT_TRUE(ref);
  // The popup closes as soon as the touch begins, without waiting for the end.
  stage.TouchBeginUI({10, 10});
  EXPECT_FALSE(ref);
  EXPECT_EQ(stage.touchTarget(), leaf.get());  // the touch itself still reaches what is below
}

TEST_F(StageTest, FocusAndTextDirection) {
  auto& stage = UIStage::Instance();
  inner->SetFocusable(true);
  stage.TouchBeginUI({10, 10});
  stage.TouchEndUI({10, 10});
  // The touch hits leaf, which was not made focusable, so focus goes to its ancestor that was.
  EXPECT_EQ(stage.focus(), inner.get());
  EXPECT_FALSE(stage.rightToLeft());
  stage.SetRightToLeft(true);
  EXPECT_TRUE(stage.rightToLeft());
}

}  // namespace
}  // namespace engine::ui::testing
