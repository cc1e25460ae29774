#pragma once
// A resumable routine for the task scheduler, written as a C++ coroutine:
//
//   game::Routine Blink(engine::Handle<engine::GameObject> go) {
//     for (int i = 0; i < 3; ++i) {
//       if (go) go->SetActive(!go->activeSelf());
//       co_await game::WaitForSeconds{0.5f};  // scaled game time
//     }
//     co_yield game::NextFrame{};             // or `co_await game::NextFrame{}`
//     co_await *request;                      // anything with `bool isDone() const`
//   }
//
// Nothing runs when the routine is created: each Step() runs the body up to its next wait (or its
// end) and leaves the wait for the scheduler to check once per frame. An exception escaping the body
// ends the routine as failed; it never leaves Step().
#include <concepts>
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace game {

// Resume in the next frame.
struct NextFrame {};
// Resume once this many seconds of scaled game time have passed (at the earliest in the next frame).
struct WaitForSeconds {
  float seconds = 0.0f;
};
// Resume in the first later frame in which `isDone` returns true.
struct WaitUntil {
  std::function<bool()> isDone;
};

// An asynchronous operation a routine can wait for, such as a web request.
template <class T>
concept AsyncOperation = requires(const T& op) {
  { op.isDone() } -> std::convertible_to<bool>;
};

// What a suspended routine waits for. Checked only in frames after the one it was made in.
class WaitCondition {
 public:
  enum class Kind { NextFrame, Seconds, Until };

  WaitCondition() = default;
  static WaitCondition Frame() { return {}; }
  // `seconds` of scaled game time from now.
  static WaitCondition Seconds(float seconds);
  static WaitCondition Until(std::function<bool()> isDone);

  Kind kind() const { return kind_; }
  bool IsSatisfied() const;

 private:
  Kind kind_ = Kind::NextFrame;
  double resumeAt_ = 0.0;  // scaled game time, seconds
  std::function<bool()> isDone_;
};

class Routine {
 public:
  enum class Status { Suspended, Finished, Failed };

  struct promise_type {
    WaitCondition wait;
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }

    std::suspend_always Suspend(WaitCondition condition) {
      wait = std::move(condition);
      return {};
    }
    std::suspend_always yield_value(std::nullptr_t) { return Suspend(WaitCondition::Frame()); }
    std::suspend_always yield_value(NextFrame) { return Suspend(WaitCondition::Frame()); }
    std::suspend_always yield_value(WaitForSeconds w) { return Suspend(WaitCondition::Seconds(w.seconds)); }
    std::suspend_always yield_value(WaitUntil w) {
      return Suspend(WaitCondition::Until(std::move(w.isDone)));
    }
    std::suspend_always yield_value(WaitCondition w) { return Suspend(std::move(w)); }
    template <AsyncOperation Op>
    std::suspend_always yield_value(const Op& op) {
      return Suspend(WaitCondition::Until([&op] { return static_cast<bool>(op.isDone()); }));
    }
    template <AsyncOperation Op>
    std::suspend_always yield_value(std::shared_ptr<Op> op) {
      return Suspend(WaitCondition::Until([op] { return !op || static_cast<bool>(op->isDone()); }));
    }

    std::suspend_always await_transform(NextFrame w) { return yield_value(w); }
    std::suspend_always await_transform(WaitForSeconds w) { return yield_value(w); }
    std::suspend_always await_transform(WaitUntil w) { return yield_value(std::move(w)); }
    std::suspend_always await_transform(WaitCondition w) { return yield_value(std::move(w)); }
    // The operation object must outlive the wait; a local or a temporary of the co_await expression
    // does.
    template <AsyncOperation Op>
    std::suspend_always await_transform(const Op& op) {
      return yield_value(op);
    }
    template <AsyncOperation Op>
    std::suspend_always await_transform(std::shared_ptr<Op> op) {
      return yield_value(std::move(op));
    }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Release(); }

  // False for a default-constructed (empty) routine.
  explicit operator bool() const { return static_cast<bool>(handle_); }
  // Finished, failed or empty.
  bool done() const { return !handle_ || handle_.done(); }

  // Runs the body to its next wait. Finished for an empty or already ended routine.
  Status Step();
  // The wait of the last Suspended step.
  const WaitCondition& wait() const;
  // The text of the exception that ended the routine, after a Failed step.
  const std::string& failure() const { return failure_; }

  // Destroys the coroutine frame (and the locals in it). Never call it from inside the routine.
  void Release();

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
  std::string failure_;
};

}  // namespace game
