#pragma once
// Creates scene objects from resource templates and reaches the sound clips of the sound table.
// The holder object of the game's audio (listener and music source) is made once by Init.
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/core/Handle.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ResHelper {
 public:
  // Creates "_audioHolder" (audio listener, looping music source at "MusicVolume" / 100), kept across
  // scene loads. A second call does nothing while the holder lives.
  static void Init();

  // A copy of the template at `path` (under `parent` when given); null with "不能找到资源:" + path
  // when there is no such template.
  static engine::GameObject* Instantiate(std::string_view path, engine::Transform* parent = nullptr);

  // Re-parents `child` under `parent` with the given local placement; returns `child`.
  static engine::GameObject* AddChild(engine::GameObject* child, engine::GameObject* parent);

  // First direct child of `parent` named `name`, or null (also for a null parent).
  static engine::GameObject* FindGameObjectByName(engine::GameObject* parent, std::string_view name);
  // The direct children first, then each child's subtree in child order, depth first.
  static engine::GameObject* FindGameObjectByNameInAllChildren(engine::GameObject* parent,
                                                               std::string_view name);

  // The clip of sound-table row `cfgId`, loaded by its clip path; null when the row or clip is missing.
  static engine::AudioClipRef GetSoundClip(int cfgId);

  static engine::GameObject* audioHolder();
  static engine::AudioSource* bgAudioSource();
};

}  // namespace game
