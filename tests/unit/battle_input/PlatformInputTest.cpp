// The input path end to end: touches written into the platform's input state reach the UI stage,
// the gesture recognisers from the shipped prefab and the input manager's polling in the same frame.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/battle/InputManager.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/DragRecognizer.h"
#include "platform/input/InputState.h"
#include "platform/input/LongPressRecognizer.h"
#include "platform/input/PinchRecognizer.h"
#include "platform/input/SwipeRecognizer.h"
#include "platform/input/TapRecognizer.h"
#include "platform/res/Resources.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIStage.h"

namespace game {
namespace {

using engine::InputState;
using engine::Vector2;
using engine::ui::UIStage;

constexpr float kFrame = 1.0f / 60.0f;

// What the start-up object does after every frame.
class PollAfterFrame : public engine::Component {
 public:
  // Polling in LateUpdate puts the game's handlers after the UI's in the same frame; the injected
  // touch test expects ui-begin@2 ahead of down0@2.
  void LateUpdate() override { InputManager::Singleton().HandleInput(engine::Time::deltaTime()); }
};

class PlatformInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The frame numbers in the journals count from this reset: a touch put in before the first
    // frame is noted as @1.
    engine::Engine::Reset();
    engine::Resources::Clear();
    // Has to be set before a test calls Init, which builds the recognisers from the content.
    engine::Resources::SetContentRoot(ROADBRAWL_CONTENT_DIR);
    UIStage::ResetForTests();
    input().Reset();
    // The window manager installs the same probe.
    input().SetTouchUIProbe([] { return UIStage::Instance().IsTouchUI(); });
    engine::GameObject::Create("poll")->AddComponent<PollAfterFrame>();
    // A button in the UI's top-left corner: UI x 0..200, y 100..200, screen y 760..860.
    button = std::make_shared<engine::ui::UIButton>();
    // UI y runs down from the top and screen y up from the bottom, together 960. A touch at screen
    // (100, 800) is at UI (100, 160) and so on the button.
    button->SetSize(200, 100);
    button->SetXY(0, 100);
    UIStage::Instance().root().AddChild(button);
    button->onClick().Add([this] { Note("click"); });
    button->onTouchBegin().Add([this] { Note("ui-begin@" + std::to_string(engine::Time::frameCount())); });
  }
  // The manager's handlers and the button's listeners hold a pointer to this fixture, so both
  // singletons are reset before it goes away.
  void TearDown() override {
    input().Reset();
    engine::Engine::Reset();
    engine::Resources::Clear();
    UIStage::ResetForTests();
  }
  static InputManager& input() { return InputManager::Singleton(); }
  static InputState& state() { return InputState::Instance(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame(kFrame);
  }

 public:
  void Note(const std::string& s) { journal.push_back(s); }
  void OnDown(int button, const engine::Vector3&) {
    // The frame number is noted so that a test can tell that the UI and the game saw the touch in
    // the same frame.
    Note("down" + std::to_string(button) + "@" + std::to_string(engine::Time::frameCount()));
  }
  void OnUp(int button, const engine::Vector3&) { Note("up" + std::to_string(button)); }
  void OnKeyDown(int key) { Note("key" + std::to_string(key)); }
  // Only the x position, cut to a whole number, is noted; it tells which of the moves was
  // forwarded.
  void OnDrag(const DragGesture& g) { Note("drag@" + std::to_string(static_cast<int>(g.position.x))); }
  void OnDragStart() { Note("start"); }
  void OnDragEnd() { Note("end"); }
  void OnTap(const TapGesture&) { Note("tap"); }

 protected:
  std::shared_ptr<engine::ui::UIButton> button;
  std::vector<std::string> journal;
};

TEST_F(PlatformInputTest, InitBuildsTheRecognizerSetFromContentOnce) {
  input().Init();
  engine::GameObject* set = input().gestureRecognizer();
  ASSERT_NE(set, nullptr);
  auto* tap = set->GetComponent<engine::TapRecognizer>();
  auto* swipe = set->GetComponent<engine::SwipeRecognizer>();
  ASSERT_TRUE(tap && swipe && set->GetComponent<engine::DragRecognizer>() &&
              set->GetComponent<engine::PinchRecognizer>() &&
              set->GetComponent<engine::LongPressRecognizer>());
  // These settings come from the shipped content, so a change to the prefab has to be matched
  // here.
  EXPECT_FLOAT_EQ(tap->maxDuration, 0.25f);
  EXPECT_FLOAT_EQ(swipe->minSpeed, 600.0f);
  EXPECT_EQ(tap->onTap.size(), 1u);
  // A second Init must neither build another set nor add another listener; with two entries in
  // onTap each tap would be handled twice.
  input().Init();
  EXPECT_EQ(input().gestureRecognizer(), set);
  EXPECT_EQ(tap->onTap.size(), 1u);
  // It outlives scene loads, like the manager.
  EXPECT_TRUE(set->isPersistent());
}

TEST_F(PlatformInputTest, ARecognizerTheTemplateLacksIsSkippedSilently) {
  // Replaces the template after SetUp cleared the resources and before Init reads it.
  engine::Resources::RegisterTemplate(InputManager::kGestureTemplate, [](engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("OnlyTaps", parent);
    go->AddComponent<engine::TapRecognizer>();
    return go;
  });
  engine::LogCapture cap;
  input().Init();
  input().RegisterSceneTapHandle({this, &PlatformInputTest::OnTap});
  // Registering for drags must work even though no drag recogniser exists; the handler is simply
  // never called.
  input().RegisterSceneDragStartHandle({this, &PlatformInputTest::OnDragStart});
  state().TouchBegin(1, {300, 300});
  Frames(1);
  // The finger moves 40 px, so it does not count as a tap either. The single tap in the journal
  // comes from the Tap call below.
  state().TouchMove(1, {300, 340});  // would be a drag
  Frames(1);
  state().TouchEnd(1, {300, 340});
  state().Tap({400, 200});
  Frames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"tap"}));
  EXPECT_TRUE(cap.Errors().empty());
}

