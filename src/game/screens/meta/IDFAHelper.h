#pragma once
// The platform side of the tracking permission. The game's platforms have no permission to ask for:
// a request is never answered and the status is always "authorised" (3), so the notice window is
// never needed. IDFAHelper survives scene loads; IDFAManager is the scene's place for the same
// service and does nothing.
#include <functional>

#include "game/core/SingletonBehaviour.h"

namespace game {

class IDFAHelper : public SingletonBehaviour<IDFAHelper> {
 public:
  static constexpr int kAuthorized = 3;

  void Awake() override;
  // Nothing to ask: `getResult` is never called.
  void RequestTrackingAuthorizationWithCompletionHandler(std::function<void(int status)> getResult) {}
  int GetAppTrackingAuthorizationStatus() const { return kAuthorized; }
};

class IDFAManager : public SingletonBehaviour<IDFAManager> {};

}  // namespace game
