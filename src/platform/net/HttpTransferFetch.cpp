// The page's transport: the browser's fetch. Its promises settle on the page's one thread between
// frames, and each step calls back in here: the status line and headers, every piece of the body as
// it streams in, the end. Nothing waits. What the browser decides for the page: it follows redirects
// itself (its own limit, not maxRedirects), checks certificates against its own store, decompresses
// bodies, and answers only what the page's origin may read (CORS).
#include <emscripten.h>
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/net/HttpTransfer.h"

namespace engine {

namespace {

struct Transfers {
  int nextId = 1;
  std::unordered_map<int, std::shared_ptr<HttpTransfer>> active;
};

Transfers& T() {
  static Transfers transfers;
  return transfers;
}

HttpTransfer* Find(int id) {
  auto it = T().active.find(id);
  return it == T().active.end() ? nullptr : it->second.get();
}

}  // namespace

}  // namespace engine

// The browser's side, in HttpTransferFetch.js (linked as a JavaScript library).
extern "C" {
void roadbrawl_fetch_start(int id, const char* method, const char* url, const char* headers, const void* body,
                           int bodyLength, int timeoutMs);
void roadbrawl_fetch_abort(int id);

// Called by the browser's side: the status line and the header lines, each ending in CRLF, then a
// blank line.
EMSCRIPTEN_KEEPALIVE int roadbrawl_fetch_head(int id, const char* block) {
  engine::HttpTransfer* transfer = engine::Find(id);
  if (!transfer) return 0;
  std::string_view rest(block);
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
    if (!engine::ReadHeaderLine(*transfer, line)) return 0;
    rest.remove_prefix(line.size());
  }
  return 1;
}

EMSCRIPTEN_KEEPALIVE int roadbrawl_fetch_body(int id, const char* data, int length) {
  engine::HttpTransfer* transfer = engine::Find(id);
  if (!transfer || transfer->abortRequested.load()) return 0;
  return engine::ReadBody(*transfer, std::string_view(data, static_cast<std::size_t>(length))) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void roadbrawl_fetch_end(int id, const char* error, int timedOut) {
  auto it = engine::T().active.find(id);
  if (it == engine::T().active.end()) return;
  std::shared_ptr<engine::HttpTransfer> transfer = std::move(it->second);
  engine::T().active.erase(it);
  std::string why(error);
  if (timedOut) {
    why = fmt::format("timed out after {} s", transfer->timeoutSeconds);
  } else if (!why.empty()) {
    why = "the browser could not fetch it: " + why;
  }
  engine::SettleTransfer(*transfer, why, false);
}

}  // extern "C"

namespace engine {

void HttpTransport::Start(std::shared_ptr<HttpTransfer> transfer) {
  HttpTransfer& t = *transfer;
  if (!BeginTransfer(t)) return;
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& header : t.requestHeaders) headers[header.name] = header.value;
  if (auto type = PostContentType(t)) headers["Content-Type"] = *type;
  const int id = T().nextId++;
  T().active.emplace(id, transfer);
  const bool post = t.method == WebRequest::Method::Post;
  roadbrawl_fetch_start(id, post ? "POST" : "GET", t.url.c_str(),
                        headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(),
                        post ? t.body.data() : nullptr, post ? static_cast<int>(t.body.size()) : 0,
                        static_cast<int>(t.timeoutSeconds * 1000.0));
}

void HttpTransport::Wake() {
  for (const auto& [id, transfer] : T().active) {
    if (transfer->abortRequested.load()) roadbrawl_fetch_abort(id);
  }
}

}  // namespace engine
