#include <curl/curl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/net/HttpTransfer.h"

namespace engine {

namespace {

std::atomic<std::uint64_t> tempCounter{0};

HttpTransfer& Of(void* userdata) { return *static_cast<HttpTransfer*>(userdata); }

size_t OnHeader(char* data, size_t size, size_t count, void* userdata) {
  HttpTransfer& transfer = Of(userdata);
  const size_t length = size * count;
  if (!transfer.reader.OnHeaderLine(std::string_view(data, length))) return 0;
  if (auto declared = transfer.reader.contentLength()) transfer.expected.store(*declared);
  return length;
}

bool OpenTempFile(HttpTransfer& transfer) {
  std::error_code ec;
  std::filesystem::create_directories(transfer.downloadPath.parent_path(), ec);
  transfer.tempPath = transfer.downloadPath;
  transfer.tempPath += fmt::format(".download-{}-{}", getpid(), tempCounter.fetch_add(1));
  transfer.file = std::fopen(transfer.tempPath.c_str(), "wb");
  if (!transfer.file) {
    transfer.fileError = fmt::format("cannot write {}: {}", transfer.tempPath.string(), std::strerror(errno));
    return false;
  }
  return true;
}

size_t OnBody(char* data, size_t size, size_t count, void* userdata) {
  HttpTransfer& transfer = Of(userdata);
  const size_t length = size * count;
  if (!transfer.reader.OnBody(std::string_view(data, length))) return 0;
  transfer.received.store(transfer.reader.bodyBytes());
  if (!transfer.downloadPath.empty() && length > 0) {
    // An error answer's body is not worth a file; a success body goes to the temporary file.
    if (transfer.reader.statusCode() >= 400) return length;
    if (!transfer.file && !OpenTempFile(transfer)) return 0;
    if (std::fwrite(data, 1, length, transfer.file) != length) {
      transfer.fileError =
          fmt::format("cannot write {}: {}", transfer.tempPath.string(), std::strerror(errno));
      return 0;
    }
  }
  return length;
}

int OnProgress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return Of(userdata).abortRequested.load() ? 1 : 0;
}

// Closes the temporary file and moves it over the target; false (with fileError) when that fails.
bool CommitFile(HttpTransfer& transfer) {
  if (!transfer.file) return true;  // no body: the old file stays
  bool ok = std::fflush(transfer.file) == 0 && fsync(fileno(transfer.file)) == 0;
  ok = std::fclose(transfer.file) == 0 && ok;
  transfer.file = nullptr;
  std::error_code ec;
  if (ok) std::filesystem::rename(transfer.tempPath, transfer.downloadPath, ec);
  if (!ok || ec) {
    transfer.fileError = fmt::format("cannot write {}: {}", transfer.downloadPath.string(),
                                     ec ? ec.message() : std::strerror(errno));
    return false;
  }
  transfer.tempPath.clear();
  return true;
}

void DropTempFile(HttpTransfer& transfer) {
  if (transfer.file) {
    std::fclose(transfer.file);
    transfer.file = nullptr;
  }
  if (!transfer.tempPath.empty()) {
    std::error_code ec;
    std::filesystem::remove(transfer.tempPath, ec);
    transfer.tempPath.clear();
  }
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

HttpTransferThread& HttpTransferThread::Instance() {
  // libcurl's TLS library registers its own clean-up at exit when it starts; starting it before the
  // thread object exists makes that clean-up run after the thread has stopped, not under it.
  static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)curlReady;
  static HttpTransferThread thread;
  return thread;
}

HttpTransferThread::~HttpTransferThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (thread_.joinable()) {
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    thread_.join();
  }
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpTransferThread::Start(std::shared_ptr<HttpTransfer> transfer) {
  std::lock_guard lock(mutex_);
  if (!multi_) {
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
  }
  queued_.push_back(std::move(transfer));
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpTransferThread::Wake() {
  std::lock_guard lock(mutex_);
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpTransferThread::Run() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  for (;;) {
    std::vector<std::shared_ptr<HttpTransfer>> incoming;
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      incoming.swap(queued_);
    }
    for (auto& transfer : incoming) Begin(transfer);
    // Cancelled transfers leave at once, whatever they were waiting for.
    for (auto& transfer : active_) {
      if (transfer->abortRequested.load() && transfer->easy) {
        transfer->error = "aborted";
        Finish(*transfer, CURLE_ABORTED_BY_CALLBACK);
      }
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      HttpTransfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      if (transfer) Finish(*transfer, message->data.result);
    }
    std::erase_if(active_, [](const auto& transfer) { return transfer->finished.load(); });
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  for (auto& transfer : active_) {
    if (!transfer->finished.load()) {
      transfer->error = "aborted";
      Finish(*transfer, CURLE_ABORTED_BY_CALLBACK);
    }
  }
  active_.clear();
}

void HttpTransferThread::Begin(const std::shared_ptr<HttpTransfer>& transfer) {
  HttpTransfer& t = *transfer;
  t.reader = HttpResponseReader(t.settings.maxResponseBytes, t.downloadPath.empty());
  for (const auto& header : t.requestHeaders) {
    if (HasLineBreak(header.name) || HasLineBreak(header.value) || header.name.empty() ||
        header.name.find(':') != std::string::npos) {
      t.result = WebRequest::Result::ConnectionError;
      t.error = fmt::format("refused request header \"{}\"", header.name);
      t.finished.store(true);
      return;
    }
  }
  CURL* easy = curl_easy_init();
  if (!easy) {
    t.result = WebRequest::Result::ConnectionError;
    t.error = "cannot create a transfer";
    t.finished.store(true);
    return;
  }
  t.easy = easy;
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, t.settings.maxRedirects)));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (t.trustBundle) {
    curl_blob blob{const_cast<char*>(t.trustBundle->data()), t.trustBundle->size(), CURL_BLOB_COPY};
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
  }
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, t.settings.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.settings.maxResponseBytes));
  double connect = t.settings.connectTimeoutSeconds;
  if (t.timeoutSeconds > 0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t.timeoutSeconds * 1000.0));
    connect = std::min(connect, t.timeoutSeconds);
  }
  if (connect > 0) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect * 1000.0));
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer.data());
  // No "100 continue" round trip before a body.
  t.headerList = curl_slist_append(t.headerList, "Expect:");
  if (t.method == WebRequest::Method::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.data());
    if (!t.contentType.empty() && !HasLineBreak(t.contentType))
      t.headerList = curl_slist_append(t.headerList, ("Content-Type: " + t.contentType).c_str());
  }
  for (const auto& header : t.requestHeaders) {
    const std::string line =
        header.value.empty() ? header.name + ";" : fmt::format("{}: {}", header.name, header.value);
    t.headerList = curl_slist_append(t.headerList, line.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);
  active_.push_back(transfer);
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    t.error = "cannot start the transfer";
    Finish(t, CURLE_FAILED_INIT);
  }
}

