#pragma once
// Watches HttpManager's traffic and may take over: BREAK stops the manager's own handling of that
// moment (the request is dropped, or the caller's callback is not called).
#include <memory>
#include <string>

#include "game/net/HttpSession.h"

namespace game {

enum class HttpResponseResult { BREAK = 0, CONTINUE = 1 };

class IHttpResponser {
 public:
  virtual ~IHttpResponser() = default;
  virtual HttpResponseResult OnNotifyBeforePost(HttpSendPackage& sendPackage) = 0;
  virtual HttpResponseResult OnNotifyResponseSucceed(HttpSession& session) = 0;
  virtual HttpResponseResult OnNotifyResponseFailed(const std::string& e, HttpSendPackage& sendPackage) = 0;
};

}  // namespace game
