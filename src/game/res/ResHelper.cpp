/*
 * Creates effects and scene objects from resource paths, and plays sounds and music under the
 * player's saved settings. Init builds one persistent holder object that carries the music source
 * and parents the sound objects. A sound takes an object from the idle pool or makes one, plays,
 * and is put back by a delayed call after the clip's length. Switches and volumes live in the
 * preference store, and their setters for music and sound push the result to the mixer groups.
 * Delayed calls are tied to a target object, so killing that target's tweens cancels them.
 */
#include "game/res/ResHelper.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/data/GameDataManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Resources.h"
#include "platform/tween/Tweens.h"

namespace game {
namespace {

engine::Handle<engine::GameObject> g_audioHolder;
engine::Handle<engine::AudioSource> g_bgAudioSource;
std::vector<engine::Handle<engine::GameObject>> g_audioGObjPool;  // idle sound objects, a stack

ResHelper::SoundSwitchHandler& soundSwitchHandler() {
  static ResHelper::SoundSwitchHandler handler;
  return handler;
}

// Returns the first exact name match in child order; parent must not be null.
engine::GameObject* FindDirectChild(engine::GameObject* parent, std::string_view name) {
  engine::Transform* t = parent->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    engine::GameObject* child = t->GetChild(i)->gameObject();
    if (child->name() == name) return child;
  }
  return nullptr;
}

// Stored inverted: 0 (and a fresh install) means on.
bool ReadSwitch(std::string_view key) { return engine::PreferenceStore::Instance().GetInt(key, 0) == 0; }
void WriteSwitch(std::string_view key, bool on) {
  engine::PreferenceStore::Instance().SetInt(key, on ? 0 : 1);
}

// An out-of-range setting is corrected only in the result: a stored -5 is logged and read as 0,
// and stays -5 in the store until a setter overwrites it.
int ReadVolume(std::string_view key) {
  const int stored = engine::PreferenceStore::Instance().GetInt(key, ResHelper::kFullVolume);
  const int percent = std::clamp(stored, 0, ResHelper::kFullVolume);
  if (percent != stored)
    engine::Log::Error(fmt::format("setting {} = {} is outside 0..100; using {}", key, stored, percent));
  return percent;
}

// The mixer's music and effects groups follow the switches and the volumes.
void ApplyMixerVolumes() {
  engine::AudioMixer& mixer = engine::AudioMixer::Instance();
  // A switch that is off mutes its group without touching the saved percentage, so switching on
  // brings the old level back: 40 becomes 0.4 again.
  mixer.SetGroupVolume(engine::AudioGroup::Music,
                       ResHelper::MusicFlag() ? ResHelper::MusicVolume() / 100.0f : 0.0f);
  mixer.SetGroupVolume(engine::AudioGroup::Effects,
                       ResHelper::SoundFlag() ? ResHelper::SoundVolume() / 100.0f : 0.0f);
}

// Objects of a reset engine are gone; forget their handles.
void PrunePool() {
  std::erase_if(g_audioGObjPool, [](const engine::Handle<engine::GameObject>& h) { return !h; });
}

// Hands out the most recently returned object, or a new one when the pool is empty. A pooled
// object comes back inactive and with its previous settings, so the caller must activate it and
// set it up. Pruning first ensures that the handle at the back still has an object.
engine::GameObject* TakeSoundObject() {
  PrunePool();
  if (!g_audioGObjPool.empty()) {
    engine::GameObject* go = g_audioGObjPool.back().Get();
    g_audioGObjPool.pop_back();
    return go;
  }
  // The holder must exist before its transform is used as the parent.
  ResHelper::Init();
  auto* go = engine::GameObject::Create("audio", ResHelper::audioParentTransform());
  go->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
  return go;
}

// Receives null when the object was destroyed while its sound was playing. Above the pool's limit
// the object is destroyed instead of kept.
void ReturnToPool(engine::GameObject* go) {
  if (!go) return;
  PrunePool();
  if (static_cast<int>(g_audioGObjPool.size()) >= ResHelper::kMaxPooledSounds) {
    engine::Destroy(go);
    return;
  }
  // Being inactive also marks it as idle: StopAllSound passes over inactive children.
  go->SetActive(false);
  g_audioGObjPool.push_back(go);
}

// The effect is scheduled for destruction after destoryTime, so the returned pointer must not be
// kept beyond that. Null from a failed load passes straight through.
engine::GameObject* PlaceEffect(engine::GameObject* go, float destoryTime) {
  if (go) engine::Destroy(go, destoryTime);
  return go;
}

}  // namespace

