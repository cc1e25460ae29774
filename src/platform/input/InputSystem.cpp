#include "platform/input/InputSystem.h"

#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/GestureRecognizer.h"
#include "platform/input/InputState.h"
#include "platform/ui/UIStage.h"

namespace engine {
namespace {

struct SystemState {
  int callbackId = 0;
  int lastListener = 0;
  std::vector<std::pair<int, InputSystem::Listener>> listeners;
};

SystemState& S() {
  static auto* s = new SystemState();
  return *s;
}

// A cancelled touch must not click what it began on, and the stage has no cancel: end it far off
// the stage (where nothing can be hit), then put the pointer back where the finger was.
constexpr Vector2 kNowhere{-1.0e6f, -1.0e6f};

void ToStage(const PointerEvent& e) {
  ui::UIStage& stage = ui::UIStage::Instance();
  switch (e.type) {
    case PointerEventType::Begin:
      stage.TouchBegin(e.position, e.fingerId);
      break;
    case PointerEventType::Move:
      stage.TouchMove(e.position, e.fingerId);
      break;
    case PointerEventType::End:
      stage.TouchEnd(e.position, e.fingerId);
      break;
    case PointerEventType::Cancel:
      stage.TouchEnd(kNowhere, e.fingerId);
      stage.SetPointerPosition(e.position);
      break;
    case PointerEventType::Hover:
      stage.SetPointerPosition(e.position);
      break;
  }
}

}  // namespace

void InputSystem::Install() {
  if (S().callbackId > 0) return;
  S().callbackId = Engine::AddFrameCallback(FramePhase::Input, kFrameOrder, [](float) { RunFrameStart(); });
}

bool InputSystem::isInstalled() { return S().callbackId > 0; }

void InputSystem::RunFrameStart() {
  InputState& state = InputState::Instance();
  state.SetScreenSize(ui::UIStage::Instance().screenSize());
  state.BeginFrame();
  const double now = Time::unscaledTimeAsDouble();
  // A copy: a handler may inject input, which waits for the next frame but must not move this list.
  const std::vector<PointerEvent> events = state.frameEvents();
  for (const PointerEvent& e : events) {
    ToStage(e);
    GestureRecognizer::FeedAll(e, now);
    if (!S().listeners.empty()) {
      const auto listeners = S().listeners;
      for (const auto& entry : listeners) entry.second(e);
    }
  }
  GestureRecognizer::TickAll(now);
}

int InputSystem::AddListener(Listener listener) {
  S().listeners.emplace_back(++S().lastListener, std::move(listener));
  return S().lastListener;
}

void InputSystem::RemoveListener(int id) {
  std::erase_if(S().listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
