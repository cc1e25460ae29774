#include "game/services/AdSdkManager.h"

#include <algorithm>

#include "game/services/LocalAdSdk.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {
AdSdkBase* FindBinding() {
  for (engine::GameObject* root : engine::Scene::Active().GetRootGameObjects()) {
    if (root->isDestroyPending()) continue;
    if (AdSdkBase* binding = root->GetComponentInChildren<AdSdkBase>(true)) return binding;
  }
  return nullptr;
}
}  // namespace

AdSdkBase& AdSdkManager::Instance() {
  if (AdSdkBase* kept = instance_.Get()) return *kept;
  AdSdkBase* binding = FindBinding();
  if (!binding) {
    engine::GameObject* holder = engine::GameObject::Create("LocalAdSdk");
    engine::Object::DontDestroyOnLoad(holder);
    binding = holder->AddComponent<LocalAdSdk>();
  }
  instance_ = binding;
  engine::Tweens::Repeat(binding->gameObject(), kIconSyncInterval, -1, [] { SyncAdIcons(); });
  return *binding;
}

void AdSdkManager::AddHandle(const UIObjectRef& gobj) {
  if (adResUrl_.empty()) {
    loadingResUrl_ = UIManager::Singleton().GetItemUrl("Main", "AdLoading");
    adResUrl_ = UIManager::Singleton().GetItemUrl("Main", "video");
  }
  if (std::find(listenerUIObjs_.begin(), listenerUIObjs_.end(), gobj) != listenerUIObjs_.end()) return;
  listenerUIObjs_.push_back(gobj);
}

void AdSdkManager::SetIconApplier(IconApplier applier) { iconApplier_ = std::move(applier); }

void AdSdkManager::SyncAdIcons() {
  AdSdkBase* ads = instance_.Get();
  if (!ads) return;
  const std::string& unit = ads->placementIdRewardvideo();
  const bool canUse = ads->IsRewardedVideoAvailable(unit);
  if (!canUse) ads->LoadRewardVideo(unit);
  // Last to first, so removing an entry does not disturb the ones still to visit.
  for (std::size_t i = listenerUIObjs_.size(); i-- > 0;) {
    if (i >= listenerUIObjs_.size()) continue;
    if (!listenerUIObjs_[i].IsAlive()) {
      listenerUIObjs_.erase(listenerUIObjs_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // A copy: the applier may register further buttons while it runs.
    const UIObjectRef button = listenerUIObjs_[i];
    if (iconApplier_) iconApplier_(button, canUse ? adResUrl_ : loadingResUrl_);
  }
}

void AdSdkManager::Reset() {
  instance_.Reset();
  loadingResUrl_.clear();
  adResUrl_.clear();
  listenerUIObjs_.clear();
  iconApplier_ = nullptr;
}

}  // namespace game
