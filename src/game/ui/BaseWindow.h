#pragma once
// The base of every window: a UI component that the window manager creates, hangs on a layer and
// shows, hides and closes. It holds the window's content pane, runs the life-cycle hooks concrete
// windows override, plays the open and close animations and raises the window events.
//
// Open animation, chosen by the content: a transition "openAni" plays as it is; else a child
// "AutoFadeInAnimation" (a placeholder a designer drops into the item) gives a bounce-in and, when
// its data is a number above 0.001, a black background mask faded to that alpha; else the window
// counts as opened at once. Every open and close animation runs on unscaled time, so windows open
// at full speed while the game runs in slow motion.
#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/EventListener.h"
#include "game/ui/UILayer.h"
#include "platform/core/Color.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UIRef.h"

namespace game {

struct PackageComNamePair;

class BaseWindow : public engine::ui::UIComponent, public EventListener {
 public:
  static constexpr float fadeAnimOpenTime = 0.2f;   // seconds of the mask's fade-in
  static constexpr float fadeAnimCloseTime = 0.3f;  // seconds of the built-in close and the mask's fade-out
  static inline engine::Color fadeWinBGMaskColor = engine::Color::black;
  static inline float fadeWinBGMaskAlphaScale = 1.0f;

  static constexpr const char* kAutoFadeInName = "AutoFadeInAnimation";
  static constexpr const char* kMaskName = "__bgmask__";
  static constexpr const char* kOpenTransition = "openAni";
  static constexpr const char* kCloseTransition = "closeAni";
  static constexpr float kBounceInDuration = 0.5f;
  static constexpr float kBounceInStartY = -150.0f;
  static constexpr float kBounceInTilt = 40.0f;  // degrees about X and Y at the start of the bounce-in

  explicit BaseWindow(std::string name);
  ~BaseWindow() override;

  bool isClose = false;
  bool isHide = false;
  engine::ui::UIRef<engine::ui::UIGraph> bgMask;
  bool bringToFontOnClick = false;
  UILayer layer = UILayer::MainUI;
  engine::ui::UIRef<engine::ui::UIComponent> layerObj;
  bool isOpenAnimationCmp = false;
  bool inited = false;

  engine::ui::UIComponent* contentPane() const { return contentPane_.Get(); }
  // Replaces (and disposes) the current pane; the new one fills the screen and follows its size.
  void SetContentPane(std::shared_ptr<engine::ui::UIComponent> pane);

  bool IsShow() const { return !isHide && !isClose; }
  bool isShowing() const { return parent() != nullptr; }
  bool isTop() const;

  virtual void OpenAnimationCmp();
  virtual void SetLanguage(const std::string& lang) {}
  // True for a window that reports the end of its open animation itself.
  virtual bool HaveOpenAnimation() { return false; }
  virtual bool IsOpenAnimationCmp() { return true; }
  virtual void OnInit() {}
  virtual void OnShown() {}
  virtual void OnHide() {}
  virtual void OnOpenAnimationCmp() {}
  virtual void OnClose() {}
  virtual void OnSystemBackKey() {}
  virtual void OnBecomeTop() {}
  virtual void HandleMessage(int msgId, const std::any& para) {}

  void SetRoot(engine::ui::UIComponent* root, UILayer layer);
  // OnInit once per instance (on the first arrival on the stage).
  void Init();
  void Show();
  // close = true keeps the window active so that its close animation can be seen.
  void Hide(bool close);
  // OnClose, the close animation, then removal from the layer, disposal and WindowCloseAnimationCmp.
  void Close();
  void BringToFront();
  // Centres on `root` (whole units); with `restraint` it stays centred when the root resizes.
  void CenterOn(engine::ui::UIComponent* root, bool restraint);

  void Dispose() override;

 protected:
  // The content pane from the window's package item. A missing package or item is logged and
  // leaves the window without content (it still opens and closes).
  bool InitContentFromConfig(const PackageComNamePair& entry);

 private:
  void PlayOpenAnimation();
  void ShowBackgroundMask(float alpha);
  void FinishClose();
  void KillOpenTweens();
  engine::ui::UIRef<BaseWindow> self() { return engine::ui::UIRef<BaseWindow>(this); }

  engine::ui::UIRef<engine::ui::UIComponent> contentPane_;
  bool closeFinished_ = false;
  engine::Tween openTweens_[4];  // the bounce (x tilt, y tilt, drop) and the mask's fade-in
};

}  // namespace game
