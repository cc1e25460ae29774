// The base window: the open animation chosen by the content, the background mask, the close
// animation and the window events around them.
#include "WindowsFixture.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIGraph.h"

namespace game::testing {
namespace {

// Drives probe windows through opening and closing and checks what each stage leaves visible. A
// test registers a window name with a content item, opens it through the manager, advances time
// with Frames and reads the pane, the flags and the recorded events. The item picks the animation:
// Plain has none, Bounce moves and tilts the pane, Transit plays a transition. Closing takes the
// window out of the manager at once, while an animated one lives on until its animation ends. An
// EventRecorder has to exist before the call whose events it should catch.
TEST_F(WindowsTest, PlainContentCountsAsOpenedRightAfterOnShown) {
  Start();
  Probe("A", "Plain");
  EventRecorder events({EventID::WindowOpenAnimationCmp, EventID::WindowOpen});
  ui().OpenWindow("A", UILayer::Popup, false);
  // No frame has run yet, so content without an animation is reported as opened inside the
  // OpenWindow call itself.
  EXPECT_EQ(Take(), (std::vector<std::string>{"A:init", "A:shown", "A:opened"}));
  // The window's own event comes before the manager's open event.
  EXPECT_EQ(events.events, (std::vector<std::pair<int, std::string>>{{EventID::WindowOpenAnimationCmp, "A"},
                                                                     {EventID::WindowOpen, "A"}}));
  BaseWindow* window = ui().GetWindow("A");
  // The pane carries the window's name A, not the name of the item Plain it was built from.
  EXPECT_EQ(window->contentPane()->name(), "A");
  EXPECT_EQ(window->contentPane()->position(), engine::Vector2(0, 0));
  EXPECT_EQ(window->size(), engine::ui::UIStage::Instance().root().size());
}

TEST_F(WindowsTest, BounceInRunsAtFullSpeedInSlowMotion) {
  Start();
  Probe("A", "Bounce");
  // At a tenth of the speed an animation driven by game time would still be near its start after
  // the 31 frames below.
  engine::Time::SetTimeScale(0.1f);
  ui().OpenWindow("A", UILayer::Popup, false);
  BaseWindow* window = ui().GetWindow("A");
  auto* pane = window->contentPane();
  // The start pose is set within OpenWindow. Otherwise the first drawn frame would show the pane
  // at its final place.
  EXPECT_EQ(pane->y(), BaseWindow::kBounceInStartY);
  EXPECT_EQ(pane->rotationX(), BaseWindow::kBounceInTilt);
  EXPECT_FALSE(window->isOpenAnimationCmp);
  Frames(29);  // 0.483 s
  EXPECT_FALSE(window->isOpenAnimationCmp);
  Frames(2);  // past 0.5 s of unscaled time (0.05 s of game time)
  EXPECT_TRUE(window->isOpenAnimationCmp);
  EXPECT_FLOAT_EQ(pane->y(), 0.0f);
  EXPECT_FLOAT_EQ(pane->rotationX(), 0.0f);
  EXPECT_FLOAT_EQ(pane->rotationY(), 0.0f);
  EXPECT_EQ(pane->pivotX(), 0.5f);
}

TEST_F(WindowsTest, OpenTransitionWinsOverThePlaceholderAndIgnoresTheTimeScale) {
  Start();
  Probe("A", "Transit");
  engine::Time::SetTimeScale(0.1f);
  ui().OpenWindow("A", UILayer::Popup, false);
  BaseWindow* window = ui().GetWindow("A");
  EXPECT_EQ(window->contentPane()->y(), 0.0f);  // no bounce
  // This path adds no mask child either, unlike the Bounce content.
  EXPECT_EQ(window->GetChild(BaseWindow::kMaskName), nullptr);
  // 20 frames are 0.33 s of unscaled time, still short of the 0.4 s transition.
  Frames(20);
  EXPECT_FALSE(window->isOpenAnimationCmp);
  Frames(6);  // 0.43 s unscaled > 0.4 s transition
  EXPECT_TRUE(window->isOpenAnimationCmp);
}

TEST_F(WindowsTest, PlaceholderDataDecidesTheMask) {
  Start();
  struct Case {
    const char* item;
    bool mask;
  };
  const Case cases[] = {{"Bounce", true},
                        {"BounceTiny", false},
                        {"BounceZero", false},
                        {"BounceNoData", false},
                        {"BounceWord", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The name A is registered anew with the next item on each pass. The close and the 30 frames
    // at the end of the loop let every pass begin without an open A.
    Probe("A", c.item);
    ui().OpenWindow("A", UILayer::Popup, false);
    BaseWindow* window = ui().GetWindow("A");
    auto* mask = window->GetChildAs<engine::ui::UIGraph>(BaseWindow::kMaskName);
    EXPECT_EQ(mask != nullptr, c.mask);
    if (mask) {
      // Index 0 puts the mask below the content pane in drawing order.
      EXPECT_EQ(window->GetChildIndex(mask), 0);
      EXPECT_EQ(mask->alpha(), 0.0f);
      EXPECT_FALSE(window->contentPane()->opaque());
      // 13 frames are 0.217 s, just past the fade, so the alpha has reached its end value.
      Frames(13);  // 0.2 s fade
      EXPECT_NEAR(mask->alpha(), 0.6f, 1e-4);
      EXPECT_NEAR(mask->fillColor().a, 0.6f, 1e-4);
      EXPECT_EQ(mask->fillColor().r, 0.0f);
      EXPECT_EQ(mask->size(), window->size());
    }
    // 40 frames are 0.67 s, more than the 0.5 s bounce. The open animation has to finish with or
    // without a mask.
    Frames(40);
    EXPECT_TRUE(window->isOpenAnimationCmp);
    ui().CloseWindow("A");
    Frames(30);
  }
}

// WindowClose and its layer form are raised inside CloseWindow, but WindowCloseAnimationCmp waits
// until the animation has ended and the window goes away.
TEST_F(WindowsTest, CloseAnimationCmpComesOnlyAfterTheCloseAnimation) {
  Start();
  Probe("A", "Bounce");
  ui().OpenWindow("A", UILayer::HUD1, false);
  Frames(40);
  EventRecorder events({EventID::WindowClose, EventID::HUD1WindowClose, EventID::WindowCloseAnimationCmp});
  // The window is destroyed while the test runs, so it is held by a reference that can tell
  // whether it is still alive.
  engine::ui::UIRef<BaseWindow> window = ui().GetWindow("A");
  engine::Time::SetTimeScale(0.0f);  // even a paused game finishes closing windows
  ui().CloseWindow("A");
  EXPECT_EQ(events.Of(EventID::WindowClose), (std::vector<std::string>{"A"}));
  EXPECT_EQ(events.Of(EventID::HUD1WindowClose), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(events.Of(EventID::WindowCloseAnimationCmp).empty());
  ASSERT_TRUE(window.IsAlive());
  EXPECT_TRUE(window->active());  // stays visible while it animates
  // With the pivot on the bottom edge the pane turns around its foot while it closes.
  EXPECT_EQ(window->contentPane()->pivotY(), 1.0f);
  // The manager gives up the name at once, although the object is still on screen. This is what
  // lets the same name be opened again during the animation.
  EXPECT_EQ(ui().GetWindow("A"), nullptr);
  EXPECT_EQ(ui().GetTopWindow(), "");
  // 10 frames are 0.17 s, about half of the 0.3 s animation.
  Frames(10);
  EXPECT_LT(window->contentPane()->rotation(), 0.0f);
  EXPECT_TRUE(events.Of(EventID::WindowCloseAnimationCmp).empty());
  Frames(10);  // past 0.3 s
  EXPECT_EQ(events.Of(EventID::WindowCloseAnimationCmp), (std::vector<std::string>{"A"}));
  EXPECT_FALSE(window.IsAlive());
  EXPECT_EQ(ui().GetLayerRoot(UILayer::HUD1)->numChildren(), 0);
}

TEST_F(WindowsTest, ClosingDuringTheOpenAnimationNeverReportsItOpened) {
  Start();
  Probe("A", "Bounce");
  Probe("B", "Transit");
  EventRecorder events({EventID::WindowOpenAnimationCmp, EventID::WindowCloseAnimationCmp});
  ui().OpenWindow("A", UILayer::Popup, false);
  ui().OpenWindow("B", UILayer::Popup, false);
  // 5 frames are 0.08 s, far from the end of either open animation.
  Frames(5);
  ui().CloseWindow("A");
  ui().CloseWindow("B");
  // One second is longer than both open animations, so a completion callback left over from
  // opening would have shown up by now.
  Frames(60);
  EXPECT_TRUE(events.Of(EventID::WindowOpenAnimationCmp).empty());
  // The Bounce close ends within 20 frames and the transition close needs more than 20, so A
  // reports before B.
  EXPECT_EQ(events.Of(EventID::WindowCloseAnimationCmp), (std::vector<std::string>{"A", "B"}));
}

TEST_F(WindowsTest, CloseTransitionPlaysBeforeDisposal) {
  Start();
  Probe("A", "Transit");
  ui().OpenWindow("A", UILayer::Popup, false);
  // 30 frames are 0.5 s, which brings the open transition to its end before the close begins.
  Frames(30);
  EventRecorder events({EventID::WindowCloseAnimationCmp});
  ui().CloseWindow("A");
  // After 20 frames (0.33 s) the close transition is still running; 6 more (0.43 s) take it past
  // its end.
  Frames(20);
  EXPECT_TRUE(events.events.empty());
  Frames(6);
  EXPECT_EQ(events.Of(EventID::WindowCloseAnimationCmp), (std::vector<std::string>{"A"}));
}

TEST_F(WindowsTest, ReopeningDuringTheCloseAnimationBuildsANewWindow) {
  Start();
  Probe("A", "Bounce");
  ui().OpenWindow("A", UILayer::Popup, false);
  Frames(40);
  ui().CloseWindow("A");
  BaseWindow* fresh = ui().OpenWindow("A", UILayer::Popup, false);
  ASSERT_NE(fresh, nullptr);
  // The old window, still animating, and the new one share the layer for a while.
  EXPECT_EQ(ui().GetLayerRoot(UILayer::Popup)->numChildren(), 2);
  Frames(40);
  EXPECT_EQ(ui().GetLayerRoot(UILayer::Popup)->numChildren(), 1);
  // Both windows use the name A, so disposing of the old one must not remove the manager's entry
  // for the new one.
  EXPECT_EQ(ui().GetWindow("A"), fresh);
  EXPECT_EQ(ui().GetTopWindow(), "A");
}

TEST_F(WindowsTest, TouchingAWindowKeepsTheOrderAndCenterOnCentres) {
  Start();
  Probe("A", "Plain");
  Probe("B", "Plain");
  ui().OpenWindow("A", UILayer::Popup, false);
  ui().OpenWindow("B", UILayer::Popup, false);
  EXPECT_FALSE(ui().GetWindow("A")->bringToFontOnClick);
  ui().GetWindow("B")->contentPane()->SetX(300);  // so the tap lands on A's button
  // Makes sure the tap really hits A. If it landed on B, the unchanged top window below would
  // prove nothing.
  ASSERT_TRUE(ui().GetWindow("A")->IsAncestorOf(engine::ui::UIStage::Instance().HitTest({20, 20})));
  engine::ui::UIStage::Instance().TapUI({20, 20});
  EXPECT_EQ(ui().GetTopWindow(), "B");

  BaseWindow* a = ui().GetWindow("A");
  a->SetSize(101, 51);
  a->CenterOn(&engine::ui::UIStage::Instance().root(), false);
  // Half of the free space with the fraction cut off: (540 - 101) / 2 = 219.5 gives 219, and (960
  // - 51) / 2 = 454.5 gives 454.
  EXPECT_EQ(a->position(), engine::Vector2(219, 454));
}

}  // namespace
}  // namespace game::testing