void ResHelper::Init() {
  // Repeated calls are free while the holder lives. If it has been destroyed, everything is built
  // anew and the old pool, whose objects were created under it, is forgotten.
  if (g_audioHolder) return;
  g_audioGObjPool.clear();
  auto* holder = engine::GameObject::Create("_audioHolder");
  engine::DontDestroyOnLoad(holder);
  holder->AddComponent<engine::AudioListener>();
  auto* music = holder->AddComponent<engine::AudioSource>();
  music->SetLoop(true);
  music->SetGroup(engine::AudioGroup::Music);
  music->SetVolume(MusicVolume() / 100.0f);
  g_audioHolder = holder;
  g_bgAudioSource = music;
  ApplyMixerVolumes();
}

engine::GameObject* ResHelper::Instantiate(std::string_view path, engine::Transform* parent) {
  engine::GameObject* go = engine::Resources::Instantiate(path, parent);
  if (!go) engine::Log::Error(fmt::format("不能找到资源:{}", path));
  return go;
}

engine::GameObject* ResHelper::PlayEffect(std::string_view path, engine::Transform* parent,
                                          float destoryTime) {
  engine::GameObject* go = Instantiate(path, parent);
  // The effect takes the parent's world position and rotation; without a parent it keeps the pose
  // it was created with.
  if (go && parent) go->transform()->SetPositionAndRotation(parent->position(), parent->rotation());
  return PlaceEffect(go, destoryTime);
}

engine::GameObject* ResHelper::PlayEffect(std::string_view path, engine::Transform* parent,
                                          const engine::Vector3& pos, float destoryTime) {
  engine::GameObject* go = Instantiate(path, parent);
  // A world position, set after parenting, so it is not read as an offset from the parent.
  if (go) go->transform()->SetPosition(pos);
  return PlaceEffect(go, destoryTime);
}

engine::GameObject* ResHelper::PlayEffect(std::string_view path, const engine::Vector3& pos,
                                          const engine::Quaternion& qua, float destoryTime) {
  engine::GameObject* go = Instantiate(path, nullptr);
  if (go) go->transform()->SetPositionAndRotation(pos, qua);
  return PlaceEffect(go, destoryTime);
}

engine::GameObject* ResHelper::PlayEffect(std::string_view path, const engine::Vector3& pos,
                                          float destoryTime) {
  // An empty path means no effect wanted and is passed over without a log line.
  if (path.empty()) return nullptr;
  engine::GameObject* go = engine::Resources::Instantiate(path, nullptr);
  if (!go) {
    engine::Log::Error(fmt::format("不能发现特效:{}", path));
    return nullptr;
  }
  go->transform()->SetPosition(pos);
  return PlaceEffect(go, destoryTime);
}

engine::GameObject* ResHelper::AddChild(engine::GameObject* child, engine::GameObject* parent,
                                        const engine::Vector3& localPos,
                                        const engine::Quaternion& localRotation,
                                        const engine::Vector3& localScale) {
  if (!child) return nullptr;
  engine::Transform* t = child->transform();
  // With false the world pose is not preserved. The local values below are relative to the new
  // parent, so they have to be set after this; a null parent puts the child at the scene root.
  t->SetParent(parent ? parent->transform() : nullptr, false);
  t->SetLocalPosition(localPos);
  t->SetLocalRotation(localRotation);
  t->SetLocalScale(localScale);
  return child;
}

engine::GameObject* ResHelper::AddChild(engine::GameObject* child, engine::GameObject* parent) {
  return AddChild(child, parent, engine::Vector3::zero, engine::Quaternion::identity, engine::Vector3::one);
}

engine::GameObject* ResHelper::FindGameObjectByName(engine::GameObject* parent, std::string_view name) {
  return parent ? FindDirectChild(parent, name) : nullptr;
}

// Direct children are checked first, then each child's whole subtree in order. A deep match under
// the first child therefore wins over a grandchild under the second. The parent's own name is not
// compared.
engine::GameObject* ResHelper::FindGameObjectByNameInAllChildren(engine::GameObject* parent,
                                                                 std::string_view name) {
  if (!parent) return nullptr;
  if (auto* direct = FindDirectChild(parent, name)) return direct;
  engine::Transform* t = parent->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    if (auto* found = FindGameObjectByNameInAllChildren(t->GetChild(i)->gameObject(), name)) return found;
  }
  return nullptr;
}

bool ResHelper::MusicFlag() { return ReadSwitch("MusicFlag"); }

