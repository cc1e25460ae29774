#pragma once
// Reads what a server sends back: the status line, the header lines and the body, as the transport
// hands them over piece by piece. Everything here is outside input: a header block that is too
// large, a body above the cap or a declared length above the cap stop the reading with a reason,
// never more memory. A new status line (an interim 1xx answer or the next hop of a redirect) starts
// the headers afresh, so only the final answer's headers remain.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct HttpHeader {
  std::string name;  // as the server spelled it
  std::string value;
};
using HttpHeaders = std::vector<HttpHeader>;

// The value of the first header called `name` (compared without case), or null.
const std::string* FindHeader(const HttpHeaders& headers, std::string_view name);

class HttpResponseReader {
 public:
  // Header lines and bytes of one answer's header block above these are refused.
  static constexpr std::size_t kMaxHeaderCount = 256;
  static constexpr std::size_t kMaxHeaderBytes = 256 * 1024;

  // `keepBody` false: OnBody counts and checks the bytes but the caller stores them (a file).
  HttpResponseReader(std::uint64_t maxBodyBytes, bool keepBody);

  // One line as received, line break included or not. False once the reader has stopped.
  bool OnHeaderLine(std::string_view line);
  // False (and nothing of the chunk counted) when the body would exceed the cap.
  bool OnBody(std::string_view chunk);

  // Why the reading stopped; empty while it goes on.
  const std::string& failure() const { return failure_; }

  int statusCode() const { return statusCode_; }         // 0 before a status line
  const std::string& reason() const { return reason_; }  // the status line's text after the code
  const HttpHeaders& headers() const { return headers_; }
  // The declared length of the final answer's body, when it declared a readable one.
  std::optional<std::uint64_t> contentLength() const { return contentLength_; }
  std::uint64_t bodyBytes() const { return bodyBytes_; }
  const std::string& body() const { return body_; }
  std::string TakeBody() { return std::move(body_); }

 private:
  bool Stop(std::string reason);
  void StartAnswer(std::string_view statusLine);

  std::uint64_t maxBodyBytes_;
  bool keepBody_;
  std::string failure_;
  int statusCode_ = 0;
  std::string reason_;
  HttpHeaders headers_;
  std::size_t headerBytes_ = 0;
  std::optional<std::uint64_t> contentLength_;
  std::uint64_t bodyBytes_ = 0;
  std::string body_;
};

// A Retry-After value as seconds from now: a number of seconds, or an HTTP date compared with
// `nowSeconds` (seconds since 1970, UTC). Nullopt when it is neither.
std::optional<std::int64_t> ParseRetryAfter(std::string_view value, std::int64_t nowSeconds);

}  // namespace engine
