/*
 * Turns started clips into a stereo stream and keeps their play positions moving with or without a
 * device. StartVoice opens the device on first use, loads the clip and adds a voice; the device
 * thread then enters through Callback and Mix, which sums the voices in Step and passes the sum
 * through Limit. With no device open, a frame callback drives the same Step through Advance.
 * mutex_ guards the voices, volumes, limiter gain and suspended flag; device_ and decided_ are
 * used outside it.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/Files.h"
#include "platform/res/Resources.h"

namespace engine {

AudioMixer& AudioMixer::Instance() {
  static AudioMixer* mixer = new AudioMixer();  // never destroyed: the device thread may outlive main
  return *mixer;
}

AudioMixer::AudioMixer() {
  voices_.reserve(128);
  Engine::AddFrameCallback(FramePhase::Scheduler, 0, [this](float dt) {
    if (!isSilent() || isSuspended() || dt <= 0.0f) return;
    // Rounds to the nearest frame: a dt of 0.016 s is 705.6 frames and moves the voices on by 706.
    Advance(static_cast<int>(dt * kSampleRate + 0.5f));
  });
  Engine::AddResetListener([this] {
    // StopAll and SetSuspended take mutex_ themselves and it is not recursive, so both must run
    // before the lock below.
    StopAll();
    SetSuspended(false);  // the reset application is focused again
    std::lock_guard lock(mutex_);
    master_ = 1.0f;
    limiterGain_ = 1.0f;
    for (float& g : groups_) g = 1.0f;
  });
}

AudioMixer::~AudioMixer() { CloseDevice(); }

void AudioMixer::UseSilentDevice() {
  AudioMixer& m = Instance();
  m.CloseDevice();
  // Counts as a choice made, so a later EnsureDevice from StartVoice does not open a real device.
  m.decided_ = true;
  if (!m.silentLogged_) {
    m.silentLogged_ = true;
    Log::Info("audio: silent device (no audio output)");
  }
}

void AudioMixer::UseSystemDevice() {
  AudioMixer& m = Instance();
  m.CloseDevice();
  m.decided_ = false;
  m.silentLogged_ = false;
  m.EnsureDevice();
}

void AudioMixer::EnsureDevice() {
  if (decided_) return;
  // Set before the attempt, so a failed opening is not retried at every StartVoice.
  decided_ = true;
  const bool driverAsked = std::getenv("SDL_AUDIODRIVER") != nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device needs
    if (device_ != 0) {
      // SDL opens a device paused; this starts it, unless the mixer was suspended before the first
      // sound.
      SDL_PauseAudioDevice(device_, isSuspended() ? 1 : 0);
      Log::Infof("audio: device opened ({} Hz, {} channels)", have.freq, int(have.channels));
      return;
    }
  }
  silentLogged_ = true;
  Log::Infof("audio: no device opened{} ({}); using the silent device",
             driverAsked ? " with SDL_AUDIODRIVER" : "", SDL_GetError());
}

// Must not be called with mutex_ held: closing waits for the callback, and the callback waits for
// mutex_ in Mix.
void AudioMixer::CloseDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to return
  device_ = 0;
}

bool AudioMixer::HandleDeviceEvent(const SDL_Event& event) {
  if (event.type != SDL_AUDIODEVICEADDED && event.type != SDL_AUDIODEVICEREMOVED) return false;
  if (event.type == SDL_AUDIODEVICEREMOVED && !event.adevice.iscapture && device_ != 0 &&
      event.adevice.which == device_) {
    // From here isSilent() is true, so the frame callback moves the existing voices on from where
    // the device left them.
    CloseDevice();
    silentLogged_ = true;
    Log::Info("audio: the output device went away; using the silent device");
  }
  return true;
}

void AudioMixer::SetSuspended(bool suspended) {
  {
    std::lock_guard lock(mutex_);
    if (suspended_ == suspended) return;
    suspended_ = suspended;
  }
  // Outside the lock on purpose: SDL's pause waits for a running callback, which may itself be
  // waiting for mutex_.
  if (device_ != 0) SDL_PauseAudioDevice(device_, suspended ? 1 : 0);
}

bool AudioMixer::isSuspended() const {
  std::lock_guard lock(mutex_);
  return suspended_;
}

// The caller holds mutex_ and keeps it while using the result, since adding or erasing a voice can
// move the others in the vector.
AudioMixer::Voice* AudioMixer::Find(int id) {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}
const AudioMixer::Voice* AudioMixer::Find(int id) const {
  for (const auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

// Returns null when the file is missing or cannot be decoded. A WAV without frames gives a
// non-null result with frames() == 0, which is kept and not read again.
std::shared_ptr<const AudioPcm> AudioMixer::LoadPcm(const AudioClip& clip, WavPart part) {
  const std::shared_ptr<const AudioPcm>& kept = clip.pcm();
  // A length read without samples is read again in full when the samples are wanted; a file that
  // did not load is tried once.
  const bool enough = kept && (part == WavPart::LengthOnly || kept->hasSamples() || kept->frames() == 0);
  if (enough || (!kept && clip.pcmTried())) return kept;
  clip.SetPcmTried();
  auto file = files::ResolveBelow(Resources::ContentRoot(), clip.path() + ".wav");
  if (!file) return nullptr;
  auto bytes = files::ReadAll(*file);
  if (!bytes) return nullptr;
  auto pcm = DecodeWav(*bytes, kSampleRate, part);
  if (!pcm) {
    Log::Errorf("audio clip {} has samples the mixer cannot read (8- or 16-bit PCM only)", clip.path());
    return nullptr;
  }
  clip.SetPcm(pcm);
  return pcm;
}

int AudioMixer::StartVoice(const AudioClip& clip, float volume, bool loop, AudioGroup group, float pitch) {
  EnsureDevice();
  // Needs the device decision above, because only an open device calls for samples. It also runs
  // before the lock, so reading and decoding a file never holds up the callback.
  auto pcm = LoadPcm(clip, isSilent() ? WavPart::LengthOnly : WavPart::Samples);
  if (!pcm || pcm->frames() == 0) return 0;
  std::lock_guard lock(mutex_);
  // Finished voices are dropped here, on the main thread, so the callback never frees samples.
  std::erase_if(voices_, [](const Voice& v) { return !v.active; });
  // Age is judged by play position: 0.08 s * 44100 = 3528 source frames. A voice that is still
  // below that and not looping makes the new request return 0.
  const double young = double(kRetriggerSeconds) * kSampleRate;
  for (const Voice& v : voices_)
    if (v.pcm == pcm && v.group == group && !v.loop && v.frame < young) return 0;
  Voice v;
  v.id = nextId_++;
  if (nextId_ <= 0) nextId_ = 1;
  v.pcm = std::move(pcm);
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  v.group = group;
  v.loop = loop;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void AudioMixer::StopVoice(int id) {
  if (id == 0) return;
  std::shared_ptr<const AudioPcm> release;  // freed after the lock is let go
  std::lock_guard lock(mutex_);
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  if (it == voices_.end()) return;
  release = std::move(it->pcm);
  voices_.erase(it);
}

void AudioMixer::SetVoiceVolume(int id, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetVoiceLoop(int id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->loop = loop;
}

void AudioMixer::SetVoicePitch(int id, float pitch) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

// Step only clears `active` when a voice ends; the entry stays in the list until the next
// StartVoice sweeps it, so both the entry and its flag are checked.
bool AudioMixer::IsVoicePlaying(int id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v && v->active;
}

int AudioMixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = std::clamp(volume, 0.0f, 1.0f);
}
float AudioMixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

void AudioMixer::SetGroupVolume(AudioGroup group, float volume) {
  std::lock_guard lock(mutex_);
  groups_[static_cast<int>(group)] = std::clamp(volume, 0.0f, 1.0f);
}
float AudioMixer::groupVolume(AudioGroup group) const {
  std::lock_guard lock(mutex_);
  return groups_[static_cast<int>(group)];
}

void AudioMixer::AddListener() {
  std::lock_guard lock(mutex_);
  ++listeners_;
}
void AudioMixer::RemoveListener() {
  std::lock_guard lock(mutex_);
  // Stops at 0, so an unmatched removal cannot cancel out a later AddListener.
  if (listeners_ > 0) --listeners_;
}
int AudioMixer::listenerCount() const {
  std::lock_guard lock(mutex_);
  return listeners_;
}

// Adds the voices into `out`, which the caller has zeroed, or only moves their positions when
// `out` is null. The caller holds mutex_.
void AudioMixer::Step(float* out, int frames) {
  // Without a listener the gain is 0 but the loop still runs, so voices keep their time and end as
  // usual.
  const float gain = listeners_ > 0 ? master_ : 0.0f;
  for (Voice& v : voices_) {
    if (!v.active) continue;
    const float* src = v.pcm->samples.data();
    const size_t total = v.pcm->frames();
    const double end = static_cast<double>(total);
    const float g = v.volume * groups_[static_cast<int>(v.group)] * gain;
    const double step = v.pitch;
    if (!out || !v.pcm->hasSamples()) {
      // The silent device only keeps time (as does a voice it started, should a device open later).
      v.frame += step * frames;
      // A loop keeps its overshoot: with 1000 frames, position 2300 becomes 300. `end` is never 0
      // here because StartVoice refuses clips without frames.
      if (v.frame >= end) {
        if (v.loop)
          v.frame = std::fmod(v.frame, end);
        else
          v.active = false;
      }
      continue;
    }
    for (int i = 0; i < frames; ++i) {
      if (v.frame >= end) {
        if (!v.loop) {
          v.active = false;
          break;
        }
        v.frame = std::fmod(v.frame, end);
      }
      // Between two source frames when the pitch is not 1; the frame after the last is the first
      // again for a loop and the last itself otherwise.
      const size_t a = static_cast<size_t>(v.frame);
      const size_t b = a + 1 < total ? a + 1 : (v.loop ? 0 : a);
      // The fraction weighs the two neighbours: position 10.25 takes three quarters of frame 10
      // and one quarter of frame 11.
      const float t = static_cast<float>(v.frame - static_cast<double>(a));
      out[i * kChannels] += (src[a * kChannels] + (src[b * kChannels] - src[a * kChannels]) * t) * g;
      out[i * kChannels + 1] +=
          (src[a * kChannels + 1] + (src[b * kChannels + 1] - src[a * kChannels + 1]) * t) * g;
      v.frame += step;
    }
    // Ends a voice whose last frame fell exactly at the end of this buffer now, rather than at the
    // next call.
    if (v.active && !v.loop && v.frame >= end) v.active = false;
  }
}

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::memset(out, 0, sizeof(float) * size_t(frames) * kChannels);
  // Held through Limit as well, because the reset listener writes limiterGain_ under the same
  // lock.
  std::lock_guard lock(mutex_);
  Step(out, frames);
  Limit(out, frames);
}

// Lets the gain drift back towards 1 on each frame, then cuts it at once if the louder channel
// would pass the ceiling. Both channels share one gain, which keeps the stereo balance.
void AudioMixer::Limit(float* out, int frames) {
  // The share of the remaining gap to 1 closed per frame. Over 0.15 s (6615 frames) about 63% of
  // it closes, so a gain of 0.5 returns to roughly 0.82.
  static const float release = 1.0f - std::exp(-1.0f / (kLimiterRelease * kSampleRate));
  for (int i = 0; i < frames; ++i) {
    float& left = out[i * kChannels];
    float& right = out[i * kChannels + 1];
    limiterGain_ += (1.0f - limiterGain_) * release;
    const float peak = std::max(std::abs(left), std::abs(right)) * limiterGain_;
    // With the gain at 1 and a peak of 1.9, the gain becomes 0.95 / 1.9 = 0.5 and this very frame
    // comes out at 0.95.
    if (peak > kLimiterCeiling) limiterGain_ *= kLimiterCeiling / peak;
    left = std::clamp(left * limiterGain_, -1.0f, 1.0f);
    right = std::clamp(right * limiterGain_, -1.0f, 1.0f);
  }
}

void AudioMixer::Advance(int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  Step(nullptr, frames);
}

void AudioMixer::StopAll() {
  // Declared before the lock, so it is destroyed after the unlock and the samples are freed
  // without blocking the callback.
  std::vector<Voice> release;
  std::lock_guard lock(mutex_);
  release.swap(voices_);
  // The swap left an empty vector without capacity.
  voices_.reserve(128);
}

void AudioMixer::Callback(void* self, uint8_t* stream, int len) {
  auto* mixer = static_cast<AudioMixer*>(self);
  // SDL gives the length in bytes; a stereo float frame takes 8, so 8192 bytes are 1024 frames.
  mixer->Mix(reinterpret_cast<float*>(stream), len / int(sizeof(float) * kChannels));
}

}  // namespace engine
