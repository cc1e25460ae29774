/*
 * Gathers input and hands it to subscribers: HandleInput polls buttons, zoom, keys and controls,
 * the recognisers deliver gestures, and a pointer listener reports moves over the UI. Init must
 * come first, since HandleInput and the gesture handlers return at once while isInit is false.
 * Polling reads through source_, and the bindings decide which keys and pad buttons make up a
 * control. Drag and pinch share state, so that a pinch holds back drag movement. Reset undoes Init
 * and drops the subscriptions, so subscribers have to register again afterwards.
 */
#include "game/battle/InputManager.h"

#include <algorithm>

#include "game/battle/PlatformInputSource.h"
#include "game/core/CoroutineManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/DragRecognizer.h"
#include "platform/input/InputComponents.h"
#include "platform/input/InputSystem.h"
#include "platform/input/LongPressRecognizer.h"
#include "platform/input/PinchRecognizer.h"
#include "platform/input/SwipeRecognizer.h"
#include "platform/input/TapRecognizer.h"
#include "platform/res/Resources.h"
#include "platform/ui/UIStage.h"

namespace game {
namespace {

GesturePhase ToGame(engine::GestureState state) {
  switch (state) {
    case engine::GestureState::Started:
      return GesturePhase::Started;
    case engine::GestureState::Updated:
      return GesturePhase::Updated;
    case engine::GestureState::Ended:
      return GesturePhase::Ended;
  }
  // Reached only by a value outside the enum. Calling it ended lets a gesture finish instead of
  // staying open.
  return GesturePhase::Ended;
}

}  // namespace

void InputManager::Init() {
  isInit = true;
  // A source that is already set is kept, so another one can stand in for the platform's.
  if (!source_) source_ = &PlatformInputSource::Shared();
  ControlBindings::Singleton().Load();
  engine::InputSystem::Install();
  // Init may run again; the id prevents a second listener, which would handle each move twice.
  if (uiTouchListener_ == 0) {
    uiTouchListener_ =
        engine::InputSystem::AddListener([this](const engine::PointerEvent& e) { TrackUITouch(e); });
  }
  ConnectRecognizers();
}

void InputManager::ConnectRecognizers() {
  // The set from an earlier Init still carries its subscriptions, and adding them again would
  // deliver each gesture twice.
  if (gestureObject_.IsAlive()) return;
  engine::RegisterInputComponents();
  engine::GameObject* set = engine::Resources::Instantiate(kGestureTemplate);
  // A missing template is not fatal: polling works without it, and as gestureObject_ stays empty,
  // the next Init tries again.
  if (!set) {
    engine::Log::Info(
        fmt::format("no gesture recogniser template \"{}\": gestures are off", kGestureTemplate));
    return;
  }
  engine::DontDestroyOnLoad(set);
  gestureObject_ = set;
  // Each recogniser is optional; a template without one just leaves that gesture off.
  if (auto* r = set->GetComponentInChildren<engine::DragRecognizer>(true)) {
    r->onDrag.Subscribe([this](const engine::DragEvent& e) {
      OnDragGesture({ToGame(e.state), e.position, e.delta});
    });
  }
  if (auto* r = set->GetComponentInChildren<engine::PinchRecognizer>(true)) {
    r->onPinch.Subscribe([this](const engine::PinchEvent& e) {
      OnPinchGesture({ToGame(e.state), e.gap, e.delta});
    });
  }
  if (auto* r = set->GetComponentInChildren<engine::TapRecognizer>(true)) {
    r->onTap.Subscribe([this](const engine::TapEvent& e) { OnTapGesture({e.position}); });
  }
  if (auto* r = set->GetComponentInChildren<engine::LongPressRecognizer>(true)) {
    r->onLongPress.Subscribe([this](const engine::LongPressEvent& e) {
      OnLongPressGesture({ToGame(e.state), e.position});
    });
  }
  if (auto* r = set->GetComponentInChildren<engine::SwipeRecognizer>(true)) {
    r->onSwipe.Subscribe([this](const engine::SwipeEvent& e) {
      OnSwipeGesture({e.position, e.move, e.velocity});
    });
  }
}

void InputManager::TrackUITouch(const engine::PointerEvent& e) {
  // Without a registered handler the hit test is skipped, and so is the follow object.
  if (!RegisterUITouch || e.type != engine::PointerEventType::Move) return;
  engine::ui::UIStage& stage = engine::ui::UIStage::Instance();
  const engine::Vector2 uiPoint = stage.ScreenToUI(e.position);
  // The follow object moves with the pointer even where no UI object lies below it, and is passed
  // over once it is gone.
  if (auto follow = uiFollowObj.Lock<engine::ui::UIObject>()) follow->SetPosition(uiPoint);
  engine::ui::UIObject* target = stage.HitTest(uiPoint);
  if (!target) return;
  OnUITouchMove(UIObjectRef(target->shared_from_this()), target->name());
}

engine::Vector3 InputManager::MousePosition() const {
  return source_ ? source_->MousePosition() : engine::Vector3();
}

void InputManager::SendMouseDown(const engine::Vector3& pos) {
  // Here a missing subscriber is logged as an error, whereas PollButtons skips it silently.
  if (onMouseDown.empty()) {
    engine::Log::Error("onMouseDown is null");
    return;
  }
  onMouseDown.Invoke(0, pos);
}

void InputManager::HandleInput(float deltaTime) {
  if (!isInit) return;
  // The key list is taken once, on the first call after Init. It is not read again until Reset
  // clears the flag, even if the source changes.
  if (!keyListBuilt_) {
    keyListBuilt_ = true;
    if (source_) keyList = source_->KeyCodes();
  }
  if (!source_) return;
  PollButtons(deltaTime);
  PollZoom(deltaTime);
  PollKeys();
  PollControls();
}

// Held buttons are reported first, then presses, then releases. A handler can therefore get
// onMouse for a button before its onMouseDown in the same frame.
void InputManager::PollButtons(float deltaTime) {
  // The lists are checked again before every button, so a handler may unregister itself.
  for (int button = 0; button < 3; ++button) {
    if (!onMouse.empty() && source_->GetMouseButton(button)) {
      onMouse.Invoke(button, source_->MousePosition(), source_->MouseAxisX(), source_->MouseAxisY(),
                     deltaTime);
    }
  }
  for (int button = 0; button < 3; ++button) {
    if (!onMouseDown.empty() && source_->GetMouseButtonDown(button)) {
      onMouseDown.Invoke(button, source_->MousePosition());
    }
  }
  for (int button = 0; button < 3; ++button) {
    if (!onMouseUp.empty() && source_->GetMouseButtonUp(button)) {
      onMouseUp.Invoke(button, source_->MousePosition());
    }
  }
}

void InputManager::PollZoom(float deltaTime) {
  if (onZoom.empty()) return;
  if (source_->TouchCount() == 2) {
    touch0 = source_->GetTouch(0);
    touch1 = source_->GetTouch(1);
    if (touch0.phase == TouchPhase::Moved || touch1.phase == TouchPhase::Moved) {
      newDistance = engine::Vector2::Distance(touch0.position, touch1.position);
      // A change of 100 in the finger distance counts as 1 before clamping: from 300 to 310 gives
      // 0.1.
      scrollValue = std::clamp((newDistance - oldDistance) / 100.0f, -kZoomStepLimit, kZoomStepLimit);
      oldDistance = newDistance;
    }
  } else {
    newDistance = 0.0f;
    oldDistance = 0.0f;
  }
  onZoom.Invoke(scrollValue, deltaTime);
}

void InputManager::PollKeys() {
  // The AnyKeyDown check spares the walk through the whole key list in frames without a key press.
  if (!onKeyDown.empty() && source_->AnyKeyDown()) {
    for (int code : keyList) {
      if (source_->GetKeyDown(code)) onKeyDown.Invoke(code);
    }
  }
  if (!onKey.empty() && source_->AnyKey()) {
    for (int code : keyList) {
      if (source_->GetKey(code)) onKey.Invoke(code);
    }
  }
}

// One bound input is enough, and two of them pressed in the same frame still make a single action.
bool InputManager::IsActionDown(ControlAction action) const {
  if (!source_) return false;
  const engine::InputBinding& binding = ControlBindings::Singleton().Get(action);
  for (engine::KeyCode key : binding.keys)
    if (source_->GetKeyDown(static_cast<int>(key))) return true;
  for (engine::GamepadButton button : binding.buttons)
    if (source_->GetPadButtonDown(static_cast<int>(button))) return true;
  return false;
}

float InputManager::ActionValue(ControlAction action) const {
  if (!source_) return 0.0f;
  const engine::InputBinding& binding = ControlBindings::Singleton().Get(action);
  float value = 0.0f;
  for (engine::KeyCode key : binding.keys)
    if (source_->GetKey(static_cast<int>(key))) return 1.0f;
  for (engine::GamepadButton button : binding.buttons)
    value = std::max(value, source_->GetPadButtonValue(static_cast<int>(button)));
  return std::min(value, 1.0f);
}

// Runs from -1 (left) to 1 (right). Opposite inputs cancel: right at 0.6 against a held left key
// gives -0.4, and both keys together give 0.
float InputManager::SteerValue() const {
  return ActionValue(ControlAction::SteerRight) - ActionValue(ControlAction::SteerLeft);
}

// Actions go out only in the frame they are pressed, but steering goes out on every poll, zero
// included, so that a subscriber notices the release.
void InputManager::PollControls() {
  if (!onActionDown.empty()) {
    for (const ControlBindings::Control& control : ControlBindings::Controls()) {
      if (!IsActionDown(control.action)) continue;
      // Cleared before and after the dispatch, so that what the flag holds concerns this one
      // action only.
      actionTaken_ = false;
      onActionDown.Invoke(control.action);
      actionTaken_ = false;
    }
  }
  // Steering is the player's hand, as a finger's sweep is: it runs on real time, so that keys and
  // sticks steer as far in the slow motion after a kill as a drag does.
  if (!onSteer.empty()) onSteer.Invoke(SteerValue(), engine::Time::unscaledDeltaTime());
}

// isDrap says that the drag belongs to the game and not to the UI. A drag that begins on a button
// fires drapStartEvt but is not taken, and its updates are dropped while it stays on the UI. The
// first update off the UI sets isDrap and fires drapStartEvt again, so subscribers must cope with
// two starts. drapEndEvt comes only for a drag that was taken.
void InputManager::OnDragGesture(const DragGesture& gesture) {
  if (!isInit) return;
  switch (gesture.phase) {
    case GesturePhase::Started:
      isDrap = !IsTouchUI();
      drapStartEvt.Invoke();
      // Tested after the event, so a start handler that clears isDrap also stops the drag here.
      if (!isDrap) return;
      break;
    case GesturePhase::Ended:
      if (isDrap) drapEndEvt.Invoke();
      isDrap = false;
      return;
    case GesturePhase::Updated:
      if (!isDrap) {
        // A drag that began on the UI is taken over once the finger leaves it.
        if (IsTouchUI()) return;
        isDrap = true;
        drapStartEvt.Invoke();
        if (!isDrap) return;
      }
      break;
  }
  // A pinch holds back only the movement. The start and end above are still handled, so isDrap
  // keeps in step with the finger.
  if (isPinch) return;
  drapEvt.Invoke(gesture);
}

// The end of a pinch is not passed to pinchEvt; it only starts the timer that clears isPinch after
// kPinchReleaseDelay.
void InputManager::OnPinchGesture(const PinchGesture& gesture) {
  if (!isInit) return;
  if (gesture.phase == GesturePhase::Ended) {
    // The tail keeps the finger left on the screen from turning into a drag at once.
    CancelPinchRelease();
    pinchRelease_ = CoroutineManager::Singleton().DelayedCall(kPinchReleaseDelay, [this] {
      // The id is dropped first, as this call is no longer pending and must not be cancelled
      // later.
      pinchRelease_ = -1;
      isPinch = false;
    });
    return;
  }
  // A new pinch within the tail of the last one must not be cut short by it.
  CancelPinchRelease();
  isPinch = true;
  pinchEvt.Invoke(gesture);
}

void InputManager::CancelPinchRelease() {
  // -1 means that nothing is pending. The lookup covers an id whose coroutine has already gone.
  if (pinchRelease_ >= 0 && CoroutineManager::FindCoroutine(pinchRelease_)) {
    CoroutineManager::Singleton().RemoveCoroutine(pinchRelease_);
  }
  pinchRelease_ = -1;
}

void InputManager::OnTapGesture(const TapGesture& gesture) {
  if (!isInit || IsTouchUI()) return;
  tapEvt.Invoke(gesture);
}

void InputManager::OnLongPressGesture(const LongPressGesture& gesture) {
  // Tested at each event, so a long press can lose its later phases, the end included, if
  // IsTouchUI turns true meanwhile.
  if (!isInit || IsTouchUI()) return;
  longPressEvt.Invoke(gesture);
}

void InputManager::OnSwipeGesture(const SwipeGesture& gesture) {
  if (!isInit || IsTouchUI()) return;
  swipeEvt.Invoke(gesture);
}

// uiNameKeyWords and uiTouchCallBacks run in parallel: slot i of one belongs to slot i of the
// other, so they must grow and shrink together. A second handler for a known name joins its slot.
void InputManager::RegisterUITouchMoveHandle(const std::string& name, OnUITouchCallBack h) {
  auto it = std::find(uiNameKeyWords.begin(), uiNameKeyWords.end(), name);
  if (it != uiNameKeyWords.end()) {
    uiTouchCallBacks[static_cast<std::size_t>(it - uiNameKeyWords.begin())].Add(std::move(h));
  } else {
    uiNameKeyWords.push_back(name);
    uiTouchCallBacks.emplace_back().Add(std::move(h));
  }
  RegisterUITouch = true;
}

void InputManager::UnRegisterUITouchMoveHandle(const std::string& name, const OnUITouchCallBack& h) {
  auto it = std::find(uiNameKeyWords.begin(), uiNameKeyWords.end(), name);
  if (it != uiNameKeyWords.end()) {
    // Taken before the erase below, which invalidates the iterator.
    const auto index = it - uiNameKeyWords.begin();
    auto& handlers = uiTouchCallBacks[static_cast<std::size_t>(index)];
    handlers.Remove(h);
    if (handlers.empty()) {
      uiNameKeyWords.erase(it);
      uiTouchCallBacks.erase(uiTouchCallBacks.begin() + index);
    }
  }
  // Forgetting the last object lets a later registration hear of it even if the pointer has not
  // moved to another one.
  if (uiNameKeyWords.empty()) {
    RegisterUITouch = false;
    OldTouchObj = UIObjectRef();
  }
}

// Reports a change of object, not each move on it. Keywords match anywhere in the name: "btn"
// matches both "btn_go" and "icon_btn", and a name that contains two keywords reaches the handlers
// of both.
void InputManager::OnUITouchMove(const UIObjectRef& target, const std::string& targetName) {
  if (!RegisterUITouch || !target.IsAlive() || target == OldTouchObj) return;
  // A snapshot: a handler may change the registrations.
  const std::vector<std::string> keywords = uiNameKeyWords;
  const auto callbacks = uiTouchCallBacks;
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    if (targetName.find(keywords[i]) != std::string::npos) callbacks[i].Invoke(target);
  }
  // Stored even when no keyword matched, so passing over some other object lets the earlier one be
  // reported again.
  OldTouchObj = target;
}

