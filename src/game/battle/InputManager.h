#pragma once
// Turns the platform's pointer, touch, key and gesture input into the game's callbacks. Polled
// input (buttons, two-finger zoom, keys) is read once per frame in HandleInput from the platform's
// InputSource; gestures arrive from the recogniser through the On...Gesture calls and are filtered
// (not over the UI, no drag during a pinch) before they reach the handlers.
//
// Init wires the platform in: the platform's input state as the source (unless one was set), the
// frame-start input feed, and the recogniser set instantiated from the template kGestureTemplate,
// whose drag, pinch, tap, long-press and swipe recognisers report here (a missing one is skipped).
//
// Keyboard and gamepad controls (ControlBindings): after the keys, every control whose bound inputs
// went down in this frame calls the action-down handlers, in the order of ControlAction; then the
// steer handlers get the steering of this frame, from -1 (full left) to 1 (full right), every frame.
//
// Registration: SceneDrag, SceneDragStart, SceneDragEnd, SceneTap and SceneLongPress keep one copy
// of a handler however often it is registered; the other kinds add a copy per registration. Every
// unregister removes the last copy. Handlers are equal when they are the same method on the same
// object (see EventHandler).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/battle/ControlBindings.h"
#include "game/battle/InputTypes.h"
#include "game/core/EventHandler.h"
#include "game/core/SingletonBase.h"
#include "game/ui/UIObjectRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector3.h"

namespace engine {
struct PointerEvent;
}

