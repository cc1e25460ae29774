#include "game/level/props/MapPropsEnd.h"

#include "game/level/LevelRuntime.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/res/MeshRenderer.h"
#include "platform/res/Resources.h"
#include "platform/tween/Tweens.h"

namespace game {

void MapPropsEnd::Awake() {
  if (LevelRuntime::Instance) {
    // The prop may be gone before the level completes; the handle makes a late call harmless.
    LevelRuntime::Instance->onLevelCompleted.Add([self = engine::Handle<MapPropsEnd>(this)] {
      if (MapPropsEnd* end = self.Get()) end->OnGameEnd();
    });
  }
  if (engine::MeshRenderer* banner = changeLangMeshRender.Get()) {
    const bool chinese = UIManager::Singleton().curLanguage == "chinese";
    // A material that cannot be loaded is logged by the store and leaves the banner as it was.
    banner->SetSharedMaterial(engine::Resources::LoadMaterial(chinese ? chineseMat : englishMat));
  }
}

void MapPropsEnd::OnGameEnd() {
  if (triggerDelays.size() < triggerEffects.size())
    engine::Log::Errorf("MapPropsEnd {}: {} effects but {} delays; the rest start at once", name(),
                        triggerEffects.size(), triggerDelays.size());
  for (size_t i = 0; i < triggerEffects.size(); ++i) {
    engine::GameObject* effect = triggerEffects[i].Get();
    if (effect == nullptr) continue;
    const float delay = i < triggerDelays.size() ? triggerDelays[i] : 0.0f;
    engine::Tweens::DelayedCall(effect, delay, [target = triggerEffects[i]] {
      if (engine::GameObject* g = target.Get()) g->SetActive(true);
    });
  }
}

}  // namespace game
