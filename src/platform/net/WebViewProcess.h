#pragma once
// The embedded web view on the desktop: the helper program "roadbrawl-webview" (WebKitGTK) in its
// own process, talked to over its standard input and output in JSON lines. The helper shows the
// page in an undecorated window kept above the game window, at the game window's place inset by the
// margins; Pump sends the place again whenever the game window or the margins change.
//
//   to the helper:   {"cmd":"load","url":...}  {"cmd":"back"}  {"cmd":"forward"}
//                    {"cmd":"geometry","x":..,"y":..,"width":..,"height":..}  {"cmd":"visible","on":..}
//   from the helper: {"event":"started"|"loaded","url":...}  {"event":"error"|"call","message":...}
//                    {"event":"progress","value":0..100}  {"event":"history","back":..,"forward":..}
//
// Closing its input ends the helper; a helper that dies is logged and the view goes quiet.
#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/NativeWebView.h"

namespace engine {

// One line of the helper, read.
struct WebViewEvent {
  enum class Kind { Unreadable, Started, Loaded, Error, Call, Progress, History, Unknown };
  Kind kind = Kind::Unreadable;
  std::string text;  // the url or the message
  int progress = 0;  // 0 to 100
  bool back = false, forward = false;

  static WebViewEvent Read(std::string_view line);
};

class WebViewProcess : public NativeWebView {
 public:
  // Null when there is no game window, no display or no helper beside the executable.
  static std::unique_ptr<WebViewProcess> Start(const WebViewOptions& options,
                                               const WebViewCallbacks& callbacks);
  // Starts `program` with `args` (tests start a stand-in helper this way).
  static std::unique_ptr<WebViewProcess> StartProgram(const std::string& program,
                                                      const std::vector<std::string>& args,
                                                      const WebViewCallbacks& callbacks);
  ~WebViewProcess() override;

  void Load(const std::string& url) override;
  int Progress() const override { return progress_; }
  bool CanGoBack() const override { return canGoBack_; }
  bool CanGoForward() const override { return canGoForward_; }
  void GoBack() override;
  void GoForward() override;
  void SetMargins(const WebViewMargins& margins) override;
  void SetVisibility(bool visible) override;
  void Pump() override;

  static constexpr std::size_t kMaxLineBytes = 1 << 20;

 private:
  void HandleLine(std::string_view line);
  WebViewProcess(pid_t pid, int toHelper, int fromHelper, WebViewCallbacks callbacks);
  void Send(const std::string& line);
  void SendGeometry();

  pid_t pid_;
  int toHelper_;
  int fromHelper_;
  WebViewCallbacks callbacks_;
  std::string pending_;
  int progress_ = 0;
  bool canGoBack_ = false;
  bool canGoForward_ = false;
  bool alive_ = true;
  WebViewMargins margins_;
  int placed_[4] = {-1, -1, -1, -1};  // the last place sent: x, y, width, height
};

}  // namespace engine
