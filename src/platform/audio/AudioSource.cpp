/*
 * Plays a clip on two parallel tracks: position_ and playing_ follow game time in Update, while
 * voice_ names the mixer voice that is heard. Setters pass loop, volume and pitch on to a live
 * voice, and Stop ends both tracks. The listener below switches the mix on and suspends it with
 * the application.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Time.h"

namespace engine {

void AudioSource::SetClip(AudioClipRef clip) {
  if (clip == clip_) return;
  if (playing_) Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_) AudioMixer::Instance().SetVoiceLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) AudioMixer::Instance().SetVoiceVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::clamp(pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch);
  if (voice_) AudioMixer::Instance().SetVoicePitch(voice_, pitch_);
}

void AudioSource::Play() {
  if (!clip_) return;
  // Removing the old voice first also keeps StartVoice from refusing the restart as a repeat of
  // that voice.
  if (voice_) AudioMixer::Instance().StopVoice(voice_);
  position_ = 0.0f;
  playing_ = true;
  // May be 0; the source still counts as playing and Update ends it on time.
  voice_ = AudioMixer::Instance().StartVoice(*clip_, volume_, loop_, group_, pitch_);
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0.0f;
  if (voice_) {
    AudioMixer::Instance().StopVoice(voice_);
    voice_ = 0;
  }
}

void AudioSource::Awake() {
  if (playOnAwake_) Play();
}

void AudioSource::Update() {
  if (!playing_ || !clip_) return;
  position_ += Time::deltaTime() * pitch_;
  float length = clip_->length();
  if (position_ < length) return;
  // A loop carries the overshoot on: 1.6 s into a 1.5 s clip becomes 0.1 s. A length of 0 goes to
  // Stop, since subtracting it would never finish.
  if (loop_ && length > 0.0f) {
    while (position_ >= length) position_ -= length;
  } else {
    Stop();
  }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioListener::OnEnable() { AudioMixer::Instance().AddListener(); }

void AudioListener::OnDisable() { AudioMixer::Instance().RemoveListener(); }

namespace {
void FollowApplication() {
  // Reads both states instead of the event's argument, so regaining focus while still paused does
  // not resume the sound.
  AudioMixer::Instance().SetSuspended(!Application::isFocused() || Application::isPaused());
}
}  // namespace

void AudioListener::OnApplicationFocus(bool) { FollowApplication(); }
void AudioListener::OnApplicationPause(bool) { FollowApplication(); }

}  // namespace engine
