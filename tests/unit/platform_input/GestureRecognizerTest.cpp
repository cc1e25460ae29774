// The gesture recognisers fed by the frame loop: which gestures a scripted finger makes, in what
// phases, at the thresholds of the shipped defaults.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/DragRecognizer.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/input/LongPressRecognizer.h"
#include "platform/input/PinchRecognizer.h"
#include "platform/input/SwipeRecognizer.h"
#include "platform/input/TapRecognizer.h"
#include "platform/ui/UIStage.h"

namespace engine {
namespace {

// Hold times in the tests are counted in these frames: 20 are about 0.33 s and 40 about 0.67 s.
constexpr float kFrame = 1.0f / 60.0f;

const char* Name(GestureState s) {
  return s == GestureState::Started ? "Started" : s == GestureState::Updated ? "Updated" : "Ended";
}

// Puts all five recognisers on one object and lets them write to one journal. A test queues
// touches in InputState and runs frames, and the journal then shows which gestures fired and in
// what order, even between recognisers.
class GestureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    ui::UIStage::ResetForTests();
    InputSystem::Install();
    GameObject* go = GameObject::Create("gestures");
    drag = go->AddComponent<DragRecognizer>();
    pinch = go->AddComponent<PinchRecognizer>();
    tap = go->AddComponent<TapRecognizer>();
    press = go->AddComponent<LongPressRecognizer>();
    swipe = go->AddComponent<SwipeRecognizer>();
    drag->onDrag.Subscribe([this](const DragEvent& e) { Note(std::string("drag:") + Name(e.state)); });
    pinch->onPinch.Subscribe([this](const PinchEvent& e) {
      Note(std::string("pinch:") + Name(e.state));
      // Overwritten by each pinch event, so it holds the gap of the latest one.
      lastGap = e.gap;
    });
    tap->onTap.Subscribe([this](const TapEvent&) { Note("tap"); });
    press->onLongPress.Subscribe(
        [this](const LongPressEvent& e) { Note(std::string("long:") + Name(e.state)); });
    swipe->onSwipe.Subscribe([this](const SwipeEvent& e) {
      Note("swipe");
      swipeMove = e.move;
    });
  }
  // Runs while the fixture is still alive, so the members that the handlers write to through this
  // still exist during the reset.
  void TearDown() override { Engine::Reset(); }

