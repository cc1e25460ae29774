// The input manager's polling and gesture filtering, on a scripted input source.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/battle/InputManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace game {
namespace {

// At this length the 0.15 s for which drags stay blocked after a pinch is about nine frames.
constexpr float kFrame = 1.0f / 60.0f;

// One frame of scripted input.
class FakeInput : public InputSource {
 public:
  // These stay as a test sets them; no frame clears them. A button left in down is therefore
  // reported as newly pressed by every further HandleInput call, which some tests rely on.
  std::set<int> held, down, up, keysDown, keysHeld;
  engine::Vector3 pointer{10, 20, 0};
  std::vector<TouchState> touches;

  bool GetMouseButton(int b) const override { return held.count(b); }
  bool GetMouseButtonDown(int b) const override { return down.count(b); }
  bool GetMouseButtonUp(int b) const override { return up.count(b); }
  engine::Vector3 MousePosition() const override { return pointer; }
  float MouseAxisX() const override { return 1.5f; }
  float MouseAxisY() const override { return -0.5f; }
  int TouchCount() const override { return static_cast<int>(touches.size()); }
  // The index is not checked, so it must be below TouchCount().
  TouchState GetTouch(int i) const override { return touches[static_cast<std::size_t>(i)]; }
  std::vector<int> KeyCodes() const override { return {8, 27, 32}; }
  bool AnyKeyDown() const override { return !keysDown.empty(); }
  bool AnyKey() const override { return !keysHeld.empty(); }
  bool GetKeyDown(int k) const override { return keysDown.count(k); }
  bool GetKey(int k) const override { return keysHeld.count(k); }
};

class InputTest : public ::testing::Test {
 protected:
  // The manager is a singleton whose state would carry over from one test to the next, so it is
  // reset before the scripted source is put in.
  void SetUp() override {
    engine::Engine::Reset();
    input().Reset();
    input().SetInputSource(&source);
  }
  // The singleton outlives the fixture, while its handlers and its input source point into the
  // fixture. The reset comes here, before those members are destroyed.
  void TearDown() override {
    input().Reset();
    engine::Engine::Reset();
  }
  static InputManager& input() { return InputManager::Singleton(); }

 public:
  // Handlers with a journal: methods, so that registering them again is "the same handler".
  void OnDown(int button, const engine::Vector3&) { log.push_back("down" + std::to_string(button)); }
  // The handlers have to be public: each TEST_F body belongs to a derived class, and C++ does not
  // let a derived class form &InputTest::OnUp for a protected member.
  void OnUp(int button, const engine::Vector3&) { log.push_back("up" + std::to_string(button)); }
  void OnKeyDown(int key) { log.push_back("key" + std::to_string(key)); }
  void OnDrag(const DragGesture&) { log.push_back("drag"); }
  void OnDragStart() { log.push_back("start"); }
  void OnDragEnd() { log.push_back("end"); }
  void OnTap(const TapGesture&) { log.push_back("tap"); }
  void OnZoom(float zoom, float) { zooms.push_back(zoom); }

 protected:
  FakeInput source;
  // The probes installed by the tests read this at the moment they are called, so changing it
  // affects the very next gesture.
  bool overUI = false;
  std::vector<std::string> log;
  std::vector<float> zooms;
};

TEST_F(InputTest, NothingIsPolledBeforeInit) {
  input().RegisterMouseDownHandle({this, &InputTest::OnDown});  // registering works before Init
  // Stays set for both HandleInput calls: the first comes before Init and reports nothing, the
  // second reports the press to the handler registered earlier.
  source.down = {0};
  input().HandleInput(kFrame);
  EXPECT_TRUE(log.empty());
  input().Init();
  input().HandleInput(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"down0"}));
  EXPECT_EQ(input().keyList, (std::vector<int>{8, 27, 32}));
}

TEST_F(InputTest, ButtonsAndKeysAreReportedInOrder) {
  input().Init();
  input().RegisterMouseDownHandle({this, &InputTest::OnDown});
  input().RegisterMouseUpHandle({this, &InputTest::OnUp});
  input().RegisterKeyDownHandle({this, &InputTest::OnKeyDown});
  source.down = {2, 0};
  source.up = {1};
  source.keysDown = {32, 27};
  input().HandleInput(kFrame);
  // The source only answers yes or no for a number, so this order is the manager's own: all
  // presses, then all releases, then keys. Handling one button at a time would put up1 before
  // down2.
  EXPECT_EQ(log, (std::vector<std::string>{"down0", "down2", "up1", "key27", "key32"}));
}