namespace game {

// An ordered list of handlers of one kind; invoking walks a snapshot, so a handler may unregister
// itself or others while it runs.
template <class Handler>
class HandlerList {
 public:
  void Add(Handler h) { handlers_.push_back(std::move(h)); }
  void AddOnce(Handler h) {
    Remove(h);
    handlers_.push_back(std::move(h));
  }
  void Remove(const Handler& h) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (*it == h) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  bool empty() const { return handlers_.empty(); }
  std::size_t size() const { return handlers_.size(); }
  template <class... Args>
  void Invoke(const Args&... args) const {
    const std::vector<Handler> snapshot = handlers_;
    for (const Handler& h : snapshot) h(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

class InputManager : public SingletonBase<InputManager> {
 public:
  using MouseDownCallback = EventHandler<void(int button, const engine::Vector3& position)>;
  using MouseUpCallback = EventHandler<void(int button, const engine::Vector3& position)>;
  using MouseCallback = EventHandler<void(int button, const engine::Vector3& position, float axisX,
                                          float axisY, float deltaTime)>;
  using ZoomCallback = EventHandler<void(float zoom, float deltaTime)>;
  using KeyDownCallback = EventHandler<void(int keyCode)>;
  using KeyCallback = EventHandler<void(int keyCode)>;
  using SceneDragEvent = EventHandler<void(const DragGesture&)>;
  using ScenePinchEvent = EventHandler<void(const PinchGesture&)>;
  using SceneSwipeEvtEvent = EventHandler<void(const SwipeGesture&)>;
  using SceneTapEvent = EventHandler<void(const TapGesture&)>;
  using SceneLongPressEvent = EventHandler<void(const LongPressGesture&)>;
  using SceneDragStartEvent = EventHandler<void()>;
  using SceneDragEndEvent = EventHandler<void()>;
  using OnUITouchCallBack = EventHandler<void(const UIObjectRef& target)>;
  using ActionDownCallback = EventHandler<void(ControlAction action)>;
  using SteerCallback = EventHandler<void(float steer, float deltaTime)>;

  static constexpr float kZoomStepLimit = 0.3f;
  static constexpr float kPinchReleaseDelay = 0.15f;  // seconds before a drag may follow a pinch
  // Resource path of the recogniser set (content/res/Input/GestureRecognizer.prefab.json).
  static constexpr const char* kGestureTemplate = "Input/GestureRecognizer";

  // Registration does not need Init; polling and gestures do.
  void Init();
  void HandleInput(float deltaTime);

  // Where polled input comes from; null polls nothing. The platform's input layer installs it.
  void SetInputSource(InputSource* source) { source_ = source; }
  // The source the manager reads (null before one is set); screens that wait for any input read it.
  InputSource* inputSource() const { return source_; }
  // Whether the pointer or finger is over a UI object; the UI toolkit installs the probe.
  void SetTouchUIProbe(std::function<bool()> probe) { touchUIProbe_ = std::move(probe); }
  bool IsTouchUI() const { return touchUIProbe_ && touchUIProbe_(); }
  engine::Vector3 MousePosition() const;
  // Calls the mouse-down handlers with button 0; logs when there are none.
  void SendMouseDown(const engine::Vector3& pos);

  // Gesture reports of the recogniser.
  void OnDragGesture(const DragGesture& gesture);
  void OnPinchGesture(const PinchGesture& gesture);
  void OnTapGesture(const TapGesture& gesture);
  void OnLongPressGesture(const LongPressGesture& gesture);
  void OnSwipeGesture(const SwipeGesture& gesture);

  void RegisterMouseDownHandle(MouseDownCallback h) { onMouseDown.Add(std::move(h)); }
  void UnRegisterMouseDownHandle(const MouseDownCallback& h) { onMouseDown.Remove(h); }
  void RegisterMouseHandle(MouseCallback h) { onMouse.Add(std::move(h)); }
  void UnRegisterMouseHandle(const MouseCallback& h) { onMouse.Remove(h); }
  void RegisterMouseUpHandle(MouseUpCallback h) { onMouseUp.Add(std::move(h)); }
  void UnRegisterMouseUpHandle(const MouseUpCallback& h) { onMouseUp.Remove(h); }
  void RegisterKeyHandle(KeyCallback h) { onKey.Add(std::move(h)); }
  void UnRegisterKeyHandle(const KeyCallback& h) { onKey.Remove(h); }
  void RegisterKeyDownHandle(KeyDownCallback h) { onKeyDown.Add(std::move(h)); }
  void UnRegisterKeyDownHandle(const KeyDownCallback& h) { onKeyDown.Remove(h); }
  void RegisterZoomHandle(ZoomCallback h) { onZoom.Add(std::move(h)); }
  void UnRegisterZoomHandle(const ZoomCallback& h) { onZoom.Remove(h); }
  void RegisterSceneDragHandle(SceneDragEvent h) { drapEvt.AddOnce(std::move(h)); }
  void UnRegisterSceneDragHandle(const SceneDragEvent& h) { drapEvt.Remove(h); }
  void RegisterSceneDragStartHandle(SceneDragStartEvent h) { drapStartEvt.AddOnce(std::move(h)); }
  void UnRegisterSceneDragStartHandle(const SceneDragStartEvent& h) { drapStartEvt.Remove(h); }
  void RegisterSceneDragEndHandle(SceneDragEndEvent h) { drapEndEvt.AddOnce(std::move(h)); }
  void UnRegisterSceneDragEndHandle(const SceneDragEndEvent& h) { drapEndEvt.Remove(h); }
  void RegisterSceneTapHandle(SceneTapEvent h) { tapEvt.AddOnce(std::move(h)); }
  void UnRegisterSceneTapHandle(const SceneTapEvent& h) { tapEvt.Remove(h); }
  void RegisterSceneLongPressHandle(SceneLongPressEvent h) { longPressEvt.AddOnce(std::move(h)); }
  void UnRegisterSceneLongPressHandle(const SceneLongPressEvent& h) { longPressEvt.Remove(h); }
  void RegisterScenePinchHandle(ScenePinchEvent h) { pinchEvt.Add(std::move(h)); }
  void UnRegisterScenePinchHandle(const ScenePinchEvent& h) { pinchEvt.Remove(h); }
  void RegisterSceneSwipeHandle(SceneSwipeEvtEvent h) { swipeEvt.Add(std::move(h)); }
  void UnRegisterSceneSwipeHandle(const SceneSwipeEvtEvent& h) { swipeEvt.Remove(h); }

  // UI touch-move tracking: `h` runs when the finger moves onto a UI object whose name contains
  // `name`. The UI toolkit reports moves through OnUITouchMove while RegisterUITouch is set.
  void RegisterActionDownHandle(ActionDownCallback h) { onActionDown.Add(std::move(h)); }
  void UnRegisterActionDownHandle(const ActionDownCallback& h) { onActionDown.Remove(h); }
  void RegisterSteerHandle(SteerCallback h) { onSteer.Add(std::move(h)); }
  void UnRegisterSteerHandle(const SteerCallback& h) { onSteer.Remove(h); }
  // The controls as the source reads them this frame: whether a bound input went down, how far the
  // bound inputs push it (0..1), and right minus left steering.
  bool IsActionDown(ControlAction action) const;
  float ActionValue(ControlAction action) const;
  float SteerValue() const;
  // An action-down handler that acted on the control says so; the handlers after it in this round
  // see it taken (a confirm that pressed a window's button does not also start the race).
  void TakeAction() { actionTaken_ = true; }
  bool actionTaken() const { return actionTaken_; }

  void RegisterUITouchMoveHandle(const std::string& name, OnUITouchCallBack h);
  void UnRegisterUITouchMoveHandle(const std::string& name, const OnUITouchCallBack& h);
  void OnUITouchMove(const UIObjectRef& target, const std::string& targetName);
  // A UI object that follows the finger (the toolkit moves it).
  void RegisterTouchFollow(const UIObjectRef& ui) { uiFollowObj = ui; }
  void UnRegisterTouchFollow() { uiFollowObj = UIObjectRef(); }

  // Back to the state of a fresh process (tests run many sessions in one); the recogniser set is
  // destroyed.
  void Reset();
  // The instantiated recogniser set; null before Init or when the template is missing.
  engine::GameObject* gestureRecognizer() const { return gestureObject_.Get(); }

  bool isInit = false;
  HandlerList<MouseDownCallback> onMouseDown;
  HandlerList<MouseCallback> onMouse;
  HandlerList<MouseUpCallback> onMouseUp;
  HandlerList<KeyCallback> onKey;
  HandlerList<KeyDownCallback> onKeyDown;
  HandlerList<ZoomCallback> onZoom;
  std::vector<int> keyList;
  HandlerList<SceneDragEvent> drapEvt;
  HandlerList<SceneDragStartEvent> drapStartEvt;
  HandlerList<SceneDragEndEvent> drapEndEvt;
  HandlerList<ScenePinchEvent> pinchEvt;
  HandlerList<SceneSwipeEvtEvent> swipeEvt;
  HandlerList<SceneTapEvent> tapEvt;
  HandlerList<SceneLongPressEvent> longPressEvt;
  HandlerList<ActionDownCallback> onActionDown;
  HandlerList<SteerCallback> onSteer;
  bool isDrap = false;
  bool isPinch = false;
  TouchState touch0;
  TouchState touch1;
  float newDistance = 0.0f;
  float oldDistance = 0.0f;
  float scrollValue = 0.0f;
  std::vector<std::string> uiNameKeyWords;
  std::vector<HandlerList<OnUITouchCallBack>> uiTouchCallBacks;
  bool RegisterUITouch = false;
  UIObjectRef OldTouchObj;
  UIObjectRef uiFollowObj;

 private:
  friend class SingletonBase<InputManager>;
  InputManager() = default;
  void PollButtons(float deltaTime);
  void PollZoom(float deltaTime);
  void PollKeys();
  void PollControls();
  void CancelPinchRelease();
  void ConnectRecognizers();
  void TrackUITouch(const engine::PointerEvent& event);

  InputSource* source_ = nullptr;
  std::function<bool()> touchUIProbe_;
  bool keyListBuilt_ = false;
  int64_t pinchRelease_ = -1;  // task id of the pending pinch release
  engine::Handle<engine::GameObject> gestureObject_;
  int uiTouchListener_ = 0;  // InputSystem listener of the UI touch-move tracking
  bool actionTaken_ = false;
};

}  // namespace game
