/*
 * Carries a request from Send to its result on the main thread. Send registers the request with
 * the pump and hands a shared HttpTransfer to the transport, which fills it in the background and
 * sets its finished flag. Once a frame the pump calls Publish, which copies the outcome into the
 * request and marks it done, and then runs the callbacks. Readers of the answer return empty
 * values until that moment, so nothing looks at a transfer still being written.
 */
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/NetSettings.h"

namespace engine {

// Brings finished transfers to their requests at the start of each frame, on the main thread.
class WebRequestPump {
 public:
  static WebRequestPump& Instance() {
    static WebRequestPump pump;
    return pump;
  }

  // Kept as a weak pointer, so the pump does not keep a request alive: when the caller drops the
  // last reference the destructor runs and cancels the transfer.
  void Add(const std::shared_ptr<WebRequest>& request) { sent_.push_back(request); }
  std::size_t Count() const { return sent_.size(); }

 private:
  WebRequestPump() {
    Engine::AddFrameCallback(FramePhase::Input, kOrder, [this](float) { Tick(); });
    // A reset run starts without the requests of the last one (their transfers are cancelled).
    Engine::AddResetListener([this] {
      for (auto& weak : sent_) {
        if (auto request = weak.lock()) request->Abort();
      }
      sent_.clear();
    });
  }

  // Publishes all finished requests first and runs callbacks second, so a callback already sees
  // the other requests that finished this frame as done. Unfinished ones go back into sent_;
  // expired ones fall out.
  void Tick() {
    // Callbacks may send new requests: walk a snapshot.
    std::vector<std::weak_ptr<WebRequest>> walk;
    walk.swap(sent_);
    // Strong references, so a callback that drops the caller's last reference does not destroy the
    // request it is running for.
    std::vector<std::shared_ptr<WebRequest>> finished;
    for (auto& weak : walk) {
      auto request = weak.lock();
      if (!request) continue;
      if (request->Publish()) {
        finished.push_back(std::move(request));
      } else {
        sent_.push_back(std::move(weak));
      }
    }
    for (auto& request : finished) {
      if (request->onDone_) {
        // Moved out before the call, so the callback runs once, and whatever it captured, perhaps
        // the request itself, is released afterwards.
        auto onDone = std::move(request->onDone_);
        onDone(*request);
      }
    }
  }

  // Before the SDK completions of the same frame, so an SDK that waits on a request sees it done.
  static constexpr int kOrder = 900;
  std::vector<std::weak_ptr<WebRequest>> sent_;
};

WebRequest::WebRequest(Method method, std::string url)
    : method_(method), url_(std::move(url)), transfer_(std::make_shared<HttpTransfer>()) {
  transfer_->method = method;
  transfer_->url = url_;
}

WebRequest::~WebRequest() {
  if (sent_ && transfer_ && !transfer_->finished.load()) {
    // The transfer is shared, so the flag can be set here though this object is going away; Wake
    // makes the transport notice it.
    transfer_->abortRequested.store(true);
    HttpTransport::Wake();
  }
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(Method::Get, std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
  auto request = std::shared_ptr<WebRequest>(new WebRequest(Method::Post, std::move(url)));
  request->transfer_->body = std::move(body);
  request->transfer_->contentType = std::move(contentType);
  return request;
}

void WebRequest::SetTimeout(double seconds) {
  // After Send the transfer belongs to the transport, so this setter and the two below ignore late
  // calls.
  if (!sent_) transfer_->timeoutSeconds = seconds;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  if (!sent_) transfer_->requestHeaders.push_back({std::move(name), std::move(value)});
}

void WebRequest::SetDownloadFile(std::filesystem::path path) {
  if (!sent_) transfer_->downloadPath = std::move(path);
}

void WebRequest::SetOnDone(std::function<void(WebRequest&)> onDone) { onDone_ = std::move(onDone); }

bool IsWebAddress(std::string_view url) {
  auto starts = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      // Only the address is lowered, so the prefixes passed in must be lower case.
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

std::string LoggableUrl(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::string(url);
  const auto hostStart = scheme + 3;
  const auto pathStart = url.find('/', hostStart);
  const std::string_view authority = url.substr(hostStart, pathStart - hostStart);
  const auto at = authority.rfind('@');
  std::string out(url.substr(0, hostStart));
  out += at == std::string_view::npos ? authority : authority.substr(at + 1);
  if (pathStart != std::string_view::npos) out += url.substr(pathStart);
  return out;
}

void WebRequest::Send() {
  if (sent_) return;
  sent_ = true;
  sentFrame_ = Time::frameCount();
  // Registered before the address check, so a refused address is also reported through the pump
  // and its callback.
  WebRequestPump::Instance().Add(shared_from_this());
  if (!IsWebAddress(url_)) {
    Fail(Result::ConnectionError, "only http and https addresses can be requested");
    return;
  }
  // Copied per request: a later Net::Configure does not alter a transfer under way.
  transfer_->settings = Net::Settings();
  transfer_->trustBundle = Net::TrustBundle();
  HttpTransport::Start(transfer_);
}

void WebRequest::Abort() {
  if (done_) return;
  if (!sent_) {
    // Marking it sent makes a later Send do nothing, so an aborted request cannot start.
    sent_ = true;
    sentFrame_ = Time::frameCount();
    WebRequestPump::Instance().Add(shared_from_this());
    Fail(Result::Aborted, "aborted");
    return;
  }
  transfer_->abortRequested.store(true);
  HttpTransport::Wake();
}

void WebRequest::Fail(Result result, std::string error) {
  // Published like any outcome: at the start of a later frame.
  transfer_->result = result;
  transfer_->error = std::move(error);
  // Set last: Publish reads the result and error only after it has seen this flag.
  transfer_->finished.store(true);
}

bool WebRequest::Publish() {
  if (done_) return true;
  // A request sent in frame 10 is published in frame 11 at the earliest, even if it failed inside
  // Send.
  if (Time::frameCount() <= sentFrame_) return false;
  if (!transfer_->finished.load()) {
    // With 50 of 200 bytes received this gives 0.25; an unknown length (0) gives 0, and a count
    // above the declared length is held to 1 before the cap below.
    const std::uint64_t expected = transfer_->expected.load();
    const std::uint64_t received = transfer_->received.load();
    progress_ =
        expected > 0
            ? static_cast<float>(std::min(1.0, static_cast<double>(received) / static_cast<double>(expected)))
            : 0.0f;
    // A complete body is not yet a complete request.
    progress_ = std::min(progress_, 0.999f);
    return false;
  }
  done_ = true;
  progress_ = 1.0f;
  result_ = transfer_->result;
  error_ = transfer_->error;
  return true;
}

float WebRequest::progress() const { return progress_; }

int WebRequest::responseCode() const { return done_ ? transfer_->reader.statusCode() : 0; }

const HttpHeaders& WebRequest::responseHeaders() const {
  static const HttpHeaders none;
  return done_ ? transfer_->reader.headers() : none;
}

const std::string* WebRequest::GetResponseHeader(std::string_view name) const {
  return FindHeader(responseHeaders(), name);
}

const std::string& WebRequest::text() const {
  static const std::string none;
  return done_ ? transfer_->reader.body() : none;
}

std::span<const std::uint8_t> WebRequest::bytes() const {
  const std::string& body = text();
  // Points into the transfer's own body, so the span must not outlive the request.
  return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

std::uint64_t WebRequest::downloadedBytes() const { return done_ ? transfer_->reader.bodyBytes() : 0; }

std::size_t WebRequest::ActiveCount() { return WebRequestPump::Instance().Count(); }

}  // namespace engine
