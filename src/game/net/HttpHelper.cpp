/*
 * Runs web requests as coroutines of the scheduler. The public methods build a request and pass it
 * to Start, which sets the timeout and queues Run; Run sends it, polls it once a frame and hands
 * the finished request to one Finish function. ToCallbacks makes that function for plain requests,
 * while DownloadTexture supplies its own, which decodes the image first. A refused save path goes
 * through FailLater instead and sends nothing.
 */
#include "game/net/HttpHelper.h"

#include "game/core/CoroutineManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/res/Files.h"
#include "platform/res/Texture2D.h"

namespace game {

namespace {

using Finish = std::function<void(const engine::WebRequest&)>;

// Parameters are taken by value because the coroutine outlives the call that started it; a
// reference would dangle after the first wait.
Routine Run(std::shared_ptr<engine::WebRequest> request, HttpHelper::ProcessCallback onProcess,
            Finish finish) {
  request->Send();
  for (;;) {
    co_await NextFrame{};
    // Tested before progress is reported, so the finishing frame makes no progress call: a request
    // found done on the third frame reports twice. Callers must not wait for a progress of 1.
    if (request->isDone()) break;
    if (onProcess) onProcess(request->progress());
  }
  finish(*request);
}

// Success to `onCmp`, anything else to `onError` with the request's error text.
Finish ToCallbacks(HttpHelper::CompleteCallback onCmp, HttpHelper::ErrorCallback onError) {
  return [onCmp = std::move(onCmp), onError = std::move(onError)](const engine::WebRequest& request) {
    if (request.result() == engine::WebRequest::Result::Success) {
      if (onCmp) onCmp(request);
    } else if (onError) {
      onError(request.error());
    }
  };
}

int64_t Start(std::shared_ptr<engine::WebRequest> request, float timeout,
              HttpHelper::ProcessCallback onProcess, Finish finish) {
  request->SetTimeout(timeout);
  return CoroutineManager::Singleton().AddCoroutine(
      Run(std::move(request), std::move(onProcess), std::move(finish)));
}

// Delivers the error a frame later, so onError does not run inside the DownloadFile call and the
// caller has its task id by then.
Routine FailLater(std::string error, HttpHelper::ErrorCallback onError) {
  co_await NextFrame{};
  if (onError) onError(error);
}

}  // namespace

int64_t HttpHelper::Get(std::string url, ProcessCallback onProcess, CompleteCallback onCmp,
                        ErrorCallback onError, float timeout) {
  return Start(engine::WebRequest::Get(std::move(url)), timeout, std::move(onProcess),
               ToCallbacks(std::move(onCmp), std::move(onError)));
}

int64_t HttpHelper::Post(std::string url, std::string data, ProcessCallback onProcess, CompleteCallback onCmp,
                         ErrorCallback onError, float timeout) {
  auto request =
      engine::WebRequest::Post(std::move(url), std::move(data), std::string(engine::WebForm::kContentType));
  return Start(std::move(request), timeout, std::move(onProcess),
               ToCallbacks(std::move(onCmp), std::move(onError)));
}

int64_t HttpHelper::Post(std::string url, const engine::WebForm& form, ProcessCallback onProcess,
                         CompleteCallback onCmp, ErrorCallback onError, float timeout) {
  // The form is encoded here, before returning, so the caller's form need not outlive the call.
  return Post(std::move(url), form.Encode(), std::move(onProcess), std::move(onCmp), std::move(onError),
              timeout);
}

int64_t HttpHelper::DownloadFile(std::string url, ProcessCallback onProcess, CompleteCallback onCmp,
                                 ErrorCallback onError, float timeout) {
  return Get(std::move(url), std::move(onProcess), std::move(onCmp), std::move(onError), timeout);
}

int64_t HttpHelper::DownloadFile(std::string url, const std::string& savePath, ProcessCallback onProcess,
                                 CompleteCallback onCmp, ErrorCallback onError, float timeout) {
  const std::string& dataDir = engine::Application::persistentDataPath();
  std::optional<std::filesystem::path> target;
  if (!dataDir.empty()) target = engine::files::ResolveInside(dataDir, savePath);
  // Reached both when there is no data directory and when the path does not resolve inside it; the
  // error text is the same.
  if (!target) {
    return CoroutineManager::Singleton().AddCoroutine(
        FailLater("refused save path \"" + savePath + "\": it must stay inside the data directory",
                  std::move(onError)));
  }
  auto request = engine::WebRequest::Get(std::move(url));
  request->SetDownloadFile(*target);
  return Start(std::move(request), timeout, std::move(onProcess),
               ToCallbacks(std::move(onCmp), std::move(onError)));
}

int64_t HttpHelper::DownloadTexture(std::string url, TextureCallback onCmp, ErrorCallback onError,
                                    float timeout) {
  // Holds its own copy of onError, since it is copied into finish and runs long after this method
  // returned. Logging comes first, so a failure leaves a trace even without an onError.
  auto fail = [onError](const std::string& error) {
    engine::Log::Error(error);
    if (onError) onError(error);
  };
  auto finish = [onCmp = std::move(onCmp), fail](const engine::WebRequest& request) {
    if (request.result() != engine::WebRequest::Result::Success) return fail(request.error());
    const std::string name = engine::LoggableUrl(request.url());
    auto texture = engine::Texture2D::Decode(request.bytes(), name);
    // A successful transfer can still fail here, for instance when the server answers with an HTML
    // page; onCmp is then not called.
    if (!texture) return fail("the answer of " + name + " is not an image");
    if (onCmp) onCmp(std::move(texture));
  };
  return Start(engine::WebRequest::Get(url), timeout, nullptr, std::move(finish));
}

}  // namespace game
