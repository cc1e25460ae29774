/*
 * Start fetches the sound object and remembers its volume; Update then looks up the source and the
 * CarHost anew each frame and starts, stops or retunes the sound. Playback goes through source(),
 * so a sound object that is gone or about to go is left alone.
 */
#include "game/vehicles/HostEngineSound.h"

#include <algorithm>

#include "game/res/ResHelper.h"
#include "game/vehicles/CarHost.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace game {

void HostEngineSound::Start() {
  engine::GameObject* go = ResHelper::GetSoundNewGameObject(kSoundId);
  if (!go) return;
  sound_ = go;
  if (engine::AudioSource* s = source()) rowVolume_ = s->volume();
}

engine::AudioSource* HostEngineSound::source() const {
  engine::GameObject* go = sound_.Get();
  return go && !go->isDestroyPending() ? go->GetComponent<engine::AudioSource>() : nullptr;
}

void HostEngineSound::Update() {
  engine::AudioSource* s = source();
  const auto* car = gameObject()->GetComponent<CarHost>();
  if (!s || !car) return;
  const bool running = car->drive() && !car->IsDead() && engine::Time::timeScale() > 0.0f;
  if (!running) {
    if (s->isPlaying()) s->Stop();
    return;
  }
  const float top = std::max(1.0f, car->accelerateMaxRPM() / 20.0f);  // "RPM" is units/s x 20
  // With accelerateMaxRPM 800 top is 40, so 20 units/s gives share 0.5, pitch 1.15 and 0.8 of the
  // row's volume; rolling backwards counts as 0.
  const float share = std::clamp(car->velocity().z / top, 0.0f, 1.0f);
  s->SetPitch(kIdlePitch + (kTopPitch - kIdlePitch) * share);
  s->SetVolume(rowVolume_ * (kIdleLoudness + (1.0f - kIdleLoudness) * share));
  if (!s->isPlaying()) s->Play();
}

void HostEngineSound::OnDisable() {
  if (engine::AudioSource* s = source()) s->Stop();
}

void HostEngineSound::OnDestroy() {
  if (engine::GameObject* go = sound_.Get()) engine::Destroy(go);
  sound_.Reset();
}

}  // namespace game
