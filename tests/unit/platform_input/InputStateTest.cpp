// The per-frame input state: queued events applied at the frame start, the first finger as button 0,
// keys, clamping and input that does not make sense.
#include <gtest/gtest.h>

#include <random>

#include "platform/core/Engine.h"
#include "platform/input/InputState.h"

namespace engine {
namespace {

class InputStateTest : public ::testing::Test {
 protected:
  InputState state;
};

TEST_F(InputStateTest, EventsWaitForTheFrameAndItsFlagsLastOneFrame) {
  state.TouchBegin(7, {100, 200});
  EXPECT_FALSE(state.GetMouseButton(0));  // nothing before the frame starts
  state.BeginFrame();
  EXPECT_TRUE(state.GetMouseButtonDown(0));
  EXPECT_TRUE(state.GetMouseButton(0));
  EXPECT_EQ(state.pointerPosition(), Vector2(100, 200));
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(state.GetTouch(0).fingerId, 0);

  state.TouchMove(7, {110, 195});
  state.BeginFrame();
  EXPECT_FALSE(state.GetMouseButtonDown(0));
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(state.pointerDelta(), Vector2(10, -5));

  state.BeginFrame();
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(state.pointerDelta(), Vector2(0, 0));

  state.TouchEnd(7, {110, 195});
  state.BeginFrame();
  EXPECT_TRUE(state.GetMouseButtonUp(0));
  EXPECT_FALSE(state.GetMouseButton(0));
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Ended);  // listed in the frame it ended
  state.BeginFrame();
  EXPECT_EQ(state.touchCount(), 0);
  EXPECT_FALSE(state.GetMouseButtonUp(0));
}

TEST_F(InputStateTest, TheFirstFingerIsButtonZeroUntilItLifts) {
  state.TouchBegin(1, {10, 10});
  state.TouchBegin(2, {300, 300});
  state.BeginFrame();
  EXPECT_EQ(state.pointerPosition(), Vector2(10, 10));
  EXPECT_EQ(state.GetTouch(1).fingerId, 1);

  state.TouchMove(2, {320, 300});  // the second finger does not move the pointer
  state.BeginFrame();
  EXPECT_EQ(state.pointerPosition(), Vector2(10, 10));

  state.TouchEnd(1, {10, 10});
  state.BeginFrame();
  EXPECT_TRUE(state.GetMouseButtonUp(0));
  state.TouchMove(2, {340, 300});
  state.BeginFrame();
  EXPECT_FALSE(state.GetMouseButton(0));  // no take-over: the pointer would jump
  EXPECT_EQ(state.pointerPosition(), Vector2(10, 10));

  // The freed finger number goes to the next finger; on an empty screen it is button 0 again.
  state.TouchEnd(2, {340, 300});
  state.TouchBegin(3, {50, 60});
  state.BeginFrame();
  EXPECT_TRUE(state.GetMouseButtonDown(0));
  EXPECT_EQ(state.pointerPosition(), Vector2(50, 60));
}

TEST_F(InputStateTest, TheLeftMouseButtonIsATouchAndTheOthersAreButtons) {
  state.MouseMove({20, 30});
  state.BeginFrame();
  ASSERT_EQ(state.frameEvents().size(), 1u);
  EXPECT_EQ(state.frameEvents()[0].type, PointerEventType::Hover);
  EXPECT_EQ(state.pointerDelta(), Vector2(20, 30));

  state.MouseButton(0, true, {20, 30});
  state.MouseMove({40, 30});
  state.MouseButton(1, true, {40, 30});
  state.BeginFrame();
  EXPECT_TRUE(state.GetMouseButtonDown(0));
  EXPECT_TRUE(state.GetMouseButtonDown(1));
  EXPECT_EQ(state.touchCount(), 1);
  ASSERT_EQ(state.frameEvents().size(), 2u);
  EXPECT_EQ(state.frameEvents()[1].type, PointerEventType::Move);

  state.MouseButton(0, false, {40, 30});
  state.MouseButton(1, false, {40, 30});
  state.MouseButton(5, true, {40, 30});  // not a button the game knows
  state.BeginFrame();
  EXPECT_TRUE(state.GetMouseButtonUp(0));
  EXPECT_TRUE(state.GetMouseButtonUp(1));
  EXPECT_FALSE(state.GetMouseButton(1));
}

TEST_F(InputStateTest, KeysGoDownAndUpOnceAndUnknownCodesAreIgnored) {
  state.Key(KeyCode::Escape, true);
  state.Key(KeyCode::Escape, true);  // auto-repeat is not a new press
  state.Key(static_cast<KeyCode>(400), true);
  state.Key(KeyCode::Tab, false);  // an up never seen going down
  state.BeginFrame();
  EXPECT_TRUE(state.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(state.GetKey(KeyCode::Escape));
  EXPECT_FALSE(state.GetKeyUp(KeyCode::Tab));
  state.Key(KeyCode::Escape, false);
  state.BeginFrame();
  EXPECT_FALSE(state.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(state.GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(state.anyKey());

  // A press is down in one frame and up in the next.
  state.KeyPress(KeyCode::Space);
  state.BeginFrame();
  EXPECT_TRUE(state.GetKeyDown(KeyCode::Space) && state.anyKeyDown());
  state.BeginFrame();
  EXPECT_TRUE(state.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(state.anyKey() || state.anyKeyDown());
  EXPECT_EQ(static_cast<int>(KeyCode::Escape), 27);
}

TEST_F(InputStateTest, PositionsOffTheScreenAreClampedAndNonFiniteOnesDropped) {
  state.SetScreenSize({540, 960});
  state.TouchBegin(1, {-50, 2000});
  state.TouchBegin(2, {NAN, 10});
  state.BeginFrame();
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).position, Vector2(0, 960));
  state.TouchMove(1, {900, -3});
  state.TouchMove(1, {INFINITY, 5});
  state.BeginFrame();
  EXPECT_EQ(state.GetTouch(0).position, Vector2(540, 0));
  EXPECT_EQ(InputState::FromTopLeft(10, 0, 960), Vector2(10, 960));
}

// Fingers the platform loses track of must never leave a button down or the state growing.
TEST_F(InputStateTest, StickDirectionsPressPastOneLineAndReleaseBelowAnother) {
  state.PadConnected(7);
  // Left stick x over successive frames, and whether "left stick right" is held after each.
  const struct {
    float x;
    bool held;
    float value;
  } steps[] = {
      {0.1f, false, 0.0f},                             // inside the dead zone
      {0.45f, false, 0.3125f},                         // moving, not yet pressed
      {0.5f, true, 0.375f},    {0.42f, true, 0.275f},  // between the lines: stays down
      {0.3f, false, 0.125f},   {2.0f, true, 1.0f},     // clamped
      {NAN, true, 1.0f},                               // dropped
      {-1.0f, false, 0.0f},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.x);
    state.PadAxis(7, GamepadAxis::LeftX, step.x);
    state.BeginFrame();
    EXPECT_EQ(state.GetPadButton(GamepadButton::LeftStickRight), step.held);
    EXPECT_NEAR(state.GetPadButtonValue(GamepadButton::LeftStickRight), step.value, 1e-5f);
  }
  EXPECT_TRUE(state.GetPadButtonDown(GamepadButton::LeftStickLeft));
}

TEST_F(InputStateTest, PadsMergeAndLoseWhatTheyHeldWhenTheyOrTheFocusGo) {
  state.PadButton(1, GamepadButton::A, true);  // before the pad is known: ignored
  state.PadConnected(1);
  state.PadConnected(2);
  state.PadAxis(1, GamepadAxis::LeftX, 0.3f);
  state.PadAxis(2, GamepadAxis::LeftX, -0.6f);
  state.PadButton(2, GamepadButton::Start, true);
  state.BeginFrame();
  EXPECT_EQ(state.padCount(), 2);
  EXPECT_FALSE(state.GetPadButton(GamepadButton::A));
  EXPECT_FLOAT_EQ(state.GetPadAxis(GamepadAxis::LeftX), -0.6f);  // the one pushed furthest
  EXPECT_TRUE(state.GetPadButtonDown(GamepadButton::Start));

  state.PadDisconnected(2);
  state.BeginFrame();
  EXPECT_TRUE(state.GetPadButtonUp(GamepadButton::Start));
  EXPECT_FLOAT_EQ(state.GetPadAxis(GamepadAxis::LeftX), 0.3f);
  state.BeginFrame();
  EXPECT_EQ(state.padCount(), 1);

  state.PadButton(1, GamepadButton::B, true);
  state.BeginFrame();
  state.ReleaseAll();
  state.BeginFrame();
  EXPECT_TRUE(state.GetPadButtonUp(GamepadButton::B));
  EXPECT_EQ(state.GetPadAxis(GamepadAxis::LeftX), 0.0f);
  EXPECT_EQ(state.padCount(), 1);  // still plugged in
}

TEST_F(InputStateTest, ChaoticTouchesNeverStickOrOverflow) {
  // Ends without begins, moves of unknown ids, a begin twice.
  state.TouchEnd(42, {1, 1});
  state.TouchMove(43, {1, 1});
  state.TouchBegin(5, {10, 10});
  state.TouchBegin(5, {20, 10});
  state.BeginFrame();
  EXPECT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).position, Vector2(20, 10));

