/*
 * Requests pass through the shared HttpSessions list: Post appends a session, and Update looks
 * only at the front one, starting a coroutine for it when it is Waiting. RequestRoutine waits for
 * a fixed step, sends the request, hands the outcome to the responser and the callbacks, then
 * marks the session killed and Done. The next Update removes it and can start its successor, so
 * State and IsKilled are what move the queue along.
 */
#include "game/net/HttpManager.h"

#include "game/core/CoroutineManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/WebRequest.h"

namespace game {

HttpManager& HttpManager::Instance() {
  if (HttpManager* current = instance.Get()) return *current;
  engine::GameObject* go = engine::GameObject::Create("_kivo_http_request");
  engine::DontDestroyOnLoad(go);
  HttpManager* created = go->AddComponent<HttpManager>();
  // Stored before the listeners run, so one that calls Instance() gets this manager instead of
  // creating a second.
  instance = created;
  for (HttpInitializeListener* listener : go->GetComponents<HttpInitializeListener>())
    listener->OnNotifyInitialize();
  return *created;
}

void HttpManager::POST(std::shared_ptr<HttpSendPackage> sendPackage, SuccessCallback onResponseSuccessed,
                       FailureCallback onResponseFailed) {
  Instance().Post(std::move(sendPackage), std::move(onResponseSuccessed), std::move(onResponseFailed));
}

void HttpManager::Post(std::shared_ptr<HttpSendPackage> package, SuccessCallback onResponseSuccessed,
                       FailureCallback onResponseFailed) {
  if (!package) {
    engine::Log::Error("HttpManager: no package to send");
    return;
  }
  // Asked before anything is queued: on BREAK no session exists, so neither callback runs.
  if (HttpResponser && HttpResponser->OnNotifyBeforePost(*package) == HttpResponseResult::BREAK) return;
  auto session = std::make_shared<HttpSession>();
  session->SendPackage = std::move(package);
  session->OnResponseSuccessed = std::move(onResponseSuccessed);
  session->OnResponseFailed = std::move(onResponseFailed);
  HttpSessions.push_back(std::move(session));
}

// Killing only sets a flag. A waiting session is removed by the next Update; one already sent runs
// to its end and its answer is then ignored.
void HttpManager::KillSession(std::string_view netMsg) {
  for (auto& session : HttpSessions) {
    if (session->SendPackage->MessageAPI() == netMsg) session->IsKilled = true;
  }
}

void HttpManager::KillAllSession() {
  for (auto& session : HttpSessions) session->IsKilled = true;
}

void HttpManager::ResetStatics() {
  HTTPHeader.clear();
  HTTP_HOST_IP = "http://127.0.0.1";
  HTTP_TIMEOUT = 30.0f;
  DataConvertor.reset();
  HttpResponser.reset();
  HttpSessions.clear();
}

void HttpManager::Update() {
  // A killed session that is still InProgress stays at the front and holds back the next request
  // until its routine has set Done.
  HttpSessions.remove_if([](const std::shared_ptr<HttpSession>& session) {
    return session->IsKilled && session->State != HttpSession::InProgress;
  });
  if (HttpSessions.empty() || HttpSessions.front()->State != HttpSession::Waiting) return;
  std::shared_ptr<HttpSession> session = HttpSessions.front();
  session->State = HttpSession::InProgress;
  if (CoroutineManager::Singleton().AddCoroutine(RequestRoutine(session)) < 0) {
    // No scheduler to run it: try again next frame.
    session->State = HttpSession::Waiting;
  }
}

Routine HttpManager::RequestRoutine(std::shared_ptr<HttpSession> session) {
  // The send waits until FixedUpdate has moved the counter, for example from 41 to 42. The handle
  // ends the wait if the manager is destroyed first; after that the routine uses no non-static
  // member.
  const unsigned long long stepsAtStart = fixedSteps_;
  engine::Handle<HttpManager> self(this);
  co_await WaitUntil{[self, stepsAtStart] { return !self || self->fixedSteps_ != stepsAtStart; }};
  if (!DataConvertor) {
    engine::Log::Error("请在HttpManager中配置一个数据转化器");
    // Removed next frame like an answered session, so the queue behind it moves on.
    session->IsKilled = true;
    session->State = HttpSession::Done;
    co_return;
  }
  if (session->IsKilled) {
    session->State = HttpSession::Done;
    co_return;
  }
  HttpSendPackage& package = *session->SendPackage;
  // One copy feeds both the converter and the request, so the body is built from the same headers
  // that are sent.
  const HttpHeaderMap headers = HTTPHeader;
  auto request = engine::WebRequest::Post(HTTP_HOST_IP + package.MessageAPI(),
                                          DataConvertor->ConvertSendNetDataToBytes(package, headers), "");
  for (const auto& [name, value] : headers) request->SetRequestHeader(name, value);
  request->SetTimeout(HTTP_TIMEOUT);
  request->Send();
  co_await request;
  if (!session->IsKilled) {
    if (request->result() != engine::WebRequest::Result::Success) {
      const std::string& error = request->error();
      if (!(HttpResponser &&
            HttpResponser->OnNotifyResponseFailed(error, package) == HttpResponseResult::BREAK) &&
          session->OnResponseFailed)
        session->OnResponseFailed(error);
    } else {
      std::shared_ptr<HttpRevPackage> received = package.RelevantRevPackage();
      DataConvertor->FillRevNetData(received, request->text(), request->responseHeaders());
      if (!(HttpResponser && HttpResponser->OnNotifyResponseSucceed(*session) == HttpResponseResult::BREAK) &&
          session->OnResponseSuccessed)
        session->OnResponseSuccessed(received);
    }
    // Killed also means finished here: Update removes only sessions with this flag.
    session->IsKilled = true;
  }
  session->State = HttpSession::Done;
}

}  // namespace game
