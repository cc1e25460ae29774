/*
 * Wraps a native web view whose owner is a component on a scene object, while UWebView itself is a
 * plain C++ object holding only a handle to it. Each frame the host pumps the view, which calls
 * back into UWebView's virtual hooks. Either side may go first: the handle turns empty when the
 * host is destroyed, and a shared flag silences the hooks when the UWebView is disposed. Margins
 * are either fixed or recomputed from a followed UI element through its change listeners.
 */
#include "game/net/UWebView.h"

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIObject.h"
#include "platform/ui/UIStage.h"

namespace game {

// Owns the native view on the "WebView" object and lets it deliver its news once a frame.
class WebViewHost : public engine::Component {
 public:
  std::unique_ptr<engine::NativeWebView> view;
  // Cleared by Dispose: the hooks of a disposed view are never called.
  std::shared_ptr<bool> live = std::make_shared<bool>(true);

  void Update() override {
    if (!view) return;
    // A hook called from Pump may dispose this view. The flag makes Release keep it alive until
    // Pump has returned, since freeing it earlier would destroy the object whose method is still
    // running.
    pumping_ = true;
    view->Pump();
    pumping_ = false;
    if (!*live) view.reset();
  }
  void OnDestroy() override { Release(); }
  // Now, unless the view is delivering its news (a hook disposed it): then right after.
  void Release() {
    *live = false;
    if (!pumping_) view.reset();
  }

 private:
  bool pumping_ = false;
};

UWebView::UWebView(std::string useragent, bool transparent) {
  engine::GameObject* go = engine::GameObject::Create("WebView");
  engine::DontDestroyOnLoad(go);
  WebViewHost* host = go->AddComponent<WebViewHost>();
  host_ = host;
  engine::WebViewCallbacks callbacks;
  // Each callback holds its own share of the flag, so it can test it even after the host is gone,
  // and touches this only while the flag is true.
  auto hook = [this, live = host->live](void (UWebView::*f)(const std::string&)) {
    return [this, live, f](const std::string& msg) {
      if (*live) (this->*f)(msg);
    };
  };
  callbacks.onCall = hook(&UWebView::OnCall);
  callbacks.onError = hook(&UWebView::OnError);
  callbacks.onStarted = hook(&UWebView::OnStart);
  callbacks.onLoaded = hook(&UWebView::OnLoaded);
  host->view = engine::NativeWebView::Create({std::move(useragent), transparent}, std::move(callbacks));
  ApplyMargins({});
  host->view->SetVisibility(true);
}

UWebView::~UWebView() {
  // A subclass's hooks are gone by now: only the native view is let go.
  UWebView::Dispose(false);
}

engine::NativeWebView* UWebView::View() const {
  WebViewHost* host = host_.Get();
  return host ? host->view.get() : nullptr;
}

void UWebView::Load(const std::string& url) {
  if (auto* view = View()) view->Load(url);
}

float UWebView::GetProgress() const {
  auto* view = View();
  return view ? static_cast<float>(view->Progress()) / 100.0f : 0.0f;
}

bool UWebView::CanGoBack() const {
  auto* view = View();
  return view && view->CanGoBack();
}

bool UWebView::CanGoForward() const {
  auto* view = View();
  return view && view->CanGoForward();
}

void UWebView::GoBack() {
  if (CanGoBack()) View()->GoBack();
}

void UWebView::GoForward() {
  if (CanGoForward()) View()->GoForward();
}

// Right and bottom are distances from the far screen edges. With scale 2, origin (0, 0) and a
// 1920x1080 screen, a 300x200 element at global (100, 50) spans (200, 100) to (800, 500), giving
// margins 200, 100, 1120, 580.
engine::WebViewMargins UWebView::MarginsOf(const engine::ui::UIObject& target) {
  const auto& stage = engine::ui::UIStage::Instance();
  const float scale = stage.contentScale();
  const engine::Vector2 screen = stage.screenSize();
  const engine::Vector2 topLeft = target.LocalToGlobal({0.0f, 0.0f}) * scale + stage.origin();
  const engine::Vector2 bottomRight =
      target.LocalToGlobal({target.width(), target.height()}) * scale + stage.origin();
  auto px = [](float v) { return static_cast<int>(std::lround(v)); };
  return {px(topLeft.x), px(topLeft.y), px(screen.x - bottomRight.x), px(screen.y - bottomRight.y)};
}

void UWebView::SetMargins(engine::ui::UIObject* target) {
  // Dropping the old listeners first keeps repeated calls from stacking them up. With a null
  // target the last margins stay in force.
  Detach();
  if (!target) return;
  attach_ = target;
  positionListener_ = target->onPositionChanged().Add([this] { FollowAttached(); });
  sizeListener_ = target->onSizeChanged().Add([this] { FollowAttached(); });
  FollowAttached();
}

void UWebView::SetMargins(int left, int top, int right, int bottom) {
  Detach();
  ApplyMargins({left, top, right, bottom});
}

void UWebView::FollowAttached() {
  if (engine::ui::UIObject* target = attach_.Get()) ApplyMargins(MarginsOf(*target));
}

void UWebView::ApplyMargins(const engine::WebViewMargins& margins) {
  // Remembered even when there is no view to receive them.
  margins_ = margins;
  if (auto* view = View()) view->SetMargins(margins);
}

void UWebView::Detach() {
  // The followed element may already be destroyed; then there is nothing to unsubscribe from and
  // only the ids are cleared.
  if (engine::ui::UIObject* target = attach_.Get()) {
    target->onPositionChanged().Remove(positionListener_);
    target->onSizeChanged().Remove(sizeListener_);
  }
  attach_ = nullptr;
  positionListener_ = sizeListener_ = 0;
}

void UWebView::Dispose() { Dispose(true); }

void UWebView::Dispose(bool) {
  // Makes an explicit Dispose followed by the destructor harmless: the second call returns here.
  if (disposed_) return;
  disposed_ = true;
  Detach();
  if (WebViewHost* host = host_.Get()) {
    // The native view goes now, so no hook is called after Dispose; its object at the frame's end.
    host->Release();
    engine::Destroy(host->gameObject());
  }
  host_ = nullptr;
}

}  // namespace game