  // Twelve fingers in a shuffled order: ten are tracked, the rest ignored to the end.
  for (int64_t id :
       std::initializer_list<int64_t>{900, 3, -8, 77, 1000000000000LL, 12, 13, 14, 15, 16, 17, 18})
    state.TouchBegin(id, {5, 5});
  state.BeginFrame();
  EXPECT_EQ(state.touchCount(), InputState::kMaxTouches);
  for (int64_t id :
       std::initializer_list<int64_t>{18, 17, 16, 15, 14, 13, 12, 1000000000000LL, 77, -8, 3, 900, 5})
    state.TouchEnd(id, {5, 5});
  state.BeginFrame();
  state.BeginFrame();
  EXPECT_EQ(state.touchCount(), 0);
  EXPECT_FALSE(state.GetMouseButton(0));

  // Random streams, then the platform gives up on everything (focus lost).
  std::mt19937 rng(1234);
  for (int round = 0; round < 200; ++round) {
    for (int n = 0; n < 8; ++n) {
      const int64_t id = static_cast<int64_t>(rng() % 14);
      const Vector2 p{static_cast<float>(rng() % 700) - 80, static_cast<float>(rng() % 1100) - 70};
      switch (rng() % 5) {
        case 0:
          state.TouchBegin(id, p);
          break;
        case 1:
        case 2:
          state.TouchMove(id, p);
          break;
        case 3:
          state.TouchEnd(id, p);
          break;
        default:
          state.MouseButton(static_cast<int>(rng() % 3), rng() % 2 == 0, p);
      }
    }
    state.BeginFrame();
    ASSERT_LE(state.touchCount(), InputState::kMaxTouches);  // ended ones keep their number this frame
    for (int i = 0; i < state.touchCount(); ++i) {
      const Vector2 p = state.GetTouch(i).position;
      ASSERT_TRUE(p.x >= 0 && p.x <= 540 && p.y >= 0 && p.y <= 960);
    }
  }
  state.ReleaseAll();
  state.BeginFrame();
  state.BeginFrame();
  EXPECT_EQ(state.touchCount(), 0);
  for (int b = 0; b < InputState::kMouseButtons; ++b) EXPECT_FALSE(state.GetMouseButton(b)) << b;
}

}  // namespace
}  // namespace engine
