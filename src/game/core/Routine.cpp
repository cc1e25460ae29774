#include "game/core/Routine.h"

#include <exception>

#include "platform/core/Time.h"

namespace game {
namespace {

// Frame times such as 1/60 s are floats summed in double; without a little slack a one-second wait
// could miss the frame that ends it by a rounding error.
constexpr double kTimeSlack = 1e-6;

}  // namespace

WaitCondition WaitCondition::Seconds(float seconds) {
  WaitCondition w;
  w.kind_ = Kind::Seconds;
  w.resumeAt_ = engine::Time::timeAsDouble() + static_cast<double>(seconds);
  return w;
}

WaitCondition WaitCondition::Until(std::function<bool()> isDone) {
  WaitCondition w;
  w.kind_ = Kind::Until;
  w.isDone_ = std::move(isDone);
  return w;
}

bool WaitCondition::IsSatisfied() const {
  switch (kind_) {
    case Kind::NextFrame:
      return true;
    case Kind::Seconds:
      return engine::Time::timeAsDouble() + kTimeSlack >= resumeAt_;
    case Kind::Until:
      // A missing check has nothing to wait for.
      return !isDone_ || isDone_();
  }
  return true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    Release();
    handle_ = std::exchange(other.handle_, {});
    failure_ = std::move(other.failure_);
  }
  return *this;
}

void Routine::Release() {
  if (handle_) std::exchange(handle_, {}).destroy();
}

Routine::Status Routine::Step() {
  if (!handle_ || handle_.done()) return Status::Finished;
  handle_.resume();
  if (!handle_.done()) return Status::Suspended;
  std::exception_ptr failure = std::exchange(handle_.promise().failure, nullptr);
  if (!failure) return Status::Finished;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    failure_ = e.what();
  } catch (...) {
    failure_ = "unknown exception";
  }
  return Status::Failed;
}

const WaitCondition& Routine::wait() const {
  static const WaitCondition kNone;
  return handle_ && !handle_.done() ? handle_.promise().wait : kNone;
}

}  // namespace game
