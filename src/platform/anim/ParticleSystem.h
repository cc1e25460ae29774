#pragma once
// CPU particles for the renderer to draw. The system emits `emissionRate` particles a second for
// `duration` seconds (again and again when looping); each lives `startLifetime` seconds and flies
// from the emitter in a random direction at `startSpeed`. A non-looping system stays playing until
// its last particle dies. Random draws use the engine's one generator, so runs are repeatable.
// Simulated in LateUpdate with the game's delta time.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/LiveRegistry.h"
#include "platform/core/Vector3.h"

namespace engine {

class Transform;

// Custom: positions relative to customSimulationSpace (World when that node is gone).
enum class ParticleSystemSimulationSpace { Local, World, Custom };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float remainingLifetime = 0.0f;
  float startLifetime = 0.0f;
  float size = 1.0f;
  Color color = Color::white;
};

class ParticleSystem : public Component {
 public:
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  Handle<Transform> customSimulationSpace;
  float emissionRate = 10.0f;  // particles per second
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::white;
  float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
  int maxParticles = 1000;
  float simulationSpeed = 1.0f;
  bool additive = false;  // drawn glowing (colours add up) instead of alpha-blended
  // The drawn size at the end of a particle's life as a multiple of its start size, reached
  // linearly (1: constant; smoke spreads out, sparks burn down). Drawing only: the simulation
  // does not read it.
  float sizeOverLifetime = 1.0f;
  // Seconds of travel a particle is drawn stretched along (a streak from where it was to where it
  // will be); 0: round. Drawing only, like sizeOverLifetime.
  float stretch = 0.0f;

  // Starts (or resumes) emitting from the start of the cycle; a playing system is left alone.
  void Play();
  // Stops emitting; living particles finish unless asked to clear. isPlaying turns false now.
  void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause() { paused_ = true; }
  // Drops every particle.
  void Clear() { particles_.clear(); }
  // Emits `count` particles now (also when stopped).
  void Emit(int count);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return playing_ && !paused_ && emitting_; }
  // Stopped and no particle left.
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current cycle.
  float time() const { return time_; }

  // Advances the simulation (called from LateUpdate).
  void Simulate(float deltaTime);

  void Awake() override;
  void LateUpdate() override;

  void OnEnable() override { LiveRegistry<ParticleSystem>::Add(this, liveSlot_); }
  void OnDisable() override { LiveRegistry<ParticleSystem>::Remove(liveSlot_, &ParticleSystem::liveSlot_); }

 private:
  int liveSlot_ = -1;
  void Spawn();

  std::vector<Particle> particles_;
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
};

}  // namespace engine
