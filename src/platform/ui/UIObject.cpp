/*
 * Keeps the geometry, event routing and lifetime of a tree node. A move or resize stores the new
 * values, tells listeners, then passes the old rectangle to the objects whose relations follow
 * this one. Points travel between spaces one parent at a time, and hit testing builds on that. Ids
 * of live objects sit in one shared set, which lets tweens check their owner without holding a
 * pointer; Dispose takes the id out and detaches the object from parent, followers and listeners.
 */
#include "platform/ui/UIObject.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/tween/Tweens.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIPackageItem.h"
#include "platform/ui/UIStage.h"

namespace engine::ui {
namespace {

uint64_t g_nextId = 1;

// Never destroyed: objects may still be freed during static destruction at exit.
std::unordered_set<uint64_t>& AliveIds() {
  static auto* ids = new std::unordered_set<uint64_t>();
  return *ids;
}

bool AliveProbe(uint64_t key) { return AliveIds().count(key) != 0; }

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace

bool IsDisposedObject(const UIObject* object) { return !object || object->IsDisposed(); }

UIObject::UIObject(ObjectKind kind) : kind_(kind), id_(g_nextId++), relations_(*this) {
  AliveIds().insert(id_);
}

UIObject::~UIObject() { AliveIds().erase(id_); }

bool UIObject::IsAliveId(uint64_t id) { return AliveProbe(id); }

TweenOwner UIObject::tweenOwner() const { return TweenOwner::Custom(id_, &AliveProbe); }

void UIObject::SetXY(float x, float y) {
  // NaN never equals itself, so it would pass the equality test below and spread to the followers.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (x == x_ && y == y_) return;
  Rect old{x_, y_, width_, height_};
  x_ = x;
  y_ = y;
  on(EventType::PositionChanged).Call(EventType::PositionChanged, this);
  NotifyDependents(old);
}

// Negative input is clamped before the comparison: SetSize(-5, 30) stores 0x30, and repeating it
// fires nothing. The subclass hook runs first, so listeners and followers see an object that has
// already reacted to its new size.
void UIObject::SetSize(float w, float h) {
  if (!std::isfinite(w) || !std::isfinite(h)) return;
  w = std::max(0.0f, w);
  h = std::max(0.0f, h);
  if (w == width_ && h == height_) return;
  Rect old{x_, y_, width_, height_};
  width_ = w;
  height_ = h;
  OnSizeChanged(old.width, old.height);
  on(EventType::SizeChanged).Call(EventType::SizeChanged, this);
  NotifyDependents(old);
}

void UIObject::SetAlpha(float a) {
  if (!std::isfinite(a)) return;
  alpha_ = std::clamp(a, 0.0f, 1.0f);
}

void UIObject::SetSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  if (parent_) parent_->SortChildrenInternal();
}

bool UIObject::IsShownInHierarchy() const {
  for (const UIObject* o = this; o; o = o->parent_)
    if (!o->visible_ || !o->active_ || o->disposed_) return false;
  return true;
}

void UIObject::RemoveFromParent() {
  if (parent_) parent_->RemoveChild(this);
}

void UIObject::SetPackageItem(std::shared_ptr<const UIPackageItem> item, std::string url) {
  packageItem_ = std::move(item);
  resourceURL_ = std::move(url);
}

// Scales, then rotates about the pivot, then moves. With size 100x50, pivot 0.5/0.5, scale 2 and
// position (10, 20), the corner (0, 0) is (-50, -25) from the pivot, becomes (-100, -50), and
// lands at (-40, -5) before the parent's content offset.
Vector2 UIObject::LocalToParent(Vector2 p) const {
  Vector2 pivot{pivotX_ * width_, pivotY_ * height_};
  Vector2 q = p - pivot;
  q.x *= scaleX_;
  q.y *= scaleY_;
  if (rotation_ != 0.0f) {
    float c = std::cos(rotation_ * kDegToRad), s = std::sin(rotation_ * kDegToRad);
    q = {q.x * c - q.y * s, q.x * s + q.y * c};
  }
  Vector2 result = q + pivot + Vector2{x_, y_};
  if (parent_) result += parent_->contentOffset();
  return result;
}

// Undoes LocalToParent in reverse order, with the rotation's sine negated; a change to one must be
// mirrored in the other.
Vector2 UIObject::ParentToLocal(Vector2 p) const {
  if (parent_) p -= parent_->contentOffset();
  Vector2 pivot{pivotX_ * width_, pivotY_ * height_};
  Vector2 q = p - Vector2{x_, y_} - pivot;
  if (rotation_ != 0.0f) {
    float c = std::cos(rotation_ * kDegToRad), s = std::sin(rotation_ * kDegToRad);
    q = {q.x * c + q.y * s, -q.x * s + q.y * c};
  }
  // A zero scale collapses the object; no point maps back into it.
  q.x = scaleX_ != 0.0f ? q.x / scaleX_ : INFINITY;
  q.y = scaleY_ != 0.0f ? q.y / scaleY_ : INFINITY;
  return q + pivot;
}

Vector2 UIObject::LocalToGlobal(Vector2 p) const {
  for (const UIObject* o = this; o; o = o->parent_) p = o->LocalToParent(p);
  return p;
}

Vector2 UIObject::GlobalToLocal(Vector2 p) const {
  // Ancestors from the top down.
  std::vector<const UIObject*> chain;
  for (const UIObject* o = this; o; o = o->parent_) chain.push_back(o);
  // Each conversion expects a point in the parent's space, so the root has to go first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->ParentToLocal(p);
  return p;
}

Vector2 UIObject::TransformPoint(Vector2 local, const UIObject* target) const {
  Vector2 g = LocalToGlobal(local);
  return target ? target->GlobalToLocal(g) : g;
}

UIObject* UIObject::HitTest(Vector2 globalPoint) {
  if (!visible_ || !active_ || !touchable_ || disposed_) return nullptr;
  Vector2 local = GlobalToLocal(globalPoint);
  return Rect{0, 0, width_, height_}.Contains(local) ? this : nullptr;
}

// The path is fixed before the first listener runs, so reparenting during the trip does not change
// the route. Objects disposed on the way are skipped, and the checks repeat after each internal
// hook because the hook itself may dispose the object or stop the event.
void UIObject::DispatchEvent(EventContext& context) {
  // Hold every object of the path so that a listener disposing one does not free it mid-trip.
  std::vector<std::shared_ptr<UIObject>> keep;
  std::vector<UIObject*> path;
  for (UIObject* o = this; o; o = o->parent_) {
    path.push_back(o);
    if (auto strong = o->weak_from_this().lock()) keep.push_back(std::move(strong));
  }
  if (!context.initiator) context.initiator = this;
  context.capturePhase = true;
  for (auto it = path.rbegin(); it != path.rend() && !context.isPropagationStopped(); ++it) {
    if ((*it)->disposed_) continue;
    context.sender = *it;
    (*it)->HandleCaptureInternal(context);
    if ((*it)->disposed_ || context.isPropagationStopped()) continue;
    (*it)->onCapture(context.type).Call(context);
  }
  context.capturePhase = false;
  for (UIObject* o : path) {
    if (context.isPropagationStopped()) break;
    if (o->disposed_) continue;
    context.sender = o;
    o->HandleEventInternal(context);
    if (o->disposed_ || context.isPropagationStopped()) continue;
    o->on(context.type).Call(context);
  }
}

void UIObject::DispatchEvent(EventType type) {
  EventContext context;
  context.type = type;
  context.position = LocalToGlobal({width_ * 0.5f, height_ * 0.5f});
  DispatchEvent(context);
}

void UIObject::MakeFullScreen() {
  auto& root = UIStage::Instance().root();
  SetSize(root.width(), root.height());
}

void UIObject::Dispose() {
  if (disposed_) return;
  // Leaving the parent may drop the last shared reference; this one keeps the members below valid
  // until the end.
  auto self = weak_from_this().lock();
  onDispose_.Call(EventType::Disposed, this);
  disposed_ = true;
  Tweens::Kill(tweenOwner());
  relations_.ClearAll();
  for (auto& weak : dependents_)
    if (auto dep = weak.lock()) dep->relations().ClearFor(this);
  dependents_.clear();
  AliveIds().erase(id_);
  if (parent_) parent_->RemoveChild(this);
  // Cleared last, so listeners can still hear events raised while leaving the tree.
  for (auto& list : listeners_) list.Clear();
  for (auto& list : captureListeners_) list.Clear();
}

void UIObject::SetOnStageInternal(bool onStage) {
  if (onStage_ == onStage) return;
  onStage_ = onStage;
  auto type = onStage ? EventType::AddedToStage : EventType::RemovedFromStage;
  on(type).Call(type, this);
}

void UIObject::AddDependentInternal(UIObject* owner) {
  // One entry per follower, however many relations it has, so a change reaches it once.
  for (auto& w : dependents_)
    if (w.lock().get() == owner) return;
  dependents_.push_back(owner->weak_from_this());
}

void UIObject::RemoveDependentInternal(UIObject* owner) {
  std::erase_if(dependents_, [owner](const std::weak_ptr<UIObject>& w) {
    auto s = w.lock();
    return !s || s.get() == owner;
  });
}

void UIObject::NotifyDependents(const Rect& oldRect) {
  // Two objects may follow each other; the flag ends that loop when the change comes back here. A
  // change made to this object while it notifies is therefore not passed on.
  if (notifying_ || dependents_.empty()) return;
  notifying_ = true;
  // A follower may add or remove dependents while reacting, so the loop runs over a copy.
  auto snapshot = dependents_;
  for (auto& weak : snapshot)
    if (auto dep = weak.lock(); dep && !dep->IsDisposed()) dep->relations().OnTargetChanged(*this, oldRect);
  notifying_ = false;
}

}  // namespace engine::ui
