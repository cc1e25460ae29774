#pragma once
// A component that plays one clip: clip, loop, volume, play, stop. The playing state and the play
// position are kept in game time, so everything that asks whether a sound is playing gets the same
// answer headless and windowed; what is heard is a voice of the mixer that runs alongside.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  const AudioClipRef& clip() const { return clip_; }
  // A different clip stops the source.
  void SetClip(AudioClipRef clip);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  // 0..1; values outside are clamped.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  // Playback rate (1 = as recorded; 2 = an octave up and twice as fast), clamped to the mixer's range.
  // The source's own clock follows it, so a faster clip also ends sooner in game time.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  // The mixer group whose volume applies (music or effects); takes effect at the next Play.
  AudioGroup group() const { return group_; }
  void SetGroup(AudioGroup group) { group_ = group; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  float time() const { return position_; }
  // The mixer's voice while playing (0: none, e.g. a clip without samples).
  int voice() const { return voice_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioClipRef clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  AudioGroup group_ = AudioGroup::Effects;
  float position_ = 0.0f;
  int voice_ = 0;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool playing_ = false;
};

// Marks the object whose position the mixer hears from. One per scene; with none enabled the mix
// is silent. While the application is out of focus or paused the output is suspended.
class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace engine
