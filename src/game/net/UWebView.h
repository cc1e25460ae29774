#pragma once
// A web page shown in the platform's embedded web view over the game's UI, optionally glued to the
// rectangle of a UI element: the view's margins follow the element whenever it moves or is resized.
// The native view lives on a hidden scene object "WebView" kept across scene loads; Dispose (or
// the destructor) destroys it once. Subclasses hear the page through the hooks.
#include <string>

#include "platform/core/Handle.h"
#include "platform/net/NativeWebView.h"
#include "platform/ui/UIRef.h"

namespace engine {
class GameObject;
namespace ui {
class UIObject;
}
}  // namespace engine

namespace game {

class WebViewHost;

class UWebView {
 public:
  UWebView() : UWebView(std::string(), false) {}
  explicit UWebView(std::string useragent) : UWebView(std::move(useragent), false) {}
  explicit UWebView(const char* useragent) : UWebView(std::string(useragent ? useragent : ""), false) {}
  explicit UWebView(bool transparent) : UWebView(std::string(), transparent) {}
  UWebView(std::string useragent, bool transparent);
  virtual ~UWebView();
  UWebView(const UWebView&) = delete;
  UWebView& operator=(const UWebView&) = delete;

  void Load(const std::string& url);
  // 0 to 1; 0 without a view.
  float GetProgress() const;
  bool CanGoBack() const;
  bool CanGoForward() const;
  void GoBack();
  void GoForward();

  // Follows `target` (nothing more when null): margins now and whenever it moves or changes size.
  void SetMargins(engine::ui::UIObject* target);
  // Fixed margins in screen pixels; any followed element is let go.
  void SetMargins(int left, int top, int right, int bottom);
  // The margins last given to the view.
  const engine::WebViewMargins& margins() const { return margins_; }

  void Dispose();
  bool disposed() const { return disposed_; }

  // The margins that put a view over `target`'s rectangle, in screen pixels (origin top left).
  static engine::WebViewMargins MarginsOf(const engine::ui::UIObject& target);

 protected:
  virtual void Dispose(bool disposing);
  virtual void OnCall(const std::string& msg) {}
  virtual void OnError(const std::string& msg) {}
  virtual void OnStart(const std::string& msg) {}
  virtual void OnLoaded(const std::string& msg) {}

 private:
  engine::NativeWebView* View() const;
  void Detach();
  void ApplyMargins(const engine::WebViewMargins& margins);
  void FollowAttached();

  engine::Handle<WebViewHost> host_;
  engine::ui::UIRef<engine::ui::UIObject> attach_;
  int positionListener_ = 0;
  int sizeListener_ = 0;
  engine::WebViewMargins margins_;
  bool disposed_ = false;
};

}  // namespace game
