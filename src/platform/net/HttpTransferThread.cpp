// The native transport: libcurl on a transfer thread.
#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/HttpTransfer.h"

namespace engine {

namespace {

HttpTransfer& Of(void* userdata) { return *static_cast<HttpTransfer*>(userdata); }

// libcurl treats a return value other than the given length as a failure and ends the transfer, so
// a refused line returns 0. OnBody follows the same rule.
size_t OnHeader(char* data, size_t size, size_t count, void* userdata) {
  const size_t length = size * count;
  return ReadHeaderLine(Of(userdata), std::string_view(data, length)) ? length : 0;
}

size_t OnBody(char* data, size_t size, size_t count, void* userdata) {
  const size_t length = size * count;
  return ReadBody(Of(userdata), std::string_view(data, length)) ? length : 0;
}

// A nonzero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK. This catches a
// cancellation that arrives while curl_multi_perform is at work; the loop in Run catches the
// others.
int OnProgress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return Of(userdata).abortRequested.load() ? 1 : 0;
}

// libcurl's multi handle on one thread of its own, woken by curl_multi_wakeup.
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

  // Guards queued_ and stop_, and the creation of multi_ and the thread in Start. active_ needs no
  // lock, as only Run and the methods it calls use it.
  std::mutex mutex_;
  std::vector<std::shared_ptr<HttpTransfer>> queued_;
  bool stop_ = false;
  void* multi_ = nullptr;
  std::thread thread_;
  // The thread's own: transfers in the multi handle.
  std::vector<std::shared_ptr<HttpTransfer>> active_;
};

}  // namespace

void HttpTransport::Start(std::shared_ptr<HttpTransfer> transfer) {
  HttpTransferThread::Instance().Start(std::move(transfer));
}

void HttpTransport::Wake() { HttpTransferThread::Instance().Wake(); }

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
  // The thread is joinable only if Start has run. It has to be joined before the multi handle is
  // freed, because Run uses that handle until it returns.
  if (thread_.joinable()) {
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    thread_.join();
  }
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpTransferThread::Start(std::shared_ptr<HttpTransfer> transfer) {
  std::lock_guard lock(mutex_);
  if (!multi_) {
    // Set before the thread is created, so Run can read it without the lock; it keeps this value
    // for the thread's whole life.
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
  }
  queued_.push_back(std::move(transfer));
  // A wake-up sent while the thread is busy makes its next curl_multi_poll return at once, so a
  // transfer queued at that moment does not wait out the poll's timeout.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpTransferThread::Wake() {
  std::lock_guard lock(mutex_);
  // Without a multi handle no transfer has been started, so there is nothing to wake.
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpTransferThread::Run() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  for (;;) {
    std::vector<std::shared_ptr<HttpTransfer>> incoming;
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      // Taking the whole queue in one swap keeps the lock short: Begin runs without it, and the
      // main thread is not held up in Start.
      incoming.swap(queued_);
    }
    for (auto& transfer : incoming) Begin(transfer);
    // Cancelled transfers leave at once, whatever they were waiting for.
    for (auto& transfer : active_) {
      // `easy` is null once Release has run. A transfer that failed inside Begin is still in
      // active_ at this point, and the check keeps it from being finished twice.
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
      // Gives back the pointer that Begin stored with CURLOPT_PRIVATE, which leads from libcurl's
      // handle to our transfer.
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      // The result is passed by value because the message does not outlive the removal of its
      // handle in Release.
      if (transfer) Finish(*transfer, message->data.result);
    }
    // Finish leaves the transfer in active_, since it can be called while that vector is being
    // walked. Finished ones are dropped here, after both loops.
    std::erase_if(active_, [](const auto& transfer) { return transfer->finished.load(); });
    // Sleeps until a socket is ready, a wake-up comes or at most a second has passed.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // On shutdown the transfers still under way are settled here, which releases their handles
  // before the destructor frees the multi handle.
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
  if (!BeginTransfer(t)) return;
  CURL* easy = curl_easy_init();
  if (!easy) {
    t.result = WebRequest::Result::ConnectionError;
    t.error = "cannot create a transfer";
    t.finished.store(true);
    return;
  }
  t.easy = easy;
  // libcurl keeps this pointer and others into `t` set below, so the transfer must stay alive and
  // in place until Release.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, t.settings.maxRedirects)));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (t.trustBundle) {
    // CURL_BLOB_COPY makes libcurl take its own copy, so neither the local struct nor the bundle
    // has to outlive this call.
    curl_blob blob{const_cast<char*>(t.trustBundle->data()), t.trustBundle->size(), CURL_BLOB_COPY};
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
  }
  // Keeps libcurl from using signals for timeouts, which do not mix with a program of several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, t.settings.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.settings.maxResponseBytes));
  double connect = t.settings.connectTimeoutSeconds;
  if (t.timeoutSeconds > 0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t.timeoutSeconds * 1000.0));
    // Connecting may not take longer than the whole transfer: with 10 s to connect and a timeout
    // of 2.5 s, both limits become 2500 ms. A timeout of 0 sets no overall limit and leaves the
    // connect limit as configured.
    connect = std::min(connect, t.timeoutSeconds);
  }
  if (connect > 0) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect * 1000.0));
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  // Progress calls are off by default in libcurl; without this line OnProgress would not run.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer.data());
  // No "100 continue" round trip before a body.
  t.headerList = curl_slist_append(t.headerList, "Expect:");
  if (t.method == WebRequest::Method::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The explicit size lets the body contain zero bytes. CURLOPT_POSTFIELDS does not copy, so
    // t.body must stay unchanged until the transfer ends.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.data());
    if (auto type = PostContentType(t))
      t.headerList = curl_slist_append(t.headerList, ("Content-Type: " + *type).c_str());
  }
  for (const auto& header : t.requestHeaders) {
    // libcurl reads "Name:" with nothing after it as an order to leave that header out; "Name;"
    // sends it with an empty value.
    const std::string line =
        header.value.empty() ? header.name + ";" : fmt::format("{}: {}", header.name, header.value);
    t.headerList = curl_slist_append(t.headerList, line.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);
  // Added before the multi handle gets it, so that a failed start is cleared from active_ by Run
  // like other finished transfers.
  active_.push_back(transfer);
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    t.error = "cannot start the transfer";
    Finish(t, CURLE_FAILED_INIT);
  }
}

// Turns libcurl's code into the error text, adding the detail from errorBuffer if there is one.
// Release runs before SettleTransfer, so libcurl has let go of the transfer by the time `finished`
// tells the main thread to read it.
void HttpTransferThread::Finish(HttpTransfer& t, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  std::string transportError;
  if (code != CURLE_OK) {
    const std::string detail(t.errorBuffer.data());
    transportError =
        detail.empty() ? curl_easy_strerror(code) : fmt::format("{}: {}", curl_easy_strerror(code), detail);
  }
  Release(t);
  SettleTransfer(t, transportError, code == CURLE_FILESIZE_EXCEEDED);
}

// The handle leaves the multi handle before it is cleaned up, and the header list is freed last
// because the handle refers to it. Clearing both pointers makes a second call do nothing.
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
