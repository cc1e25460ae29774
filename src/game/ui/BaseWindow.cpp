/*
 * Runs a window's life: joining the stage triggers Init once, Show activates it and plays an
 * opening, Close plays a closing, and FinishClose takes it off its layer and disposes it. Opening
 * and closing both choose between the pane's own transition, built-in tweens when the pane has a
 * kAutoFadeInName child, and no animation. SetRoot has to come before Show, which does nothing
 * without a layer. Animation callbacks hold references that they check before use, because the
 * window or its pane may be gone by then.
 */
#include "game/ui/BaseWindow.h"

#include <charconv>
#include <cmath>

#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/ui/PackageComNamePair.h"
#include "game/ui/UIManager.h"
#include "platform/core/Charconv.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIStage.h"

namespace game {

using engine::Ease;
using engine::Tweens;
using engine::ui::RelationType;
using engine::ui::UIComponent;
using engine::ui::UIGraph;
using engine::ui::UIRef;

namespace {

// The mask alpha a placeholder's data asks for; 0 when it asks for none.
float MaskAlphaOf(const std::string& data) {
  float value = 0.0f;
  const char* begin = data.data();
  const char* end = begin + data.size();
  while (begin < end && *begin == ' ') ++begin;
  const auto [ptr, ec] = engine::FromChars(begin, end, value);
  // Text after the number is ignored, so "0.5 dark" gives 0.5. The finite test turns away "inf"
  // and "nan", which can parse as floats.
  if (ec != std::errc() || ptr == begin || !std::isfinite(value)) return 0.0f;
  return value > 0.001f ? value : 0.0f;
}

}  // namespace

BaseWindow::BaseWindow(std::string name) {
  SetFocusable(true);
  bringToFontOnClick = engine::ui::UIStage::Instance().bringWindowToFrontOnClick();
  // Init waits for the stage instead of running here, since a virtual call from this constructor
  // would not reach a derived OnInit.
  onAddedToStage().Add([this] { Init(); });
  onRemovedFromStage().Add([] {});
  // Listening in the capture phase lets the window come forward before a child handles the touch.
  // The flag is read at each touch, so it can be changed later.
  onCapture(engine::ui::EventType::TouchBegin).Add([this] {
    if (bringToFontOnClick) BringToFront();
  });
  SetName(std::move(name));
}

BaseWindow::~BaseWindow() = default;

// The last child of the layer is the front one; a window without a parent is never top.
bool BaseWindow::isTop() const {
  const UIComponent* owner = parent();
  return owner && owner->numChildren() > 0 && owner->GetChildAt(owner->numChildren() - 1) == this;
}

// Replaces and disposes the previous pane; null just removes it.
void BaseWindow::SetContentPane(std::shared_ptr<UIComponent> pane) {
  UIComponent* current = contentPane_.Get();
  // Without this, setting the same pane again would dispose it and then add it back.
  if (current == pane.get()) return;
  if (current) RemoveChild(current, /*dispose=*/true);
  // Cleared before the add, so if AddChild fails contentPane_ stays empty and
  // InitContentFromConfig reports failure.
  contentPane_.Reset();
  if (!pane) return;
  UIComponent* added = static_cast<UIComponent*>(AddChild(pane));
  if (!added) return;
  contentPane_ = added;
  added->SetName(name());
  MakeFullScreen();
  UIComponent& root = engine::ui::UIStage::Instance().root();
  const UIComponent* container = layerObj.Get();
  // The starting size comes from the layer when there is one; the relations below then follow the
  // stage root.
  if (container) {
    added->SetSize(container->width(), container->height());
  } else {
    added->SetSize(root.width(), root.height());
  }
  added->AddRelation(&root, RelationType::Size);
  added->AddRelation(&root, RelationType::CenterX);
  added->AddRelation(&root, RelationType::CenterY);
}

void BaseWindow::SetRoot(UIComponent* root, UILayer newLayer) {
  // Stored before AddChild: joining the stage can run Init at once, and a pane set in OnInit takes
  // its size from layerObj.
  layerObj = root;
  layer = newLayer;
  if (root && parent() != root) root->AddChild(static_cast<engine::ui::UIObject*>(this));
}

void BaseWindow::Init() {
  if (inited) return;
  isOpenAnimationCmp = false;
  // Set before OnInit, so a nested call returns early. Later returns to the stage do not
  // initialise the window again.
  inited = true;
  OnInit();
}

void BaseWindow::Show() {
  if (!layerObj) {
    engine::Log::Error("win root is null..");
    return;
  }
  SetActive(true);
  SetTouchable(true);
  isClose = false;
  isHide = false;
  // The flags are already in place when the hook runs, and the hook runs before any animation
  // starts.
  OnShown();
  PlayOpenAnimation();
}

// The pane's own transition wins over the placeholder's bounce, and with neither the pane is
// simply put at the origin.
void BaseWindow::PlayOpenAnimation() {
  isOpenAnimationCmp = false;
  UIComponent* pane = contentPane_.Get();
  engine::ui::UIObject* placeholder = pane ? pane->GetChild(kAutoFadeInName) : nullptr;
  engine::ui::UITransition* openAni = pane ? pane->GetTransition(kOpenTransition) : nullptr;
  UIRef<BaseWindow> me = self();
  if (openAni) {
    openAni->Play(
        [me] {
          if (BaseWindow* w = me.Get()) w->OpenAnimationCmp();
        },
        /*ignoreTimeScale=*/true);
    return;
  }
  if (!placeholder) {
    if (pane) pane->SetXY(0, 0);
    // When HaveOpenAnimation is true nothing here reports the window as opened, so that is left to
    // the window's own animation.
    if (!HaveOpenAnimation()) OpenAnimationCmp();
    return;
  }
  // The built-in bounce-in: dropped from above, tilted, settling with a bounce. A window shown
  // again before an earlier bounce ended starts over.
  KillOpenTweens();
  // The starting pose is set directly, so the pane is not seen at rest before the first tween
  // step.
  pane->SetXY(0, kBounceInStartY);
  pane->SetPivot(0.5f, 0.5f);
  pane->SetRotationX(kBounceInTilt);
  pane->SetRotationY(kBounceInTilt);
  UIRef<UIComponent> paneRef(pane);
  const engine::TweenOwner owner = pane->tweenOwner();
  openTweens_[0] = Tweens::Value(owner, kBounceInTilt, 0.0f, kBounceInDuration,
                                 [paneRef](float v) {
                                   if (UIComponent* p = paneRef.Get()) p->SetRotationX(v);
                                 })
                       .SetEase(Ease::OutBounce)
                       .SetUnscaled();
  openTweens_[1] = Tweens::Value(owner, kBounceInTilt, 0.0f, kBounceInDuration,
                                 [paneRef](float v) {
                                   if (UIComponent* p = paneRef.Get()) p->SetRotationY(v);
                                 })
                       .SetEase(Ease::OutBounce)
                       .SetUnscaled();
  // The three tweens last equally long, and this one alone carries the completion, so the opening
  // is reported once. Unscaled time keeps them moving while game time is stopped.
  openTweens_[2] = Tweens::Value(owner, kBounceInStartY, 0.0f, kBounceInDuration,
                                 [paneRef](float v) {
                                   if (UIComponent* p = paneRef.Get()) p->SetY(v);
                                 })
                       .SetEase(Ease::OutBounce)
                       .SetUnscaled()
                       .OnComplete([me] {
                         if (BaseWindow* w = me.Get()) w->OpenAnimationCmp();
                       });
  const float maskAlpha = MaskAlphaOf(placeholder->data());
  if (maskAlpha > 0.0f) ShowBackgroundMask(maskAlpha);
}

// Looked up by name, so showing the window again reuses the mask instead of stacking a second one.
// Child index 0 puts it behind the pane.
void BaseWindow::ShowBackgroundMask(float alpha) {
  UIGraph* mask = GetChildAs<UIGraph>(kMaskName);
  if (!mask) {
    auto created = std::make_shared<UIGraph>();
    mask = created.get();
    AddChildAt(std::move(created), 0);
  }
  mask->SetName(kMaskName);
  bgMask = mask;
  // Touches outside the content reach the mask (and stop there) instead of what lies below.
  if (UIComponent* pane = contentPane_.Get()) pane->SetOpaque(false);
  engine::Color fill = fadeWinBGMaskColor;
  // The fill has its own alpha and the tween raises the object's alpha to `alpha`; on screen they
  // multiply. With alpha 0.8 and a scale of 1 the result is 0.8 * 0.8 = 0.64.
  fill.a = alpha * fadeWinBGMaskAlphaScale;
  mask->DrawRect(width(), height(), 0.0f, engine::Color::clear, fill);
  AddRelation(mask, RelationType::Size);
  mask->SetAlpha(0.0f);
  UIRef<UIGraph> maskRef(mask);
  openTweens_[3] = Tweens::Value(mask->tweenOwner(), 0.0f, alpha, fadeAnimOpenTime,
                                 [maskRef](float v) {
                                   if (UIGraph* m = maskRef.Get()) m->SetAlpha(v);
                                 })
                       .SetEase(Ease::Linear)
                       .SetUnscaled();
}

// Slots 0 to 2 hold the bounce and slot 3 the mask fade. Close calls this for windows that never
// bounced too.
void BaseWindow::KillOpenTweens() {
  for (engine::Tween& tween : openTweens_) tween.Kill();
}

void BaseWindow::OpenAnimationCmp() {
  // Set first, so listeners and the hook already see the window as open.
  isOpenAnimationCmp = true;
  EventDispatcher::Singleton().DispatchEvent(EventID::WindowOpenAnimationCmp, std::any(name()));
  OnOpenAnimationCmp();
}

// With `close` true the window stays active, which leaves a closing animation visible; touches
// stop either way. It clears isClose, so calling it after Close would erase that mark.
void BaseWindow::Hide(bool close) {
  isClose = false;
  isHide = true;
  SetTouchable(false);
  if (!close) SetActive(false);
  OnHide();
}

// OnClose runs as closing begins; removal and the close event wait for FinishClose.
void BaseWindow::Close() {
  isClose = true;
  OnClose();
  UIComponent* pane = contentPane_.Get();
  engine::ui::UIObject* placeholder = pane ? pane->GetChild(kAutoFadeInName) : nullptr;
  engine::ui::UITransition* closeAni = pane ? pane->GetTransition(kCloseTransition) : nullptr;
  // An open animation still running must not report the window opened while it closes.
  if (pane) {
    if (engine::ui::UITransition* openAni = pane->GetTransition(kOpenTransition)) {
      openAni->Stop(/*setToComplete=*/true, /*processCallback=*/false);
    }
  }
  KillOpenTweens();
  UIRef<BaseWindow> me = self();
  if (closeAni) {
    closeAni->Play(
        [me] {
          if (BaseWindow* w = me.Get()) w->FinishClose();
        },
        /*ignoreTimeScale=*/true);
    return;
  }
  if (!placeholder) {
    // With no animation the window is off its layer and disposed before Close returns.
    FinishClose();
    return;
  }
  if (UIGraph* mask = GetChildAs<UIGraph>(kMaskName)) {
    UIRef<UIGraph> maskRef(mask);
    // Fades from the current alpha, so closing during the opening fade does not make the mask
    // jump.
    Tweens::Value(mask->tweenOwner(), mask->alpha(), 0.0f, fadeAnimCloseTime,
                  [maskRef](float v) {
                    if (UIGraph* m = maskRef.Get()) m->SetAlpha(v);
                  })
        .SetEase(Ease::Linear)
        .SetUnscaled();
  }
  // Moves the pivot from the centre to a corner, so the pane swings away around that corner.
  pane->SetPivot(0.0f, 1.0f);
  UIRef<UIComponent> paneRef(pane);
  // Owned by the window, not the pane: the pane may be replaced while the window closes, and the
  // close must still finish.
  Tweens::Value(tweenOwner(), pane->rotation(), -180.0f, fadeAnimCloseTime,
                [paneRef](float v) {
                  if (UIComponent* p = paneRef.Get()) p->SetRotation(v);
                })
      .SetEase(Ease::InQuart)
      .SetUnscaled()
      .OnComplete([me] {
        if (BaseWindow* w = me.Get()) w->FinishClose();
      });
}

void BaseWindow::FinishClose() {
  // Two Close calls can start two animations that both end here; the second must not remove the
  // window or raise the event again.
  if (closeFinished_) return;
  closeFinished_ = true;
  // Copied while the window is intact, for use after Dispose.
  const std::string windowName = name();
  // Held until the event is raised: leaving the layer drops the layer's ownership.
  std::shared_ptr<engine::ui::UIObject> keep = shared_from_this();
  if (UIComponent* owner = parent()) owner->RemoveChild(this, /*dispose=*/false);
  Dispose();
  // Raised last, so listeners find the window already off its layer.
  EventDispatcher::Singleton().DispatchEvent(EventID::WindowCloseAnimationCmp, std::any(windowName));
}

void BaseWindow::BringToFront() {
  UIComponent* owner = parent();
  if (owner && owner->numChildren() > 0) owner->SetChildIndex(this, owner->numChildren() - 1);
}

void BaseWindow::CenterOn(UIComponent* root, bool restraint) {
  if (!root) return;
  // Truncated to whole units: a 500-wide window in a 1135-wide root gets 317, not 317.5.
  SetXY(std::trunc((root->width() - width()) * 0.5f), std::trunc((root->height() - height()) * 0.5f));
  if (restraint) {
    AddRelation(root, RelationType::CenterX);
    AddRelation(root, RelationType::CenterY);
  }
}

void BaseWindow::Dispose() {
  // A disposed window is gone for the game even while something still holds its memory.
  StopListening();
  UIComponent::Dispose();
}

// True only when the pane was created and also accepted as a child.
bool BaseWindow::InitContentFromConfig(const PackageComNamePair& entry) {
  auto pane = UIManager::Singleton().CreateUIPage(entry.package, entry.name, /*resize=*/true);
  if (!pane) {
    engine::Log::Errorf("window {}: no content item {} in package {}", name(), entry.name, entry.package);
    return false;
  }
  SetContentPane(std::move(pane));
  return contentPane() != nullptr;
}

}  // namespace game