TEST_F(PlatformInputTest, ATouchInjectedBeforeAFrameReachesTheUIAndTheGameInThatFrame) {
  input().Init();
  input().RegisterMouseDownHandle({this, &PlatformInputTest::OnDown});
  input().RegisterMouseUpHandle({this, &PlatformInputTest::OnUp});
  // The autopilot's way in: the headless driver's before-frame callback.
  engine::HeadlessOptions options;
  options.frameTime = kFrame;
  // The callback's frame numbers start at 1, so the fourth and last frame is the one that lifts
  // finger 5.
  options.maxFrames = 4;
  options.sendQuitAtEnd = false;
  engine::HeadlessDriver driver(options);
  driver.SetBeforeFrame([](int frame) {
    if (frame == 2) state().TouchBegin(5, {100, 800});  // on the button
    if (frame == 2) state().TouchBegin(6, {400, 100});  // a second finger is not a second button 0
    if (frame == 3) state().TouchEnd(6, {400, 100});
    if (frame == 4) state().TouchEnd(5, {100, 800});
  });
  driver.Run();
  // Finger 5 alone stands for button 0: finger 6 comes and goes without a second down0 or an early
  // up0. The click precedes up0 because the UI handles the release before the manager polls.
  EXPECT_EQ(journal, (std::vector<std::string>{"ui-begin@2", "down0@2", "click", "up0"}));
}