  // Consecutive repeats collapse, so a journal reads as phases.
  void Note(const std::string& s) {
    // Compares with the last entry only: sixty drag updates in a row become one, but an update
    // that follows another gesture is listed again.
    if (journal.empty() || journal.back() != s) journal.push_back(s);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::RunFrame(kFrame);
  }
  // One finger: down at `from`, `steps` frames of equal moves to `to`, `hold` still frames, up.
  static void Stroke(int64_t id, Vector2 from, Vector2 to, int steps, int hold) {
    // Touches are only queued here, and a frame has to run to deliver them. The begin, each move
    // and the end get a frame of their own, so a stroke lasts steps + hold + 2 frames.
    InputState& in = InputState::Instance();
    in.TouchBegin(id, from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      // Counting from 1 makes the last step land exactly on the target. With no steps the loop is
      // skipped, which also avoids the division by zero.
      in.TouchMove(id, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
      Frames(1);
    }
    Frames(hold);
    in.TouchEnd(id, to);
    Frames(1);
  }

  DragRecognizer* drag = nullptr;
  PinchRecognizer* pinch = nullptr;
  TapRecognizer* tap = nullptr;
  LongPressRecognizer* press = nullptr;
  SwipeRecognizer* swipe = nullptr;
  std::vector<std::string> journal;
  float lastGap = 0.0f;
  Vector2 swipeMove;
};

// One scripted stroke and the collapsed journal it must leave; steps and hold are counted in
// frames.
struct StrokeCase {
  const char* name;
  Vector2 to;  // from (200, 400)
  int steps, hold;
  std::vector<std::string> expected;
};

TEST_F(GestureTest, OneFingerStrokesMakeTheirGestures) {
  const Vector2 from{200, 400};
  // The cases sit on either side of the limits. 20 still frames are too long for a tap and too
  // short for a long press; 9 px is still a tap, while 30 px makes a drag and rules out the long
  // press despite the 40 held frames. 200 px in 5 frames is a swipe, 50 px in 2 is not.
  const StrokeCase cases[] = {
      {"short tap", {202, 401}, 1, 2, {"tap"}},
      {"still but too long for a tap", {200, 400}, 0, 20, {}},
      {"long press", {203, 400}, 1, 40, {"long:Started", "long:Ended"}},
      {"moving before the press is long", {230, 400}, 10, 40, {"drag:Started", "drag:Updated", "drag:Ended"}},
      {"below the drag distance", {209, 400}, 3, 0, {"tap"}},
      {"slow drag", {320, 400}, 60, 0, {"drag:Started", "drag:Updated", "drag:Ended"}},
      {"fast swipe", {200, 600}, 5, 0, {"drag:Started", "drag:Updated", "drag:Ended", "swipe"}},
      {"fast but too short for a swipe", {200, 450}, 2, 0, {"drag:Started", "drag:Updated", "drag:Ended"}},
  };
  // Each stroke gets a new touch id, so none can be taken for a continuation of the one before.
  int64_t id = 1;
  for (const StrokeCase& c : cases) {
    journal.clear();
    Stroke(id++, from, c.to, c.steps, c.hold);
    EXPECT_EQ(journal, c.expected) << c.name;
  }
  // From (200, 400) to (200, 600). The handler runs only for a swipe, so this is the move of the
  // single swipe case.
  EXPECT_EQ(swipeMove, Vector2(0, 200));
}

TEST_F(GestureTest, DragStartsAtTheThresholdWithTheWholeMovementAndFollowsItsOwnFinger) {
  std::vector<DragEvent> events;
  // A second listener beside the journal, because the journal drops repeats and the event data.
  drag->onDrag.Subscribe([&](const DragEvent& e) { events.push_back(e); });
  InputState& in = InputState::Instance();
  in.TouchBegin(1, {100, 100});
  Frames(1);
  in.TouchMove(1, {106, 100});  // under 10 px
  Frames(1);
  EXPECT_TRUE(events.empty());
  // 12 px from where the finger went down. The Started event must report all 12, not the 6 since
  // the last frame or the 2 beyond the threshold.
  in.TouchMove(1, {112, 100});
  in.TouchBegin(2, {400, 400});  // a second finger neither starts nor steals the drag
  Frames(1);
  in.TouchMove(2, {450, 400});
  // Adds (3, 4) to the finger's last position; the 50 px of finger 2 in the same frame must not
  // show up in the delta.
  in.TouchMove(1, {115, 104});
  Frames(1);
  in.TouchEnd(1, {115, 104});
  Frames(1);
  // One event for each of the last three frames, so the second finger caused none of its own.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].state, GestureState::Started);
  EXPECT_EQ(events[0].delta, Vector2(12, 0));
  EXPECT_EQ(events[1].delta, Vector2(3, 4));
  EXPECT_EQ(events[2].state, GestureState::Ended);
  EXPECT_EQ(events[2].position, Vector2(115, 104));
}

TEST_F(GestureTest, PinchStartsWhenTheGapChangesAndEndsWhenAFingerLifts) {
  InputState& in = InputState::Instance();
  in.TouchBegin(1, {100, 500});
  in.TouchBegin(2, {200, 500});
  Frames(1);
  in.TouchMove(2, {205, 500});  // 5 px: not yet
  Frames(1);
  EXPECT_TRUE(journal.empty());
  // The gap is now 115 px, 15 more than the 100 px at the start, and the pinch begins.
  in.TouchMove(2, {215, 500});
  Frames(1);
  // Moving the other finger counts as well: 215 - 90 = 125.
  in.TouchMove(1, {90, 500});
  Frames(1);
  EXPECT_FLOAT_EQ(lastGap, 125.0f);
  in.TouchEnd(2, {215, 500});
  Frames(1);
  // The drag recogniser follows finger 1, which moved 10 px: it is a drag too.
  std::vector<std::string> pinchOnly;
  // Keeps the entries that begin with pinch, as drag entries may lie between them.
  for (const auto& s : journal)
    if (s.rfind("pinch", 0) == 0) pinchOnly.push_back(s);
  EXPECT_EQ(pinchOnly, (std::vector<std::string>{"pinch:Started", "pinch:Updated", "pinch:Ended"}));
  // No tap for a two-finger touch, however quick.
  journal.clear();
  // Finger 1 is still dragging after the pinch has ended, so its lift closes the drag and nothing
  // else.
  in.TouchEnd(1, {90, 500});
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"drag:Ended"}));
}

TEST_F(GestureTest, ACancelledTouchEndsItsDragButNeverTaps) {
  InputState& in = InputState::Instance();
  in.TouchBegin(1, {100, 100});
  Frames(1);
  // The cancel and the next finger's begin reach the same frame. Finger 1 never moved, so it had
  // no drag to end, and its cancel must leave no tap.
  in.TouchCancel(1);
  in.TouchBegin(2, {100, 100});
  Frames(1);
  in.TouchMove(2, {150, 100});
  Frames(1);
  // Lifts the finger while it drags, without a TouchEnd. The drag still gets its Ended, and there
  // is no Updated because only one frame had movement.
  in.ReleaseAll();
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"drag:Started", "drag:Ended"}));
}

TEST_F(GestureTest, LongPressUsesRealTimeNotTheScaledClock) {
  // The 40 held frames are 0.67 s of real time but only 0.067 s of scaled time, so a press timed
  // by the scaled clock would not start.
  Time::SetTimeScale(0.1f);
  Stroke(1, {50, 50}, {50, 50}, 0, 40);
  EXPECT_EQ(journal, (std::vector<std::string>{"long:Started", "long:Ended"}));
}

TEST_F(GestureTest, ADisabledRecognizerHearsNothingAndForgetsItsFinger) {
  InputState& in = InputState::Instance();
  in.TouchBegin(1, {100, 100});
  Frames(1);
  // Switched off with the finger down, so the recogniser misses the next 60 px.
  drag->SetEnabled(false);
  in.TouchMove(1, {160, 100});
  Frames(1);
  drag->SetEnabled(true);
  // Another 40 px would be enough for a drag, but a finger that went down before the recogniser
  // was switched back on is not picked up again.
  in.TouchMove(1, {200, 100});
  Frames(1);
  in.TouchEnd(1, {200, 100});
  Frames(1);
  // The others still saw the whole stroke: a quick 100 px is a swipe.
  EXPECT_EQ(journal, (std::vector<std::string>{"swipe"}));
}

}  // namespace
}  // namespace engine
