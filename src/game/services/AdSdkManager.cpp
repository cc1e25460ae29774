/*
 * Holds the current ads facade and a list of registered ad buttons, all in static state.
 * SetInstance hangs a repeating call on the facade's object, and each run of SyncAdIcons checks
 * video availability, prunes dead buttons and passes the others to the icon applier. The icon URLs
 * are looked up when a button registers, so the sync has them before it has a button to paint.
 */
#include "game/services/AdSdkManager.h"

#include <algorithm>

#include "game/services/AppLovinMaxManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UIObject.h"
#include "platform/ui/UIRef.h"

namespace game {

namespace {
// Objects already marked for destruction are passed over, so a dying binding is not picked up
// again.
AppLovinMaxManager* FindBinding() {
  for (engine::GameObject* root : engine::Scene::Active().GetRootGameObjects()) {
    if (root->isDestroyPending()) continue;
    if (auto* binding = root->GetComponentInChildren<AppLovinMaxManager>(true)) return binding;
  }
  return nullptr;
}
}  // namespace

AdSdkBase& AdSdkManager::Instance() {
  // The handle gives null once the facade is gone, which leads to a new search here.
  if (AdSdkBase* kept = instance_.Get()) return *kept;
  AdSdkBase* binding = FindBinding();
  if (!binding) {
    // Awake marks the object to survive scene loads.
    binding = engine::GameObject::Create("AppLovinMaxManager")->AddComponent<AppLovinMaxManager>();
  }
  SetInstance(binding);
  return *binding;
}

void AdSdkManager::SetInstance(AdSdkBase* facade) {
  // Stops the old facade's repeating sync; otherwise two would run side by side.
  if (AdSdkBase* old = instance_.Get(); old && old != facade) engine::Tweens::Kill(old->gameObject());
  instance_ = facade;
  if (facade) engine::Tweens::Repeat(facade->gameObject(), kIconSyncInterval, -1, [] { SyncAdIcons(); });
}

void AdSdkManager::AddHandle(const UIObjectRef& gobj) {
  // While the URL is empty, each registration looks it up again.
  if (adResUrl_.empty()) {
    loadingResUrl_ = UIManager::Singleton().GetItemUrl("Main", "AdLoading");
    adResUrl_ = UIManager::Singleton().GetItemUrl("Main", "video");
  }
  if (std::find(listenerUIObjs_.begin(), listenerUIObjs_.end(), gobj) != listenerUIObjs_.end()) return;
  listenerUIObjs_.push_back(gobj);
}

void AdSdkManager::SetIconApplier(IconApplier applier) { iconApplier_ = std::move(applier); }

void AdSdkManager::ApplyIconToAdLoader(const UIObjectRef& button, const std::string& iconUrl) {
  const auto object = button.Lock<engine::ui::UIObject>();
  auto* component = dynamic_cast<engine::ui::UIComponent*>(object.get());
  // An empty URL leaves the loader's present icon in place.
  if (!component || iconUrl.empty()) return;
  if (auto* loader = component->GetChildAs<engine::ui::UILoader>(kAdLoaderName)) loader->SetUrl(iconUrl);
}

void AdSdkManager::SyncAdIcons() {
  AdSdkBase* ads = instance_.Get();
  if (!ads) return;
  const std::string& unit = ads->placementIdRewardvideo();
  const bool canUse = ads->IsRewardedVideoAvailable(unit);
  if (!canUse) ads->LoadRewardVideo(unit);
  // Last to first, so removing an entry does not disturb the ones still to visit.
  for (std::size_t i = listenerUIObjs_.size(); i-- > 0;) {
    // The applier is foreign code and may shrink the list during the loop, so the index is checked
    // again before use.
    if (i >= listenerUIObjs_.size()) continue;
    const auto object = listenerUIObjs_[i].Lock<engine::ui::UIObject>();
    // An object that can still be locked may already be disposed, and that counts as gone too.
    const bool gone = object ? engine::ui::IsDisposedObject(object.get()) : !listenerUIObjs_[i].IsAlive();
    if (gone) {
      listenerUIObjs_.erase(listenerUIObjs_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // A copy: the applier may register further buttons while it runs.
    const UIObjectRef button = listenerUIObjs_[i];
    if (iconApplier_) iconApplier_(button, canUse ? adResUrl_ : loadingResUrl_);
  }
}

void AdSdkManager::Reset() {
  // A repeating sync that is still running finds no facade and returns early.
  instance_.Reset();
  loadingResUrl_.clear();
  adResUrl_.clear();
  listenerUIObjs_.clear();
  iconApplier_ = &AdSdkManager::ApplyIconToAdLoader;
}

}  // namespace game
