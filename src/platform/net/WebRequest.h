#pragma once
// One HTTP request, performed in the background by the process's transfer thread (libcurl's multi
// interface; in the page, by the browser's fetch). The game sees its state change only at the start of a
// frame (the input phase), never in the frame that sent it, so a request completes at least one frame after
// Send and every reader in a frame sees the same state.
//
//   auto request = engine::WebRequest::Get("https://example.org/cfg.json");
//   request->SetTimeout(10);
//   request->Send();
//   ... later frames: request->isDone(), request->progress(), request->result(), request->text()
//
// Only http and https addresses are sent. Redirects are followed up to the configured limit, bodies
// are capped by the configured size (NetSettings), HTTPS servers are always verified. Dropping the
// last reference to a request that is still running cancels its transfer.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/net/HttpResponseReader.h"

namespace engine {

struct HttpTransfer;

// Whether `url` starts with "http://" or "https://" (in any case): the only addresses sent.
bool IsWebAddress(std::string_view url);
// `url` fit for a log line: the scheme, host, port and path, without the user part, the query and
// the fragment, where keys and tokens travel.
std::string LoggableUrl(std::string_view url);

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Method { Get, Post };
  enum class Result {
    InProgress,
    Success,
    ConnectionError,      // no answer: refused, unreachable, timed out, TLS refused, broken reply
    ProtocolError,        // the server answered with a status of 400 or more
    DataProcessingError,  // the answer was refused here: too large, or its file could not be written
    Aborted,
  };

  static std::shared_ptr<WebRequest> Get(std::string url);
  // `contentType` names the body's format, e.g. "application/x-www-form-urlencoded".
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Before Send. Seconds for the whole request; 0 or less: no limit of its own.
  void SetTimeout(double seconds);
  // Before Send. A name or value with a line break fails the request when it is sent.
  void SetRequestHeader(std::string name, std::string value);
  // Before Send. The body goes to this file instead of memory: into a temporary file beside it that
  // replaces the file only once the whole body has arrived with a success status. An empty body
  // leaves the file as it was. The caller has checked the path.
  void SetDownloadFile(std::filesystem::path path);
  // Called on the main thread when the request becomes done (also when it fails or is aborted).
  void SetOnDone(std::function<void(WebRequest&)> onDone);

  // Starts the transfer; a second call does nothing.
  void Send();
  // Cancels the transfer; the request becomes done with Result::Aborted at the next frame.
  void Abort();

  bool isSent() const { return sent_; }
  bool isDone() const { return done_; }
  // Share of the body received so far, 0 to 1 (0 while its length is unknown); 1 once done.
  float progress() const;
  Result result() const { return result_; }
  // Empty on success; otherwise what went wrong, for a log line or an error callback.
  const std::string& error() const { return error_; }
  // The final status code, 0 when no answer came.
  int responseCode() const;
  const HttpHeaders& responseHeaders() const;
  const std::string* GetResponseHeader(std::string_view name) const;
  // The body kept in memory (empty for a download to a file).
  const std::string& text() const;
  std::span<const std::uint8_t> bytes() const;
  std::uint64_t downloadedBytes() const;

  const std::string& url() const { return url_; }
  Method method() const { return method_; }

  // Requests sent and not yet done.
  static std::size_t ActiveCount();

 private:
  friend class WebRequestPump;
  WebRequest(Method method, std::string url);
  // Publishes the transfer's outcome once it has finished; false while it runs.
  bool Publish();
  void Fail(Result result, std::string error);

  Method method_;
  std::string url_;
  std::shared_ptr<HttpTransfer> transfer_;
  std::function<void(WebRequest&)> onDone_;
  bool sent_ = false;
  bool done_ = false;
  int sentFrame_ = 0;
  float progress_ = 0.0f;
  Result result_ = Result::InProgress;
  std::string error_;
};

}  // namespace engine
