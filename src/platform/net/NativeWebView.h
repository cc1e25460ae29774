#pragma once
// The platform's embedded web view: a page shown over the game window, inset from the window's
// edges by margins in screen pixels. On the desktop it is a WebKitGTK window of the helper program
// "roadbrawl-webview" (beside the executable) that follows the game window; where that helper
// cannot run (no display, no helper, a headless run) the address goes to the system browser through
// the link opener instead, and the view only reports that it started.
//
// Callbacks come on the main thread from Pump(), which the owner calls once a frame.
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WebViewOptions {
  std::string userAgent;  // empty: the platform's own
  bool transparent = false;
};

struct WebViewCallbacks {
  std::function<void(const std::string& message)> onCall;   // a message from the page's script
  std::function<void(const std::string& message)> onError;  // a load error or an HTTP error
  std::function<void(const std::string& url)> onStarted;    // a page started loading
  std::function<void(const std::string& url)> onLoaded;     // a page finished loading
};

struct WebViewMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const WebViewMargins&) const = default;
};

class NativeWebView {
 public:
  using Factory = std::function<std::unique_ptr<NativeWebView>(const WebViewOptions&, WebViewCallbacks)>;

  // The helper's view when it can run, else the browser's.
  static std::unique_ptr<NativeWebView> Create(const WebViewOptions& options, WebViewCallbacks callbacks);
  // Tests put their own views in place (null: the platform's again).
  static void SetFactory(Factory factory);
  // A view that hands every address to the link opener.
  static std::unique_ptr<NativeWebView> CreateBrowserView(WebViewCallbacks callbacks);

  virtual ~NativeWebView() = default;

  virtual void Load(const std::string& url) = 0;
  virtual int Progress() const = 0;  // 0 to 100
  virtual bool CanGoBack() const = 0;
  virtual bool CanGoForward() const = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void SetMargins(const WebViewMargins& margins) = 0;
  virtual void SetVisibility(bool visible) = 0;
  // Delivers what happened since the last call.
  virtual void Pump() {}
};

}  // namespace engine
