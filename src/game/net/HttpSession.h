/*
 * Carries a request's package, callbacks and progress from HttpManager's Post through its Update
 * to the routine that sends it.
 */
#pragma once
// One queued request of HttpManager.
#include <functional>
#include <memory>
#include <string>

#include "game/net/NetPackage.h"

namespace game {

class HttpSession {
 public:
  enum SessionState { Waiting = 0, InProgress = 1, Done = 2 };

  std::shared_ptr<HttpSendPackage> SendPackage;
  std::function<void(std::shared_ptr<HttpRevPackage>)> OnResponseSuccessed;
  std::function<void(const std::string&)> OnResponseFailed;
  bool IsKilled = false;
  int State = Waiting;
};

}  // namespace game
