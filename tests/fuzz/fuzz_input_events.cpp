// Arbitrary pointer, key and frame sequences into the input state and the gesture recognisers:
// whatever order fingers come in, nothing crashes, no touch leaves the screen, and releasing
// everything leaves no button or finger down.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/input/DragRecognizer.h"
#include "platform/input/GestureRecognizer.h"
#include "platform/input/InputState.h"
#include "platform/input/LongPressRecognizer.h"
#include "platform/input/PinchRecognizer.h"
#include "platform/input/SwipeRecognizer.h"
#include "platform/input/TapRecognizer.h"

namespace {

using engine::InputState;
using engine::Vector2;

void Require(bool ok) {
  if (!ok) std::abort();
}

// Touches keep their place when the screen shrinks under them, so they are held to the largest size.
void CheckFrame(const InputState& state, Vector2 size) {
  Require(state.touchCount() <= InputState::kMaxTouches);
  for (int i = 0; i < state.touchCount(); ++i) {
    const Vector2 p = state.GetTouch(i).position;
    Require(p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y);
  }
}

void RunFrame(InputState& state, double now, Vector2 largest) {
  state.BeginFrame();
  for (const engine::PointerEvent& e : state.frameEvents()) engine::GestureRecognizer::FeedAll(e, now);
  engine::GestureRecognizer::TickAll(now);
  CheckFrame(state, largest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One recogniser set for the whole run; its gestures are counted so the calls are not optimised away.
  static int gestures = 0;
  static bool made = [] {
    engine::GameObject* go = engine::GameObject::Create("fuzzGestures");
    go->AddComponent<engine::DragRecognizer>()->onDrag.Subscribe([](const auto&) { ++gestures; });
    go->AddComponent<engine::PinchRecognizer>()->onPinch.Subscribe([](const auto&) { ++gestures; });
    go->AddComponent<engine::TapRecognizer>()->onTap.Subscribe([](const auto&) { ++gestures; });
    go->AddComponent<engine::LongPressRecognizer>()->onLongPress.Subscribe([](const auto&) { ++gestures; });
    go->AddComponent<engine::SwipeRecognizer>()->onSwipe.Subscribe([](const auto&) { ++gestures; });
    return true;
  }();
  (void)made;

  InputState state;
  double now = 0.0;
  Vector2 largest = state.screenSize();
  // Six bytes an event: operation, id, x (2 bytes), y (2 bytes); coordinates reach past the screen.
  for (size_t i = 0; i + 6 <= size; i += 6) {
    const uint8_t op = data[i] % 11;
    const int64_t id = data[i + 1] % 16;
    const float x = static_cast<float>(data[i + 2] | (data[i + 3] << 8)) - 2000.0f;
    const float y = static_cast<float>(data[i + 4] | (data[i + 5] << 8)) - 2000.0f;
    switch (op) {
      case 0:
        state.TouchBegin(id, {x, y});
        break;
      case 1:
      case 2:
        state.TouchMove(id, {x, y});
        break;
      case 3:
        state.TouchEnd(id, {x, y});
        break;
      case 4:
        state.TouchCancel(id);
        break;
      case 5:
        state.MouseButton(static_cast<int>(id % 5) - 1, (data[i + 2] & 1) != 0, {x, y});
        break;
      case 6:
        state.MouseMove({x, y});
        break;
      case 7:
        state.Key(static_cast<engine::KeyCode>(data[i + 1] | ((data[i + 2] & 1) << 8)),
                  (data[i + 3] & 1) != 0);
        break;
      case 8:
        state.Tap({x, y});
        break;
      case 9:
        state.SetScreenSize({x + 2100.0f, y + 2100.0f});
        largest = Vector2::Max(largest, state.screenSize());
        break;
      default:
        now += static_cast<double>(data[i + 1]) / 200.0;
        RunFrame(state, now, largest);
        break;
    }
  }
  RunFrame(state, now + 0.02, largest);
  state.ReleaseAll();
  RunFrame(state, now + 0.04, largest);
  RunFrame(state, now + 0.06, largest);
  Require(state.touchCount() == 0 && !state.anyKey());
  for (int b = 0; b < InputState::kMouseButtons; ++b) Require(!state.GetMouseButton(b));
  return 0;
}
