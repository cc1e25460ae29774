#pragma once
// Creates scene objects from resource templates, spawns effects that die after a while, plays sound
// effects on pooled objects and the background music, and vibrates. The holder object of the game's
// audio (listener, music source, sound objects) is made once by Init. The music, sound and vibration
// switches are read from the preference store on every use.
#include <functional>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Haptics.h"
#include "platform/core/Handle.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ResHelper {
 public:
  // Idle sound objects kept for reuse; one more returning is destroyed.
  static constexpr int kMaxPooledSounds = 100;
  static constexpr int kButtonClickSoundId = 1008;
  // Kept for callers that want a quiet sound level; nothing here reads it.
  static constexpr float mVolumeSmall = 0.2f;
  // Sound and music rows whose delay is at most this start at once.
  static constexpr float kImmediateDelay = 0.01f;

  // Creates "_audioHolder" (audio listener, looping music source at "MusicVolume" / 100), kept across
  // scene loads. A second call does nothing while the holder lives.
  static void Init();

  // A copy of the template at `path` (under `parent` when given); null with "不能找到资源:" + path
  // when there is no such template.
  static engine::GameObject* Instantiate(std::string_view path, engine::Transform* parent = nullptr);

  // Effects: a copy of the template destroyed after `destoryTime` seconds; null when missing.
  // At the parent's world position and rotation, under it.
  static engine::GameObject* PlayEffect(std::string_view path, engine::Transform* parent, float destoryTime);
  // Under `parent` at world position `pos`.
  static engine::GameObject* PlayEffect(std::string_view path, engine::Transform* parent,
                                        const engine::Vector3& pos, float destoryTime);
  // At world position `pos` with rotation `qua`.
  static engine::GameObject* PlayEffect(std::string_view path, const engine::Vector3& pos,
                                        const engine::Quaternion& qua, float destoryTime);
  // At `pos`; an empty path is null without a log line, a missing one logs "不能发现特效:" + path.
  static engine::GameObject* PlayEffect(std::string_view path, const engine::Vector3& pos, float destoryTime);

  // Re-parents `child` under `parent` with the given local placement; returns `child`.
  static engine::GameObject* AddChild(engine::GameObject* child, engine::GameObject* parent,
                                      const engine::Vector3& localPos,
                                      const engine::Quaternion& localRotation,
                                      const engine::Vector3& localScale);
  // The same at position zero, no rotation, scale one.
  static engine::GameObject* AddChild(engine::GameObject* child, engine::GameObject* parent);

  // First direct child of `parent` named `name`, or null (also for a null parent).
  static engine::GameObject* FindGameObjectByName(engine::GameObject* parent, std::string_view name);
  // The direct children first, then each child's subtree in child order, depth first.
  static engine::GameObject* FindGameObjectByNameInAllChildren(engine::GameObject* parent,
                                                               std::string_view name);

  // Switches, stored inverted ("MusicFlag" 0 means on). Music off stops the music, on resumes it;
  // a change of the sound switch is passed to the handler (the window manager's button click).
  static bool MusicFlag();
  static void SetMusicFlag(bool on);
  static bool SoundFlag();
  static void SetSoundFlag(bool on);
  using SoundSwitchHandler = std::function<void(bool on)>;
  static void SetSoundSwitchHandler(SoundSwitchHandler handler);
  static bool VibrationFlag();
  static void SetVibrationFlag(bool on);

  // The player's volumes in percent (0..100, default 100): "MusicVolume" over the music, "SoundVolume"
  // over every other sound. A switch that is off silences its group whatever the volume. A stored
  // value outside 0..100 is logged and clamped.
  static constexpr int kFullVolume = 100;
  static int MusicVolume();
  static void SetMusicVolume(int percent);
  static int SoundVolume();
  static void SetSoundVolume(int percent);

  // Plays the clip at `path` on a pooled "audio" object that returns to the pool after one clip
  // length (looping too). Returns the playing source, or null when sound is off or there is no clip.
  static engine::AudioSource* PlaySound(std::string_view path, float volume, bool loop);
  // The same for a clip already loaded (the UI button click).
  static engine::AudioSource* PlaySound(const engine::AudioClipRef& clip, float volume, bool loop);
  // Plays a sound-table row; rows with a delay above 0.01 s start that much later unless
  // StopAllSound comes first. Unknown ids do nothing.
  static void PlaySound(int id);
  // The clip of sound-table row `cfgId`, loaded by its clip path; null when the row or clip is missing.
  static engine::AudioClipRef GetSoundClip(int cfgId);
  // A pooled sound object set up with the row's clip, volume and loop, active and stopped, for the
  // caller to play and keep; null for an unknown row.
  static engine::GameObject* GetSoundNewGameObject(int cfgId);
  // Cancels delayed sounds and destroys every playing sound object.
  static void StopAllSound();
  // Destroys the idle sound objects.
  static void ClearAllAudio();
  // Volume of every idle sound object.
  static void SetAudioVolume(float volume);
  static int pooledSoundCount();

  // Background music: the clip at `path` becomes the music; it plays at `volume` unless music is off.
  static void PlayBGM(std::string_view path, float volume);
  // A sound-table row as music, delayed like PlaySound(id).
  static void PlayBGM(int id);
  static void StopBGM();
  static void SetBGMVolume(float volume);

  // Vibrates with `type` when vibration is on.
  static void Haptic(engine::HapticImpulse type);

  static engine::GameObject* audioHolder();
  static engine::Transform* audioParentTransform();
  static engine::AudioSource* bgAudioSource();
};

}  // namespace game
