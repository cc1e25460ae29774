/*
 * Moves and emits particles on the CPU. Play and Stop set the flags that Simulate reads; each step
 * first ages, moves and removes the living particles and then emits new ones. Manual and timed
 * emission both go through Spawn, which enforces maxParticles.
 */
#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  paused_ = false;
  // A paused system still counts as playing, so Play only lifts the pause and the cycle goes on
  // where it was.
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  emitCarry_ = 0.0f;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
  playing_ = false;
  emitting_ = false;
  paused_ = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  Vector3 dir = Random::onUnitSphere();
  if (simulationSpace != ParticleSystemSimulationSpace::Local && gameObject()) {
    p.position = transform()->position();
    dir = transform()->TransformDirection(dir);
    Transform* space = customSimulationSpace.Get();
    if (simulationSpace == ParticleSystemSimulationSpace::Custom && space) {
      p.position = space->InverseTransformPoint(p.position);
      dir = space->InverseTransformDirection(dir);
    }
  }
  p.velocity = dir * startSpeed;
  p.startLifetime = p.remainingLifetime = std::max(startLifetime, 0.0f);
  p.size = startSize;
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float deltaTime) {
  if (paused_) return;
  const float dt = std::max(deltaTime * simulationSpeed, 0.0f);
  if (dt <= 0.0f) return;
  const Vector3 gravity = Vector3(0.0f, -9.81f * gravityModifier, 0.0f);
  for (auto& p : particles_) {
    p.remainingLifetime -= dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

  // Placed after the motion, so that particles left over from Stop still fly and die.
  if (!playing_) return;
  if (emitting_) {
    // Emit only for the part of this step that lies inside the cycle.
    float emitTime = dt;
    if (!looping) emitTime = std::clamp(duration - time_, 0.0f, dt);
    // The carry keeps fractions between steps: at rate 10, steps of 0.0625 s add 0.625 each, so
    // the first emits none and the second reaches 1.25, emits one and keeps 0.25.
    emitCarry_ += emitTime * std::max(emissionRate, 0.0f);
    int n = static_cast<int>(std::floor(emitCarry_));
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
  }
  time_ += dt;
  if (time_ >= duration) {
    if (looping && duration > 0.0f) {
      time_ = std::fmod(time_, duration);
    } else {
      // With time_ held at the end, each later step comes back here until the last particle is
      // gone.
      time_ = duration;
      emitting_ = false;
      if (particles_.empty()) playing_ = false;
    }
  }
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

}  // namespace engine