void HttpTransferThread::Finish(HttpTransfer& t, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  const int status = t.reader.statusCode();
  if (!t.reader.failure().empty()) {
    t.result = WebRequest::Result::DataProcessingError;
    t.error = t.reader.failure();
  } else if (!t.fileError.empty()) {
    t.result = WebRequest::Result::DataProcessingError;
    t.error = t.fileError;
  } else if (t.abortRequested.load()) {
    t.result = WebRequest::Result::Aborted;
    t.error = "aborted";
  } else if (code == CURLE_FILESIZE_EXCEEDED) {
    t.result = WebRequest::Result::DataProcessingError;
    t.error = fmt::format("response larger than {} bytes", t.settings.maxResponseBytes);
  } else if (code != CURLE_OK) {
    t.result = WebRequest::Result::ConnectionError;
    const std::string detail(t.errorBuffer.data());
    t.error =
        detail.empty() ? curl_easy_strerror(code) : fmt::format("{}: {}", curl_easy_strerror(code), detail);
  } else if (status >= 400 || status == 0) {
    t.result = status == 0 ? WebRequest::Result::ConnectionError : WebRequest::Result::ProtocolError;
    t.error = status == 0                 ? std::string("no status line in the answer")
              : t.reader.reason().empty() ? fmt::format("HTTP {}", status)
                                          : fmt::format("HTTP {} {}", status, t.reader.reason());
  } else if (!t.downloadPath.empty() && !CommitFile(t)) {
    t.result = WebRequest::Result::DataProcessingError;
    t.error = t.fileError;
  } else {
    t.result = WebRequest::Result::Success;
  }
  DropTempFile(t);
  Release(t);
  t.finished.store(true);
}

void HttpTransferThread::Release(HttpTransfer& t) {
  if (t.easy) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(t.easy));
    curl_easy_cleanup(static_cast<CURL*>(t.easy));
    t.easy = nullptr;
  }
  if (t.headerList) {
    curl_slist_free_all(t.headerList);
    t.headerList = nullptr;
  }
}

}  // namespace engine
