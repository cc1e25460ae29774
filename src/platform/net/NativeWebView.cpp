/*
 * Decides which web view the caller gets and supplies the fallback that hands addresses to the
 * system browser. Create asks an installed factory first, then, outside Emscripten, the helper
 * process, and ends at the browser view. The browser view's Load only stores the outcome in a
 * string; Pump turns it into a callback later.
 */
#include "platform/net/NativeWebView.h"

#include <utility>

#include "platform/core/Log.h"
#ifndef __EMSCRIPTEN__
#include "platform/net/WebViewProcess.h"
#endif
#include "platform/sdk/LinkOpener.h"

namespace engine {

namespace {

// A static inside the function is built on first use, so SetFactory works however early it is
// called.
NativeWebView::Factory& TheFactory() {
  static NativeWebView::Factory factory;
  return factory;
}

// The system browser: it shows the page in its own window, so there is no progress, history or
// placement to report; the view says a page started when the browser has the address.
class BrowserWebView : public NativeWebView {
 public:
  explicit BrowserWebView(WebViewCallbacks callbacks) : callbacks_(std::move(callbacks)) {}

  void Load(const std::string& url) override {
    if (LinkOpener::Open(url)) {
      // One slot per outcome: a second successful Load before Pump replaces the first address, and
      // only the later one is reported.
      started_ = url;
    } else {
      failed_ = "cannot open " + url;
    }
  }
  int Progress() const override { return 0; }
  bool CanGoBack() const override { return false; }
  bool CanGoForward() const override { return false; }
  void GoBack() override {}
  void GoForward() override {}
  void SetMargins(const WebViewMargins&) override {}
  void SetVisibility(bool) override {}
  void Pump() override {
    // exchange empties the slot before the callback body runs, so a Load made inside the callback
    // leaves a fresh outcome that is not wiped afterwards.
    if (!started_.empty() && callbacks_.onStarted) callbacks_.onStarted(std::exchange(started_, {}));
    if (!failed_.empty() && callbacks_.onError) callbacks_.onError(std::exchange(failed_, {}));
  }

 private:
  WebViewCallbacks callbacks_;
  std::string started_;
  std::string failed_;
};

}  // namespace

std::unique_ptr<NativeWebView> NativeWebView::CreateBrowserView(WebViewCallbacks callbacks) {
  return std::make_unique<BrowserWebView>(std::move(callbacks));
}

std::unique_ptr<NativeWebView> NativeWebView::Create(const WebViewOptions& options,
                                                     WebViewCallbacks callbacks) {
  if (TheFactory()) return TheFactory()(options, std::move(callbacks));
#ifdef __EMSCRIPTEN__
  Log::Info("web view: pages open in a new tab of the browser");
#else
  // Start takes the callbacks by const reference, so they are still whole for the browser view
  // when it returns null.
  if (auto helper = WebViewProcess::Start(options, callbacks)) {
    Log::Info("web view: pages show in the embedded view (roadbrawl-webview)");
    return helper;
  }
  Log::Info("web view: no embedded view here; pages open in the system browser");
#endif
  return CreateBrowserView(std::move(callbacks));
}

void NativeWebView::SetFactory(Factory factory) { TheFactory() = std::move(factory); }

}  // namespace engine
