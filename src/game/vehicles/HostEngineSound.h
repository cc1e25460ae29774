#pragma once
// The player's car's engine: a looping sound (sound row kSoundId) that runs while the car drives and
// the game is not stopped, its pitch and loudness rising with the forward speed up to the car's
// boosted top speed. It sits beside the CarHost on the car and lives and dies with it; once the level's
// sounds are stopped (the end of the race) it stays quiet.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class CarHost;

class HostEngineSound : public engine::Component {
 public:
  static constexpr int kSoundId = 1013;
  // Pitch at a standstill and at the top speed; the volume grows from kIdleLoudness of the row's.
  static constexpr float kIdlePitch = 0.7f;
  static constexpr float kTopPitch = 1.6f;
  static constexpr float kIdleLoudness = 0.6f;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The playing source, or null (before Start, or once its sound was stopped).
  engine::AudioSource* source() const;

 private:
  engine::Handle<engine::GameObject> sound_;
  float rowVolume_ = 1.0f;
};

}  // namespace game
