#pragma once
// A queue of protocol requests to one server: each send package becomes a session, sessions are
// POSTed one at a time in request order to HTTP_HOST_IP + the package's MessageAPI, and the answer
// is turned back into the package's receive package by the converter. A responser may veto a
// request or take over the handling of an answer. Killed sessions deliver no callback.
//
// The manager lives on the object "_kivo_http_request", made on first use and kept across scene
// loads; its components that implement HttpInitializeListener hear OnNotifyInitialize once.
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/Routine.h"
#include "game/net/HttpSession.h"
#include "game/net/IHttpDataConvertor.h"
#include "game/net/IHttpResponser.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace game {

class HttpInitializeListener {
 public:
  virtual ~HttpInitializeListener() = default;
  virtual void OnNotifyInitialize() = 0;
};

class HttpManager : public engine::Component {
 public:
  using SuccessCallback = std::function<void(std::shared_ptr<HttpRevPackage>)>;
  using FailureCallback = std::function<void(const std::string&)>;

  static inline HttpHeaderMap HTTPHeader;
  static inline std::string HTTP_HOST_IP = "http://127.0.0.1";
  // Seconds a request may take before it fails, so one silent server cannot hold the queue forever.
  static inline float HTTP_TIMEOUT = 30.0f;
  static inline std::shared_ptr<IHttpDataConvertor> DataConvertor;
  static inline std::shared_ptr<IHttpResponser> HttpResponser;
  static inline std::list<std::shared_ptr<HttpSession>> HttpSessions;

  // The manager, created on first use.
  static HttpManager& Instance();
  static HttpManager* HttpManagerInstance() { return instance.Get(); }

  static void POST(std::shared_ptr<HttpSendPackage> sendPackage, SuccessCallback onResponseSuccessed,
                   FailureCallback onResponseFailed);
  void Post(std::shared_ptr<HttpSendPackage> package, SuccessCallback onResponseSuccessed,
            FailureCallback onResponseFailed);
  // Marks killed every session whose package's MessageAPI is `netMsg`.
  static void KillSession(std::string_view netMsg);
  static void KillAllSession();

  // Back to a fresh process: no sessions, converter, responser or headers; the default address.
  static void ResetStatics();

  void Update() override;
  void FixedUpdate() override { ++fixedSteps_; }

 private:
  Routine RequestRoutine(std::shared_ptr<HttpSession> session);

  static inline engine::Handle<HttpManager> instance;
  unsigned long long fixedSteps_ = 0;
};

}  // namespace game
