#pragma once
// Mixes the playing audio sources into the output device. Every playing AudioSource is a voice:
// its clip's samples, a play position, loop, volume, pitch and the group it belongs to (music or
// effects, each with a volume of its own: the player's music and sound settings). The device is an
// SDL audio device opened on first use; without one (headless, or none opens) a silent device takes
// its place, which mixes nothing but still moves the voices on with game time, so they end when they
// would have been heard to end; it reads only the clips' lengths, never their samples. While
// suspended (the window lost focus or was minimised) the device is paused and the voices stand
// still. The SDL callback runs on its own thread; the voice list is shared under one lock and the
// callback never allocates.
// The mix goes through a limiter: when voices add up past kLimiterCeiling the whole mix is turned
// down at once, just enough, and comes back over kLimiterRelease seconds, so a loud moment never
// clips. A clip asked for again in the same group while its last voice there is younger than
// kRetriggerSeconds gets no new voice: the copies would start on the same samples (a device buffer
// holds several game frames) and only double the level.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioPcm.h"

union SDL_Event;

namespace engine {

// The mixer group a voice plays in; each has a volume over its voices.
enum class AudioGroup { Effects = 0, Music = 1 };
inline constexpr int kAudioGroupCount = 2;

class AudioMixer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = AudioPcm::kChannels;

  static AudioMixer& Instance();
  // The silent device from now on (closes an open device). For --headless and tests.
  static void UseSilentDevice();

  // Forgets an earlier choice and opens the system's device (SDL_AUDIODRIVER picks the driver), or
  // the silent one when none opens. For tests of the real output.
  static void UseSystemDevice();

  // Opens the device unless one was chosen already. Voices call it; the app calls it at start-up.
  void EnsureDevice();
  bool isSilent() const { return device_ == 0; }
  // The SDL device id; 0 for the silent device.
  uint32_t deviceId() const { return device_; }
  // An output device went away (SDL_AUDIODEVICEREMOVED): when it is ours, the silent device takes
  // over (logged) and the game goes on. True for audio device events.
  bool HandleDeviceEvent(const SDL_Event& event);

  // Pauses the output and holds every voice where it is (window in the background); false resumes.
  void SetSuspended(bool suspended);
  bool isSuspended() const;

  // A new voice of `clip` from its start, or 0 when the clip has no samples (missing or unreadable
  // file: nothing is heard, the source still keeps its time) or when a voice of the same clip in
  // the same group, not looping, started less than kRetriggerSeconds ago (that one is heard).
  // `pitch` scales the playback rate.
  int StartVoice(const AudioClip& clip, float volume, bool loop, AudioGroup group = AudioGroup::Effects,
                 float pitch = 1.0f);
  void StopVoice(int id);
  void SetVoiceVolume(int id, float volume);
  void SetVoiceLoop(int id, bool loop);
  // Clamped to [kMinPitch, kMaxPitch].
  void SetVoicePitch(int id, float pitch);
  static constexpr float kMinPitch = 0.25f;
  static constexpr float kMaxPitch = 4.0f;
  static constexpr float kRetriggerSeconds = 0.08f;
  static constexpr float kLimiterCeiling = 0.95f;
  static constexpr float kLimiterRelease = 0.15f;
  // False once the voice has played to its end (not looping) or was stopped.
  bool IsVoicePlaying(int id) const;
  int voiceCount() const;

  // The listener's volume over everything, 0..1.
  void SetMasterVolume(float volume);
  float masterVolume() const;
  // A group's volume over its voices, 0..1 (1 until set).
  void SetGroupVolume(AudioGroup group, float volume);
  float groupVolume(AudioGroup group) const;
  // Enabled audio listeners; with none, the mix is silent.
  void AddListener();
  void RemoveListener();
  int listenerCount() const;

  // Writes `frames` stereo frames of the mix into `out` (overwritten) and moves the voices on.
  // The device callback calls it; so can tests.
  void Mix(float* out, int frames);
  // Moves the voices on by `frames` without producing sound (the silent device's clock).
  void Advance(int frames);

  // The samples of `clip`, decoded from its WAV file once and kept with the clip. With LengthOnly
  // (what the silent device plays) only the length is read, unless the samples are kept already.
  static std::shared_ptr<const AudioPcm> LoadPcm(const AudioClip& clip, WavPart part = WavPart::Samples);

  // Drops every voice (the engine's reset).
  void StopAll();

 private:
  struct Voice {
    int id = 0;
    std::shared_ptr<const AudioPcm> pcm;  // released on the main thread only
    double frame = 0;                     // play position in source frames
    float volume = 1.0f;
    float pitch = 1.0f;
    AudioGroup group = AudioGroup::Effects;
    bool loop = false;
    bool active = true;
  };

  AudioMixer();
  ~AudioMixer();
  void CloseDevice();
  Voice* Find(int id);
  const Voice* Find(int id) const;
  void Step(float* out, int frames);
  void Limit(float* out, int frames);
  static void Callback(void* self, uint8_t* stream, int len);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  int nextId_ = 1;
  float master_ = 1.0f;
  float limiterGain_ = 1.0f;  // the limiter's gain over the mix; 1 while nothing is too loud
  float groups_[kAudioGroupCount] = {1.0f, 1.0f};
  int listeners_ = 0;
  uint32_t device_ = 0;
  bool decided_ = false;
  bool silentLogged_ = false;
  bool suspended_ = false;
};

}  // namespace engine
