#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace engine {

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play() {
  if (!clip_) return;
  position_ = 0.0f;
  playing_ = true;
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0.0f;
}

void AudioSource::Awake() {
  if (playOnAwake_) Play();
}

void AudioSource::Update() {
  if (!playing_ || !clip_) return;
  position_ += Time::deltaTime();
  float length = clip_->length();
  if (position_ < length) return;
  if (loop_ && length > 0.0f) {
    while (position_ >= length) position_ -= length;
  } else {
    Stop();
  }
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
