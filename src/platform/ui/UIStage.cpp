/*
 * Maps screen pixels to UI units, sizes the root component to match, and turns touches into events
 * on UI objects. Screen, scale and design changes all end in ResizeRoot, which the point
 * conversions depend on. A touch begin stores its target by touch id; move and end look it up
 * there, and the end may add a click. Popup and focus are held as weak references, so a disposed
 * object reads as null.
 */
#include "platform/ui/UIStage.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace engine::ui {
namespace {

// Left alive at exit on purpose: tearing the tree down during static destruction would run object
// and tween code after the libraries it uses are gone.
std::unique_ptr<UIStage>& StageSlot() {
  static auto* stage = new std::unique_ptr<UIStage>();
  return *stage;
}

}  // namespace

UIStage& UIStage::Instance() {
  auto& slot = StageSlot();
  if (!slot) slot.reset(new UIStage());
  return *slot;
}

void UIStage::ResetForTests() {
  auto& slot = StageSlot();
  // Disposes the old tree before the replacement stage is built.
  if (slot) slot->root_->Dispose();
  slot.reset(new UIStage());
}

UIStage::UIStage() : root_(std::make_shared<UIComponent>()) {
  root_->SetName("root");
  root_->SetOnStageInternal(true);
  ResizeRoot();
}

void UIStage::SetScreenSize(float widthPx, float heightPx) {
  // At least one pixel each way, so the scale derived from a design cannot become zero and be
  // divided by.
  screen_ = {std::max(1.0f, widthPx), std::max(1.0f, heightPx)};
  ResizeRoot();
}

void UIStage::SetContentScale(float pixelsPerUnit) {
  // Drops the design first; otherwise ResizeRoot would overwrite the scale set here.
  design_ = {};
  scale_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
  ResizeRoot();
}

void UIStage::SetDesignSize(float width, float height) {
  design_ = width > 0 && height > 0 ? Vector2{width, height} : Vector2{};
  if (design_.x <= 0) scale_ = 1;
  ResizeRoot();
}

void UIStage::ResizeRoot() {
  if (design_.x > 0) {
    // The tighter axis decides. Design 540 x 960 on 1920 x 1080: min(3.56, 1.125) = 1.125, the
    // column starts at (1920 - 607.5) / 2 = 656.25 and the root is 540 x 960. On 1080 x 2400 the
    // scale is 2 and the root 540 x 1200.
    scale_ = std::min(screen_.x / design_.x, screen_.y / design_.y);
    origin_ = {std::max(0.0f, (screen_.x - design_.x * scale_) * 0.5f), 0.0f};
    root_->SetSize(design_.x, screen_.y / scale_);
    return;
  }
  origin_ = {};
  root_->SetSize(screen_.x / scale_, screen_.y / scale_);
}

Vector2 UIStage::ScreenToUI(Vector2 p) const {
  // Flips y, as pixels count from the bottom: at scale 2 with no origin offset and height 1920,
  // pixel (100, 1900) becomes (50, 10).
  return {(p.x - origin_.x) / scale_, (screen_.y - p.y) / scale_};
}
Vector2 UIStage::UIToScreen(Vector2 p) const { return {p.x * scale_ + origin_.x, screen_.y - p.y * scale_}; }

void UIStage::TouchBegin(Vector2 p, int id) {
  pointer_ = p;
  TouchBeginUI(ScreenToUI(p), id);
}
void UIStage::TouchMove(Vector2 p, int id) {
  pointer_ = p;
  TouchMoveUI(ScreenToUI(p), id);
}
void UIStage::TouchEnd(Vector2 p, int id) {
  pointer_ = p;
  TouchEndUI(ScreenToUI(p), id);
}

UIObject* UIStage::HitTest(Vector2 uiPoint) {
  UIObject* hit = root_->HitTest(uiPoint);
  return hit == root_.get() ? nullptr : hit;
}

