#pragma once
// Inside the web-request layer: one transfer as the transfer thread performs it, and the thread.
// The main thread fills a transfer before handing it over and reads its outcome only after
// `finished`; the thread alone touches the curl handle, the file and the reader in between.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

  // Written by the transfer thread; read by the main thread once `finished` is set.
  HttpResponseReader reader{0, true};
  WebRequest::Result result = WebRequest::Result::InProgress;
  std::string error;
  std::atomic<bool> finished{false};

  // Shared both ways at any time.
  std::atomic<bool> abortRequested{false};
  std::atomic<std::uint64_t> received{0};
  std::atomic<std::uint64_t> expected{0};

  // The transfer thread's own.
  void* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::FILE* file = nullptr;
  std::filesystem::path tempPath;
  std::string fileError;
  std::array<char, 256> errorBuffer{};
};

class HttpTransferThread {
 public:
  static HttpTransferThread& Instance();
  ~HttpTransferThread();

  // Queues the transfer and wakes the thread (started on first use).
  void Start(std::shared_ptr<HttpTransfer> transfer);
  // After setting a transfer's abortRequested.
  void Wake();

 private:
  HttpTransferThread() = default;
  void Run();
  void Begin(const std::shared_ptr<HttpTransfer>& transfer);
  void Finish(HttpTransfer& transfer, int curlCode);
  void Release(HttpTransfer& transfer);

  std::mutex mutex_;
  std::vector<std::shared_ptr<HttpTransfer>> queued_;
  bool stop_ = false;
  void* multi_ = nullptr;
  std::thread thread_;
  // The thread's own: transfers in the multi handle.
  std::vector<std::shared_ptr<HttpTransfer>> active_;
};

}  // namespace engine