void InputManager::Reset() {
  // The pending release would otherwise still run after the reset and could clear isPinch in the
  // middle of a new pinch.
  CancelPinchRelease();
  if (engine::GameObject* set = gestureObject_.Get()) {
    // Within a frame the set may still be in use, so its destruction is deferred; outside one it
    // goes at once.
    if (engine::Engine::isInFrame())
      engine::Destroy(set);
    else
      engine::DestroyImmediate(set);
  }
  gestureObject_.Reset();
  // The listener captures this manager and must not outlive it. The zero id then lets Init add a
  // new one.
  if (uiTouchListener_ != 0) engine::InputSystem::RemoveListener(uiTouchListener_);
  uiTouchListener_ = 0;
  isInit = false;
  onMouseDown = {};
  onMouse = {};
  onMouseUp = {};
  onKey = {};
  onKeyDown = {};
  onZoom = {};
  keyList.clear();
  drapEvt = {};
  drapStartEvt = {};
  drapEndEvt = {};
  pinchEvt = {};
  swipeEvt = {};
  tapEvt = {};
  longPressEvt = {};
  onActionDown = {};
  onSteer = {};
  actionTaken_ = false;
  isDrap = false;
  isPinch = false;
  touch0 = {};
  touch1 = {};
  newDistance = oldDistance = scrollValue = 0.0f;
  uiNameKeyWords.clear();
  uiTouchCallBacks.clear();
  RegisterUITouch = false;
  OldTouchObj = {};
  uiFollowObj = {};
  // The next Init falls back to the shared platform source unless another one is set before it.
  source_ = nullptr;
  touchUIProbe_ = nullptr;
  // Makes the next HandleInput fetch the key list from whatever source is then in place.
  keyListBuilt_ = false;
}

}  // namespace game