void ResHelper::SetMusicFlag(bool on) {
  WriteSwitch("MusicFlag", on);
  ApplyMixerVolumes();
  // Null before Init has run: then only the setting and the mixer change.
  engine::AudioSource* music = bgAudioSource();
  if (!music) return;
  if (on) {
    // Starts the clip that PlayBGM may have left on the source while music was off; music already
    // playing is not restarted.
    if (!music->isPlaying()) music->Play();
  } else {
    music->Stop();
  }
}

bool ResHelper::SoundFlag() { return ReadSwitch("SoundFlag"); }

void ResHelper::SetSoundFlag(bool on) {
  WriteSwitch("SoundFlag", on);
  ApplyMixerVolumes();
  // Called after the setting and the mixer are updated, so a handler that reads SoundFlag sees the
  // new value. It also runs when the value did not change.
  if (SoundSwitchHandler& handler = soundSwitchHandler()) handler(on);
}

// There is one handler at a time: a new one replaces the old, and an empty one turns the
// notification off.
void ResHelper::SetSoundSwitchHandler(SoundSwitchHandler handler) {
  soundSwitchHandler() = std::move(handler);
}

bool ResHelper::VibrationFlag() { return ReadSwitch("VibrationFlag"); }
void ResHelper::SetVibrationFlag(bool on) { WriteSwitch("VibrationFlag", on); }

int ResHelper::MusicVolume() { return ReadVolume("MusicVolume"); }
// The percentage is clamped before saving, so ReadVolume finds it in range. While music is off it
// is saved but the group stays at 0.
void ResHelper::SetMusicVolume(int percent) {
  engine::PreferenceStore::Instance().SetInt("MusicVolume", std::clamp(percent, 0, kFullVolume));
  ApplyMixerVolumes();
}
int ResHelper::SoundVolume() { return ReadVolume("SoundVolume"); }
void ResHelper::SetSoundVolume(int percent) {
  engine::PreferenceStore::Instance().SetInt("SoundVolume", std::clamp(percent, 0, kFullVolume));
  ApplyMixerVolumes();
}

engine::AudioSource* ResHelper::PlaySound(std::string_view path, float volume, bool loop) {
  // Checked before loading, so no clip is loaded for a sound that would not play.
  if (!SoundFlag()) return nullptr;
  return PlaySound(engine::Resources::LoadAudioClip(path), volume, loop);
}

// The returned source belongs to a pooled object. Once the clip's length has passed it may be
// playing some other sound, so callers should not hold on to it.
engine::AudioSource* ResHelper::PlaySound(const engine::AudioClipRef& clip, float volume, bool loop) {
  if (!clip || !SoundFlag()) return nullptr;
  engine::GameObject* go = TakeSoundObject();
  go->SetActive(true);
  auto* source = go->GetComponent<engine::AudioSource>();
  if (!source) source = go->AddComponent<engine::AudioSource>();
  source->SetClip(clip);
  source->SetEnabled(true);
  source->SetLoop(loop);
  source->Play();
  source->SetVolume(volume);
  // A looping sound is cut after one length too: the pool only knows one lifetime per play.
  engine::Tweens::Kill(go);
  // A handle and not a pointer, because StopAllSound may destroy the object before the call fires.
  engine::Handle<engine::GameObject> handle(go);
  engine::Tweens::DelayedCall(go, clip->length(), [handle] { ReturnToPool(handle.Get()); });
  return source;
}

void ResHelper::PlaySound(int id) {
  if (!SoundFlag()) return;
  const SoundBean* row = GameDataManager::Instance().SoundContainer.GetBean(id);
  if (!row) return;
  if (row->delay() > kImmediateDelay) {
    // The delayed call needs the holder as its target, which is also how StopAllSound cancels
    // sounds that have not started yet. The row's values are copied into the call, and the sound
    // switch is checked again when it fires.
    Init();
    engine::Tweens::DelayedCall(audioHolder(), row->delay(),
                                [path = row->clipPath(), volume = row->volume(), loop = row->IsLoop()] {
                                  PlaySound(path, volume, loop);
                                });
  } else {
    PlaySound(row->clipPath(), row->volume(), row->IsLoop());
  }
}

// A missing table row gives null silently, while a row whose clip cannot be loaded is logged. The
// sound switch plays no part.
engine::AudioClipRef ResHelper::GetSoundClip(int cfgId) {
  const SoundBean* row = GameDataManager::Instance().SoundContainer.GetBean(cfgId);
  if (!row) return nullptr;
  auto clip = engine::Resources::LoadAudioClip(row->clipPath());
  if (!clip) engine::Log::Error(fmt::format("不能找到资源:{}", row->clipPath()));
  return clip;
}