TEST_F(PlatformInputTest, ADragFromAButtonOntoTheSceneIsForwardedFromItsFirstMoveOffTheButton) {
  input().Init();
  input().RegisterSceneDragHandle({this, &PlatformInputTest::OnDrag});
  input().RegisterSceneDragStartHandle({this, &PlatformInputTest::OnDragStart});
  input().RegisterSceneDragEndHandle({this, &PlatformInputTest::OnDragEnd});
  for (Vector2 p :
       {Vector2(50, 810), Vector2(80, 810), Vector2(150, 810), Vector2(260, 810), Vector2(300, 800)}) {
    // The first point puts the finger down and the others move it, one frame each, so every
    // position is seen. The button ends at x = 200, so 260 is the first point off it.
    if (p.x == 50)
      state().TouchBegin(9, p);
    else
      state().TouchMove(9, p);
    Frames(1);
  }
  state().TouchEnd(9, {300, 800});
  Frames(1);
  // Started on the button: the start is reported, nothing is forwarded until the finger is off it.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"ui-begin@1", "start", "start", "drag@260", "drag@300", "end"}));
  EXPECT_FALSE(input().isDrap);
}

TEST_F(PlatformInputTest, TheBackKeyArrivesAsEscapeInTheFramesKeyDown) {
  input().Init();
  input().RegisterKeyDownHandle({this, &PlatformInputTest::OnKeyDown});
  state().KeyPress(engine::KeyCode::Escape);
  // The second frame shows that the press is reported once and not again in the following frame.
  Frames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"key27"}));
  // Init took its key list from the platform's own input source here.
  EXPECT_EQ(input().keyList.size(), engine::AllKeyCodes().size());
}

// Random fingers over the button and the scene, then the platform drops them all: nothing stays
// pressed, dragging or captured by the UI.
TEST_F(PlatformInputTest, ChaoticFingersLeaveNothingBehind) {
  input().Init();
  input().RegisterMouseDownHandle({this, &PlatformInputTest::OnDown});
  input().RegisterMouseUpHandle({this, &PlatformInputTest::OnUp});
  input().RegisterSceneDragHandle({this, &PlatformInputTest::OnDrag});
  input().RegisterSceneDragStartHandle({this, &PlatformInputTest::OnDragStart});
  input().RegisterSceneDragEndHandle({this, &PlatformInputTest::OnDragEnd});
  // The handler does nothing; it is there so that pinches take the path with a handler registered.
  input().RegisterScenePinchHandle(InputManager::ScenePinchEvent([](const PinchGesture&) {}));
  // The seed is fixed and the numbers are used raw with %, not through the library's
  // distributions, whose results may differ between implementations. A failure therefore repeats
  // with the same fingers.
  std::mt19937 rng(99);
  for (int frame = 0; frame < 300; ++frame) {
    for (int n = 0; n < 6; ++n) {
      const auto id = static_cast<int64_t>(rng() % 12);
      // x runs from -40 to 579 and y from -40 to 999, so some touches fall outside the screen. The
      // braces matter: they fix that x is drawn before y.
      const Vector2 p{static_cast<float>(rng() % 620) - 40, static_cast<float>(rng() % 1040) - 40};
      // Moves are twice as likely as a begin or an end. The kind ignores whether the finger is
      // down, so repeated begins and moves or ends of unknown fingers occur too.
      const unsigned kind = rng() % 4;
      if (kind == 0)
        state().TouchBegin(id, p);
      else if (kind == 3)
        state().TouchEnd(id, p);
      else
        state().TouchMove(id, p);
    }
    Frames(1);
  }
  state().ReleaseAll();
  // Lets the releases reach the handlers; what they report is then cleared, so the journal below
  // shows only late leftovers.
  Frames(2);
  journal.clear();
  // Twenty frames are about 0.33 s, more than twice the 0.15 s tail.
  Frames(20);  // the pinch tail runs out
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(input().isDrap);
  EXPECT_FALSE(input().isPinch);
  EXPECT_FALSE(state().GetMouseButton(0));
  EXPECT_EQ(state().touchCount(), 0);
  // A slot that still had a target would mean the UI holds on to a finger that is gone.
  for (int finger = 0; finger < InputState::kMaxTouches; ++finger)
    EXPECT_EQ(UIStage::Instance().touchTarget(finger), nullptr) << finger;
}

}  // namespace
}  // namespace game
