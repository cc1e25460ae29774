#include "platform/ui/UIRelations.h"

#include <algorithm>

#include "platform/ui/UIComponent.h"
#include "platform/ui/UIObject.h"

namespace engine::ui {

UIRelations::~UIRelations() {
  // The owner is being destroyed; targets drop their expired entries on their own.
  items_.clear();
}

void UIRelations::Add(UIObject* target, RelationType type) {
  // A duplicate relation would apply the same change twice, and an object following itself would
  // react to its own moves.
  if (!target || target == &owner_ || Contains(target, type)) return;
  if (target->weak_from_this().expired()) return;  // only shared objects can be followed
  items_.push_back({target->weak_from_this(), target, type});
  target->AddDependentInternal(&owner_);
}

void UIRelations::Remove(UIObject* target, RelationType type) {
  // Locked before the erase, which may drop the last item that holds a weak pointer to the target.
  std::shared_ptr<UIObject> alive;
  for (auto& i : items_)
    if (i.raw == target) alive = i.target.lock();
  std::erase_if(items_, [&](const Item& i) { return i.raw == target && i.type == type; });
  // The target is told to forget the owner only when no relation of another type is left: removing
  // Left while Width remains keeps the link.
  bool stillFollowed =
      std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.raw == target; });
  if (!stillFollowed && alive) alive->RemoveDependentInternal(&owner_);
}

// Drops the relations on this side only; the target's list of dependents is not touched.
void UIRelations::ClearFor(UIObject* target) {
  std::erase_if(items_, [&](const Item& i) { return i.raw == target; });
}

void UIRelations::ClearAll() {
  for (auto& i : items_)
    if (auto t = i.target.lock()) t->RemoveDependentInternal(&owner_);
  items_.clear();
}

bool UIRelations::Contains(UIObject* target, RelationType type) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const Item& i) { return i.raw == target && i.type == type; });
}

Rect UIRelations::TargetRectInOwnerSpace(UIObject& target, const Rect& r) const {
  // The parent is seen from inside (its origin is the owner's origin); siblings and other objects are
  // compared in their own parent's space.
  if (&target == owner_.parent()) return {0, 0, r.width, r.height};
  return r;
}

void UIRelations::OnTargetChanged(UIObject& target, const Rect& oldRect) {
  Rect now = TargetRectInOwnerSpace(target, {target.x(), target.y(), target.width(), target.height()});
  Rect old = TargetRectInOwnerSpace(target, oldRect);
  float dw = now.width - old.width, dh = now.height - old.height;
  float dx = owner_.x(), dy = owner_.y(), w = owner_.width(), h = owner_.height();
  bool centreX = false, centreY = false;
  auto snapshot = items_;
  for (const auto& item : snapshot) {
    if (item.raw != &target || item.target.expired()) continue;
    switch (item.type) {
      case RelationType::Width:
        w += dw;
        break;
      case RelationType::Height:
        h += dh;
        break;
      case RelationType::Size:
        w += dw, h += dh;
        break;
      case RelationType::Left:
        dx += now.x - old.x;
        break;
      case RelationType::Right:
        dx += now.xMax() - old.xMax();
        break;
      case RelationType::CenterX:
        dx += (now.x + now.width * 0.5f) - (old.x + old.width * 0.5f);
        centreX = true;
        break;
      case RelationType::Top:
        dy += now.y - old.y;
        break;
      case RelationType::Bottom:
        dy += now.yMax() - old.yMax();
        break;
      case RelationType::CenterY:
        dy += (now.y + now.height * 0.5f) - (old.y + old.height * 0.5f);
        centreY = true;
        break;
    }
  }
  // An owner that grows with the target and keeps to its centre grows about its own centre: its
  // centre follows the target's instead of running ahead of it by half the growth.
  if (centreX) dx -= (w - owner_.width()) * 0.5f;
  if (centreY) dy -= (h - owner_.height()) * 0.5f;
  owner_.SetSize(w, h);
  owner_.SetXY(dx, dy);
}

}  // namespace engine::ui
