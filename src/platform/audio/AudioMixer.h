#pragma once
// Mixes the playing audio sources into the output device. Every playing AudioSource is a voice:
// its clip's samples, a play position, loop and volume. The device is an SDL audio device opened on
// first use; without one (headless, or none opens) a silent device takes its place, which mixes
// nothing but still moves the voices on with game time, so they end when they would have been heard
// to end. The SDL callback runs on its own thread; the voice list is shared under one lock and the
// callback never allocates.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioPcm.h"

namespace engine {

class AudioMixer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = AudioPcm::kChannels;

  static AudioMixer& Instance();
  // The silent device from now on (closes an open device). For --headless and tests.
  static void UseSilentDevice();

  // Opens the device unless one was chosen already. Voices call it; the app may call it at start-up.
  void EnsureDevice();
  bool isSilent() const { return device_ == 0; }

  // A new voice of `clip` from its start, or 0 when the clip has no samples (missing or unreadable
  // file: nothing is heard, the source still keeps its time).
  int StartVoice(const AudioClip& clip, float volume, bool loop);
  void StopVoice(int id);
  void SetVoiceVolume(int id, float volume);
  void SetVoiceLoop(int id, bool loop);
  // False once the voice has played to its end (not looping) or was stopped.
  bool IsVoicePlaying(int id) const;
  int voiceCount() const;

  // The listener's volume over everything, 0..1.
  void SetMasterVolume(float volume);
  float masterVolume() const;
  // Enabled audio listeners; with none, the mix is silent.
  void AddListener();
  void RemoveListener();
  int listenerCount() const;

  // Writes `frames` stereo frames of the mix into `out` (overwritten) and moves the voices on.
  // The device callback calls it; so can tests.
  void Mix(float* out, int frames);
  // Moves the voices on by `frames` without producing sound (the silent device's clock).
  void Advance(int frames);

  // The samples of `clip`, decoded from its WAV file once and kept with the clip.
  static std::shared_ptr<const AudioPcm> LoadPcm(const AudioClip& clip);

  // Drops every voice (the engine's reset).
  void StopAll();

 private:
  struct Voice {
    int id = 0;
    std::shared_ptr<const AudioPcm> pcm;  // released on the main thread only
    size_t frame = 0;
    float volume = 1.0f;
    bool loop = false;
    bool active = true;
  };

  AudioMixer();
  ~AudioMixer();
  void CloseDevice();
  Voice* Find(int id);
  const Voice* Find(int id) const;
  void Step(float* out, int frames);
  static void Callback(void* self, uint8_t* stream, int len);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  int nextId_ = 1;
  float master_ = 1.0f;
  int listeners_ = 0;
  uint32_t device_ = 0;
  bool decided_ = false;
  bool silentLogged_ = false;
};

}  // namespace engine
