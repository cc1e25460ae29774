#pragma once
// The frame loop. One call to RunFrame runs, in order:
//   1. Input callbacks
//   2. Start of components added since the last frame
//   3. Fixed steps for the accumulated scaled time, each: FixedUpdate on all, PhysicsStep
//      callbacks, ContactDispatch callbacks
//   4. Start of components added during the fixed steps
//   5. Update on all
//   6. Scheduler callbacks (task schedulers, tweens)
//   7. LateUpdate on all
//   8. Deferred destruction (Destroy calls of this frame and delays that have run out)
//   9. Render callbacks
// Callbacks of one phase run by ascending order value, ties in registration order. Adding or
// removing callbacks from inside a callback is safe (an added one first runs on the next walk).
#include <functional>

namespace engine {

enum class FramePhase { Input, PhysicsStep, ContactDispatch, Scheduler, Render };

// Receives Time::deltaTime() of its moment (fixedDeltaTime in the fixed-step phases).
using FrameCallback = std::function<void(float deltaTime)>;

class Engine {
 public:
  // Advances time by `unscaledDeltaTime` seconds (negative reads as 0) and runs one frame.
  static void RunFrame(float unscaledDeltaTime);

  // Returns an id > 0 for RemoveFrameCallback. Callbacks survive Reset().
  static int AddFrameCallback(FramePhase phase, int order, FrameCallback callback);
  static bool RemoveFrameCallback(int id);

  // Destroys every object (persistent ones too, with their hooks), drops pending destructions,
  // resets Time (scale 1, fixed step 0.02, frame 0) and calls the reset listeners. For tests and
  // restarts; refused (logged) inside a frame.
  static void Reset();
  static int AddResetListener(std::function<void()> listener);
  static void RemoveResetListener(int id);

  // Delivered to every component that is enabled on an active object.
  static void SendApplicationPause(bool paused);
  static void SendApplicationFocus(bool focused);
  static void SendApplicationQuit();

  static bool isInFrame();
  // Live game objects (destroy-pending included).
  static int objectCount();
  // Destroy requests waiting for the end of a frame or their delay.
  static int pendingDestroyCount();
};

}  // namespace engine