// Prepares a sound object without starting it, whatever the sound switch says. The source has no
// clip when loading failed, and this class schedules no return to the pool, so the caller decides
// when to play and destroy it.
engine::GameObject* ResHelper::GetSoundNewGameObject(int cfgId) {
  const SoundBean* row = GameDataManager::Instance().SoundContainer.GetBean(cfgId);
  if (!row) return nullptr;
  engine::GameObject* go = TakeSoundObject();
  engine::Tweens::Kill(go);  // it belongs to the caller now, no return to the pool
  go->SetActive(true);
  auto* source = go->GetComponent<engine::AudioSource>();
  if (!source) source = go->AddComponent<engine::AudioSource>();
  source->SetClip(GetSoundClip(cfgId));
  source->SetEnabled(true);
  source->SetVolume(row->volume());
  source->SetLoop(row->IsLoop());
  source->Stop();
  return go;
}

// Cancels delayed sounds first, so that none starts afterwards, then destroys the active sound
// objects under the holder. Idle pooled objects are inactive and survive. Music goes on, since its
// source sits on the holder itself and not on a child.
void ResHelper::StopAllSound() {
  engine::GameObject* holder = audioHolder();
  if (!holder) return;
  engine::Tweens::Kill(holder);
  engine::Transform* t = holder->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    engine::GameObject* child = t->GetChild(i)->gameObject();
    if (child->activeSelf() && child->GetComponent<engine::AudioSource>()) engine::Destroy(child);
  }
}

// Destroys only idle objects; sounds still playing are not in the pool and return to it when they
// end.
void ResHelper::ClearAllAudio() {
  for (auto& h : g_audioGObjPool) {
    if (h) engine::Destroy(h.Get());
  }
  g_audioGObjPool.clear();
}

void ResHelper::SetAudioVolume(float volume) {
  PrunePool();
  for (auto& h : g_audioGObjPool) {
    if (auto* source = h->GetComponent<engine::AudioSource>()) source->SetVolume(volume);
  }
}

int ResHelper::pooledSoundCount() {
  PrunePool();
  return static_cast<int>(g_audioGObjPool.size());
}

void ResHelper::PlayBGM(std::string_view path, float volume) {
  Init();
  engine::AudioSource* music = bgAudioSource();
  // Drops a delayed start from PlayBGM(int), so it cannot replace the music requested now.
  engine::Tweens::Kill(music);
  engine::AudioClipRef clip = engine::Resources::LoadAudioClip(path);
  // When the clip cannot be loaded, the current music keeps playing.
  if (!clip) return;
  // Set even while music is off, so that SetMusicFlag(true) has this clip to start.
  music->SetClip(clip);
  if (!MusicFlag()) {
    music->Stop();
    return;
  }
  music->SetVolume(volume);
  music->Play();
}

void ResHelper::PlayBGM(int id) {
  const SoundBean* row = GameDataManager::Instance().SoundContainer.GetBean(id);
  if (!row) return;
  if (row->delay() > kImmediateDelay) {
    // Makes sure the music source exists to serve as the delayed call's target. Until the delay is
    // over, the current music continues.
    Init();
    engine::Tweens::DelayedCall(bgAudioSource(), row->delay(),
                                [path = row->clipPath(), volume = row->volume()] { PlayBGM(path, volume); });
  } else {
    PlayBGM(row->clipPath(), row->volume());
  }
}

void ResHelper::StopBGM() {
  if (auto* music = bgAudioSource()) music->Stop();
}

// Affects the source only: the saved MusicVolume stays as it is, and the next PlayBGM that starts
// music sets its own volume.
void ResHelper::SetBGMVolume(float volume) {
  if (auto* music = bgAudioSource()) music->SetVolume(volume);
}

void ResHelper::Haptic(engine::HapticImpulse type) {
  if (VibrationFlag()) engine::Haptics::Play(type);
}

// Null until Init has run and again once the holder is destroyed, so callers have to check the
// result or call Init first.
engine::GameObject* ResHelper::audioHolder() { return g_audioHolder.Get(); }
engine::Transform* ResHelper::audioParentTransform() {
  engine::GameObject* holder = audioHolder();
  return holder ? holder->transform() : nullptr;
}
engine::AudioSource* ResHelper::bgAudioSource() { return g_bgAudioSource.Get(); }

}  // namespace game
