#pragma once
// A component that plays one clip: clip, loop, volume, play, stop. Until the mixer is attached it keeps
// the playing state and the play position in game time, so everything that asks whether a sound is
// playing gets the same answer headless and windowed.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  const AudioClipRef& clip() const { return clip_; }
  void SetClip(AudioClipRef clip) { clip_ = std::move(clip); }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // 0..1; values outside are clamped.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  float time() const { return position_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  AudioClipRef clip_;
  float volume_ = 1.0f;
  float position_ = 0.0f;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool playing_ = false;
};

// Marks the object whose position the mixer hears from. One per scene.
class AudioListener : public Component {};

}  // namespace engine