TEST_F(InputTest, RegistrationRulesDifferByKind) {
  input().Init();
  // Mouse-down adds a copy per registration; the scene drag keeps one.
  input().RegisterMouseDownHandle({this, &InputTest::OnDown});
  input().RegisterMouseDownHandle({this, &InputTest::OnDown});
  input().RegisterSceneDragHandle({this, &InputTest::OnDrag});
  input().RegisterSceneDragHandle({this, &InputTest::OnDrag});
  source.down = {0};
  input().HandleInput(kFrame);
  input().OnDragGesture({GesturePhase::Started});
  EXPECT_EQ(log, (std::vector<std::string>{"down0", "down0", "drag"}));

  log.clear();
  // Removes one of the two copies. The other still reports down0 below, as button 0 is still in
  // source.down.
  input().UnRegisterMouseDownHandle({this, &InputTest::OnDown});
  input().UnRegisterSceneDragHandle({this, &InputTest::OnDrag});
  input().UnRegisterSceneDragHandle({this, &InputTest::OnDrag});  // nothing left: no effect
  input().HandleInput(kFrame);
  input().OnDragGesture({GesturePhase::Updated});
  EXPECT_EQ(log, (std::vector<std::string>{"down0"}));
}

TEST_F(InputTest, AHandlerMayUnregisterItselfWhilePolling) {
  input().Init();
  // The tag identifies the handler, not the function in it. A callback with the same tag and a
  // null function is therefore enough to unregister this one.
  InputManager::MouseDownCallback once(HandlerId::Tagged(this, 7), [&](int b, const engine::Vector3&) {
    log.push_back("once" + std::to_string(b));
    input().UnRegisterMouseDownHandle(InputManager::MouseDownCallback(HandlerId::Tagged(this, 7), nullptr));
  });
  input().RegisterMouseDownHandle(once);
  // Two buttons in one poll: the handler removes itself while button 0 is reported, so button 1
  // must no longer reach it, and the loop must survive the change to its list.
  source.down = {0, 1};
  input().HandleInput(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"once0"}));
}

TEST_F(InputTest, SendMouseDownWithoutHandlersIsLogged) {
  engine::LogCapture capture;
  input().SendMouseDown({1, 2, 0});
  EXPECT_TRUE(capture.Contains("onMouseDown is null"));
}

TEST_F(InputTest, DragFromTheUIIsTakenOverWhenTheFingerLeavesIt) {
  input().Init();
  input().SetTouchUIProbe([this] { return overUI; });
  input().RegisterSceneDragHandle({this, &InputTest::OnDrag});
  input().RegisterSceneDragStartHandle({this, &InputTest::OnDragStart});
  input().RegisterSceneDragEndHandle({this, &InputTest::OnDragEnd});

  overUI = true;
  input().OnDragGesture({GesturePhase::Started});
  input().OnDragGesture({GesturePhase::Updated});
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // start is reported, the drag is not forwarded
  overUI = false;
  // The first update off the UI takes the drag over: it reports a second start and then the drag.
  // The next update adds only a drag.
  input().OnDragGesture({GesturePhase::Updated});
  input().OnDragGesture({GesturePhase::Updated});
  input().OnDragGesture({GesturePhase::Ended});
  EXPECT_EQ(log, (std::vector<std::string>{"start", "start", "drag", "drag", "end"}));
}

TEST_F(InputTest, NoDragDuringAPinchAndShortlyAfter) {
  input().Init();
  input().RegisterSceneDragHandle({this, &InputTest::OnDrag});
  input().RegisterSceneDragStartHandle({this, &InputTest::OnDragStart});
  input().OnDragGesture({GesturePhase::Started});
  // Drops what the start of the gesture reported, so the log shows only what happens from the
  // pinch onwards.
  log.clear();

  input().OnPinchGesture({GesturePhase::Started});
  input().OnDragGesture({GesturePhase::Updated});
  input().OnPinchGesture({GesturePhase::Ended});
  for (int i = 0; i < 6; ++i) engine::Engine::RunFrame(kFrame);  // 0.1 s
  input().OnDragGesture({GesturePhase::Updated});
  EXPECT_TRUE(log.empty());

  // Ten frames since the pinch ended, about 0.167 s, so the block is over. The drag gesture never
  // ended, so it goes on without a second start.
  for (int i = 0; i < 4; ++i) engine::Engine::RunFrame(kFrame);  // past 0.15 s
  input().OnDragGesture({GesturePhase::Updated});
  EXPECT_EQ(log, (std::vector<std::string>{"drag"}));
}

