#pragma once
// Inside the web-request layer: one transfer as the transport performs it, and the transport.
// The main thread fills a transfer before handing it over and reads its outcome only after
// `finished`; the transport alone touches its handle, the file and the reader in between.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/HttpResponseReader.h"
#include "platform/net/NetSettings.h"
#include "platform/net/WebRequest.h"

struct curl_slist;

namespace engine {

struct HttpTransfer {
  // Set on the main thread before the transfer starts.
  WebRequest::Method method = WebRequest::Method::Get;
  std::string url;
  std::string body;
  std::string contentType;
  HttpHeaders requestHeaders;
  double timeoutSeconds = 0.0;
  std::filesystem::path downloadPath;
  NetSettings settings;
  std::shared_ptr<const std::string> trustBundle;  // null: the system store as libcurl finds it

  // Written by the transport; read by the main thread once `finished` is set.
  HttpResponseReader reader{0, true};
  WebRequest::Result result = WebRequest::Result::InProgress;
  std::string error;
  std::atomic<bool> finished{false};

  // Shared both ways at any time.
  std::atomic<bool> abortRequested{false};
  std::atomic<std::uint64_t> received{0};
  std::atomic<std::uint64_t> expected{0};

  // The transport's own.
  void* easy = nullptr;              // libcurl's handle
  curl_slist* headerList = nullptr;  // libcurl's request headers
  std::FILE* file = nullptr;
  std::filesystem::path tempPath;
  std::string fileError;
  std::array<char, 256> errorBuffer{};
};

// Performs the transfers. Native builds run libcurl's multi interface on one transfer thread
// (HttpTransferThread.cpp); the page uses the browser's fetch, whose callbacks come on the page's one
// thread between frames (HttpTransferFetch.cpp). The main thread never waits on either.
class HttpTransport {
 public:
  // Starts the transfer (the transport itself starts on first use).
  static void Start(std::shared_ptr<HttpTransfer> transfer);
  // After setting a transfer's abortRequested.
  static void Wake();
};

// The transports' common share of a transfer, on whichever thread performs it.
// Readies the reader; false (the transfer finished, refused) when a request header would break the
// request's header block.
bool BeginTransfer(HttpTransfer& transfer);
// A header line as received (the status line first); false stops the transfer (the reader refused).
bool ReadHeaderLine(HttpTransfer& transfer, std::string_view line);
// A piece of the body: into the reader, and into the temporary download file when there is one;
// false stops the transfer (the size cap or the file refused it).
bool ReadBody(HttpTransfer& transfer, std::string_view chunk);
// The outcome once the transport is done: `transportError` is empty when the whole answer arrived,
// else why not; `tooLarge` when the transport stopped at the size cap. Moves a complete download
// over its target, removes the temporary file and sets `finished` last.
void SettleTransfer(HttpTransfer& transfer, const std::string& transportError, bool tooLarge);
// Header names and values that would break the request's header block.
bool IsRefusedHeader(const HttpHeader& header);
// The Content-Type of a POST, when it has one that can be sent.
std::optional<std::string> PostContentType(const HttpTransfer& transfer);

}  // namespace engine