bool UIStage::IsTouchUI(Vector2 screenPoint) { return HitTest(ScreenToUI(screenPoint)) != nullptr; }
bool UIStage::IsTouchUI() { return IsTouchUI(pointer_); }
bool UIStage::PressedOnUIThisFrame() const { return uiPressFrame_ == Time::frameCount(); }

UIObject* UIStage::touchTarget(int touchId) const {
  auto it = captured_.find(touchId);
  return it == captured_.end() ? nullptr : it->second.Get();
}

void UIStage::ShowPopup(std::shared_ptr<UIObject> popup) {
  HidePopup();
  if (!popup) return;
  popup->SetSortingOrder(std::max(popup->sortingOrder(), kPopupOrder));
  root_->AddChild(popup);
  popup_ = popup.get();
}

void UIStage::ShowPopup(std::shared_ptr<UIObject> popup, UIObject* target) {
  if (popup && target) {
    Vector2 topLeft = root_->GlobalToLocal(target->LocalToGlobal({0, 0}));
    float x = std::min(topLeft.x, root_->width() - popup->width());
    // The right edge is fitted first, then the left: root 540, popup 200 and target at 400 give
    // 340. A popup wider than the root starts at 0.
    popup->SetXY(std::max(0.0f, x), topLeft.y - popup->height());
  }
  ShowPopup(std::move(popup));
}

void UIStage::HidePopup() {
  if (UIObject* p = popup_.Get()) p->Dispose();
  popup_.Reset();
}

void UIStage::TouchBeginUI(Vector2 p, int id) {
  UIObject* target = HitTest(p);
  if (UIObject* popup = popup_.Get()) {
    auto* asComponent = dynamic_cast<UIComponent*>(popup);
    bool inside = target == popup || (asComponent && asComponent->IsAncestorOf(target));
    if (!inside) {
      HidePopup();
      // Closing the popup changed the tree, so what lies under the point is looked up again.
      target = HitTest(p);
    }
  }
  // Must precede the fallback to the root, or a press on empty space would count as a press on UI.
  if (target) uiPressFrame_ = Time::frameCount();
  if (!target) target = root_.get();
  captured_[id] = target;
  UIObject* focusable = target;
  while (focusable && !focusable->focusable()) focusable = focusable->parent();
  if (focusable) focus_ = focusable;
  EventContext context;
  context.type = EventType::TouchBegin;
  context.initiator = target;
  context.position = p;
  context.touchId = id;
  target->DispatchEvent(context);
}

void UIStage::TouchMoveUI(Vector2 p, int id) {
  UIObject* target = touchTarget(id);
  if (!target) return;
  EventContext context;
  context.type = EventType::TouchMove;
  context.initiator = target;
  context.position = p;
  context.touchId = id;
  target->DispatchEvent(context);
}

void UIStage::TouchEndUI(Vector2 p, int id) {
  auto it = captured_.find(id);
  if (it == captured_.end()) return;
  // The strong reference keeps the target alive while its handlers run. The capture is erased
  // before dispatch, so a handler already sees this touch as released.
  auto target = it->second.Lock();
  captured_.erase(it);
  if (!target) return;
  EventContext end;
  end.type = EventType::TouchEnd;
  end.initiator = target.get();
  end.position = p;
  end.touchId = id;
  target->DispatchEvent(end);
  // The end handler may have disposed the target; then no click follows.
  if (target->IsDisposed()) return;
  UIObject* hit = HitTest(p);
  if (!hit) hit = root_.get();
  auto* asComponent = dynamic_cast<UIComponent*>(target.get());
  // Releasing on a descendant of the pressed object still clicks it; pressing a child and
  // releasing on its parent does not.
  bool same = hit == target.get() || (asComponent && asComponent->IsAncestorOf(hit));
  if (!same) return;
  EventContext click;
  click.type = EventType::Click;
  click.initiator = target.get();
  click.position = p;
  click.touchId = id;
  target->DispatchEvent(click);
}

void UIStage::TapUI(Vector2 p, int id) {
  TouchBeginUI(p, id);
  TouchEndUI(p, id);
}

}  // namespace engine::ui
