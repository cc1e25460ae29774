#include "game/res/ResHelper.h"

#include "game/data/GameDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Resources.h"

namespace game {
namespace {

engine::Handle<engine::GameObject> g_audioHolder;
engine::Handle<engine::AudioSource> g_bgAudioSource;

engine::GameObject* FindDirectChild(engine::GameObject* parent, std::string_view name) {
  engine::Transform* t = parent->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    engine::GameObject* child = t->GetChild(i)->gameObject();
    if (child->name() == name) return child;
  }
  return nullptr;
}

}  // namespace

void ResHelper::Init() {
  if (g_audioHolder) return;
  auto* holder = engine::GameObject::Create("_audioHolder");
  engine::DontDestroyOnLoad(holder);
  holder->AddComponent<engine::AudioListener>();
  auto* music = holder->AddComponent<engine::AudioSource>();
  music->SetLoop(true);
  music->SetVolume(engine::PreferenceStore::Instance().GetInt("MusicVolume", 100) / 100.0f);
  g_audioHolder = holder;
  g_bgAudioSource = music;
}

engine::GameObject* ResHelper::Instantiate(std::string_view path, engine::Transform* parent) {
  engine::GameObject* go = engine::Resources::Instantiate(path, parent);
  if (!go) engine::Log::Error(fmt::format("不能找到资源:{}", path));
  return go;
}

engine::GameObject* ResHelper::AddChild(engine::GameObject* child, engine::GameObject* parent) {
  if (!child) return nullptr;
  engine::Transform* t = child->transform();
  t->SetParent(parent ? parent->transform() : nullptr, false);
  t->SetLocalPosition(engine::Vector3::zero);
  t->SetLocalRotation(engine::Quaternion::identity);
  t->SetLocalScale(engine::Vector3::one);
  return child;
}

engine::GameObject* ResHelper::FindGameObjectByName(engine::GameObject* parent, std::string_view name) {
  return parent ? FindDirectChild(parent, name) : nullptr;
}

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

engine::AudioClipRef ResHelper::GetSoundClip(int cfgId) {
  const SoundBean* row = GameDataManager::Instance().SoundContainer.GetBean(cfgId);
  if (!row) return nullptr;
  auto clip = engine::Resources::LoadAudioClip(row->clipPath());
  if (!clip) engine::Log::Error(fmt::format("不能找到资源:{}", row->clipPath()));
  return clip;
}

engine::GameObject* ResHelper::audioHolder() { return g_audioHolder.Get(); }
engine::AudioSource* ResHelper::bgAudioSource() { return g_bgAudioSource.Get(); }

}  // namespace game
