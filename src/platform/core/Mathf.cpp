/*
 * Wraps, steps and smooths scalar values. Repeat is the base of the angle functions: DeltaAngle
 * wraps a difference with it, and the angle versions of lerp, step and damping use DeltaAngle to
 * place the target on the shorter way round, then work as on plain numbers.
 */
#include "platform/core/Mathf.h"

namespace engine {

float Mathf::Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  // Floor makes negative input wrap from the top: t = -30, length = 360 gives -30 + 360 = 330. The
  // clamp catches rounding that lands just outside the range.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  // Within reach the caller's own target is returned, so going from 350 to 10 ends at 10, not at
  // 370.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

bool Mathf::Approximately(float a, float b) {
  // The comparison is strict, so the Epsilon term is what lets 0 equal 0.
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  if (deltaTime <= 0.0f) return current;
  // Critically damped spring with omega = 2 / smoothTime; exp(-omega dt) by its Taylor-like
  // rational approximation, which stays stable for large steps.
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float goal = target;
  // Limits the gap the spring sees: at maxSpeed 10 and smoothTime 0.5 it pulls as if at most 5
  // away.
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // The approximation can step past the goal; land on it instead.
  if ((goal - current > 0.0f) == (result > goal)) {
    result = goal;
    currentVelocity = 0.0f;
  }
  return result;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
