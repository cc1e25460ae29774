#pragma once
// Finds the ads facade and keeps the ad buttons' video icon in step with video availability.
// The facade is the ads binding (AppLovinMaxManager) found on the scene's objects; a start scene
// without one gets one on a persistent object of its own, so Instance() is never null. The desktop
// facade (EditorAdManager) is never picked by that search; tests install it with SetInstance. Once
// found, every 0.5 s the sync asks whether a rewarded video is ready (and asks for one to load when
// not), drops buttons that are gone and shows the "video" or the "AdLoading" icon in the
// "adLoader" child of the others.
#include <functional>
#include <string>
#include <vector>

#include "game/services/AdSdkBase.h"
#include "game/ui/UIObjectRef.h"
#include "platform/core/Handle.h"

namespace game {

class AdSdkManager {
 public:
  static constexpr float kIconSyncInterval = 0.5f;  // seconds
  static constexpr const char* kAdLoaderName = "adLoader";

  static AdSdkBase& Instance();
  // Makes `facade` the one Instance() returns and starts the icon sync on its object.
  static void SetInstance(AdSdkBase* facade);

  // Registers an ad button for the icon sync; a button already registered is not added again.
  static void AddHandle(const UIObjectRef& gobj);

  // Puts the icon (an item URL) on a button. The default sets the URL of the button's "adLoader"
  // child when it has one; tests may watch the sync through their own.
  using IconApplier = std::function<void(const UIObjectRef& button, const std::string& iconUrl)>;
  static void SetIconApplier(IconApplier applier);
  static void ApplyIconToAdLoader(const UIObjectRef& button, const std::string& iconUrl);

  // One step of the icon sync (the repeating call runs it).
  static void SyncAdIcons();

  static const std::vector<UIObjectRef>& listenerUIObjs() { return listenerUIObjs_; }
  static const std::string& loadingResUrl() { return loadingResUrl_; }
  static const std::string& adResUrl() { return adResUrl_; }

  // Forgets the facade, the buttons and the applier (tests run many sessions in one process).
  static void Reset();

 private:
  static inline engine::Handle<AdSdkBase> instance_;
  static inline std::string loadingResUrl_;
  static inline std::string adResUrl_;
  static inline std::vector<UIObjectRef> listenerUIObjs_;
  static inline IconApplier iconApplier_ = &AdSdkManager::ApplyIconToAdLoader;
};

}  // namespace game