TEST_F(InputTest, ANewPinchIsNotCutShortByTheLastOnesTail) {
  input().Init();
  input().RegisterSceneDragHandle({this, &InputTest::OnDrag});
  input().OnDragGesture({GesturePhase::Started});
  log.clear();
  input().OnPinchGesture({GesturePhase::Started});
  input().OnPinchGesture({GesturePhase::Ended});
  // Three frames are 0.05 s, so the first pinch's 0.15 s tail is still running when the second
  // pinch starts.
  for (int i = 0; i < 3; ++i) engine::Engine::RunFrame(kFrame);
  input().OnPinchGesture({GesturePhase::Started});
  // Half a second, far past the end of the old tail. If that tail still ended the pinch state, the
  // update below would be forwarded although the second pinch is still on.
  for (int i = 0; i < 30; ++i) engine::Engine::RunFrame(kFrame);
  input().OnDragGesture({GesturePhase::Updated});
  EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, TapsOverTheUIReachNoHandler) {
  input().Init();
  input().SetTouchUIProbe([this] { return overUI; });
  input().RegisterSceneTapHandle({this, &InputTest::OnTap});
  overUI = true;
  input().OnTapGesture({});
  overUI = false;
  input().OnTapGesture({});
  EXPECT_EQ(log, (std::vector<std::string>{"tap"}));
}

TEST_F(InputTest, ZoomFollowsTheTwoFingerGapAndKeepsItsLastValue) {
  input().Init();
  input().RegisterZoomHandle({this, &InputTest::OnZoom});
  // The gap is 100 px against a remembered distance of 0. At the 0.01 per pixel that the next
  // frame shows, this would be 1.0, hence the cap at 0.3.
  source.touches = {{{0, 0}, TouchPhase::Moved}, {{100, 0}, TouchPhase::Moved}};
  input().HandleInput(kFrame);  // from a gap of 0: capped at +0.3
  source.touches[1].position = {110, 0};
  input().HandleInput(kFrame);  // 10 px wider: +0.1
  source.touches[1].phase = TouchPhase::Stationary;
  source.touches[0].phase = TouchPhase::Stationary;
  input().HandleInput(kFrame);  // nothing moved: the value stays
  source.touches.resize(1);
  input().HandleInput(kFrame);  // one finger: distances reset, value kept
  // One call for each HandleInput, including the frame without movement and the one with a single
  // finger.
  ASSERT_EQ(zooms.size(), 4u);
  EXPECT_FLOAT_EQ(zooms[0], 0.3f);
  EXPECT_FLOAT_EQ(zooms[1], 0.1f);
  EXPECT_FLOAT_EQ(zooms[2], 0.1f);
  EXPECT_FLOAT_EQ(zooms[3], 0.1f);
  EXPECT_EQ(input().oldDistance, 0.0f);
}

TEST_F(InputTest, UITouchMoveCallsHandlersByNameKeyword) {
  std::vector<std::string> seen;
  // The tag lets the same handler be named again when it is unregistered below.
  InputManager::OnUITouchCallBack h(HandlerId::Tagged(this, 1),
                                    [&](const UIObjectRef&) { seen.push_back("btn"); });
  input().RegisterUITouchMoveHandle("Btn", h);
  // The flag holds while a keyword has a handler: it survives an unregister under another keyword
  // and drops with the last one.
  EXPECT_TRUE(input().RegisterUITouch);
  auto a = std::make_shared<int>(1);
  // The keyword only has to occur in the name: "Btn" is found in "shopBtn" but not in "title".
  input().OnUITouchMove(a, "shopBtn");
  input().OnUITouchMove(a, "shopBtn");  // the same target again: nothing new
  input().OnUITouchMove(std::make_shared<int>(2), "title");
  EXPECT_EQ(seen, (std::vector<std::string>{"btn"}));

  input().UnRegisterUITouchMoveHandle("Other", h);
  EXPECT_TRUE(input().RegisterUITouch);
  input().UnRegisterUITouchMoveHandle("Btn", h);
  EXPECT_FALSE(input().RegisterUITouch);
  EXPECT_TRUE(input().uiNameKeyWords.empty());
}

}  // namespace
}  // namespace game
