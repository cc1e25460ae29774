#pragma once
// The stage: the screen (pixels, origin bottom left as input reports them) mapped to UI space
// (UI units, origin top left), the root component sized to it, touch dispatch, focus and the text
// direction. Touch begin captures its target: move and end of that touch go to it; a click is a
// begin and an end on the same object. Each event runs the capture phase (root → target), then the
// bubble phase (target → root).
#include <map>
#include <memory>

#include "platform/core/Vector2.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIRef.h"

namespace engine::ui {

class UIStage {
 public:
  static UIStage& Instance();
  // A fresh root and the default screen (tests).
  static void ResetForTests();

  UIComponent& root() { return *root_; }
  const std::shared_ptr<UIComponent>& rootPtr() const { return root_; }

  // Screen size in pixels (default 540 x 960) and pixels per UI unit (default 1); the root gets
  // screen / scale.
  void SetScreenSize(float widthPx, float heightPx);
  void SetContentScale(float pixelsPerUnit);
  // A portrait design (the game's canvas, e.g. 540 x 960): the scale then follows the screen so the
  // design fits, the root is the design's width and as tall as the screen allows; a screen wider
  // than the design's aspect shows the stage as a centred column (the scene fills the whole
  // screen behind it). A zero size returns to SetContentScale's fixed scale.
  void SetDesignSize(float width, float height);
  Vector2 screenSize() const { return screen_; }
  float contentScale() const { return scale_; }
  // Where the root's top-left corner sits on the screen, pixels from the top left.
  Vector2 origin() const { return origin_; }
  Vector2 ScreenToUI(Vector2 screenPoint) const;
  Vector2 UIToScreen(Vector2 uiPoint) const;

  // Touch input in screen pixels.
  void TouchBegin(Vector2 screenPoint, int touchId = 0);
  void TouchMove(Vector2 screenPoint, int touchId = 0);
  void TouchEnd(Vector2 screenPoint, int touchId = 0);
  // The same in UI coordinates.
  void TouchBeginUI(Vector2 uiPoint, int touchId = 0);
  void TouchMoveUI(Vector2 uiPoint, int touchId = 0);
  void TouchEndUI(Vector2 uiPoint, int touchId = 0);
  // Tap = begin and end at the same UI point.
  void TapUI(Vector2 uiPoint, int touchId = 0);

  // The top-most touchable object under a UI point, the root excluded; null when none.
  UIObject* HitTest(Vector2 uiPoint);
  bool IsTouchUI(Vector2 screenPoint);
  // At the last touch / pointer position.
  bool IsTouchUI();
  // Whether a touch pressed in this frame landed on a UI object. Code that reads the frame's presses
  // after the UI has handled them asks this too: a quick click may already have been released and
  // have changed what lies under the pointer.
  bool PressedOnUIThisFrame() const;
  void SetPointerPosition(Vector2 screenPoint) { pointer_ = screenPoint; }
  // The object that has the touch captured; null when none.
  UIObject* touchTarget(int touchId = 0) const;

  UIObject* focus() const { return focus_.Get(); }
  void SetFocus(UIObject* object) { focus_ = object; }

  // A popup (a combo box's drop-down...) sits on top of the root; a touch that begins outside it
  // closes (disposes) it. One at a time: showing another closes the first.
  void ShowPopup(std::shared_ptr<UIObject> popup);
  // Places the popup above `target` (its bottom on the target's top edge, left edges aligned, moved
  // left as far as needed to stay on the screen), in root coordinates, then shows it.
  void ShowPopup(std::shared_ptr<UIObject> popup, UIObject* target);
  void HidePopup();
  UIObject* popup() const { return popup_.Get(); }

  bool rightToLeft() const { return rtl_; }
  void SetRightToLeft(bool rtl) { rtl_ = rtl; }
  // Whether windows come to the front when touched (a setting windows read when built).
  bool bringWindowToFrontOnClick() const { return bringToFront_; }
  void SetBringWindowToFrontOnClick(bool b) { bringToFront_ = b; }

 private:
  static constexpr int kPopupOrder = 10000;
  UIStage();
  void ResizeRoot();

  std::shared_ptr<UIComponent> root_;
  Vector2 screen_{540, 960}, pointer_{-1, -1}, design_, origin_;
  float scale_ = 1;
  std::map<int, UIRef<UIObject>> captured_;
  int uiPressFrame_ = -1;  // frame of the latest press that landed on a UI object
  UIRef<UIObject> focus_, popup_;
  bool rtl_ = false, bringToFront_ = true;
};

}  // namespace engine::ui
