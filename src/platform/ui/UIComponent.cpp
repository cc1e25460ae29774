#include "platform/ui/UIComponent.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/Transition.h"

namespace engine::ui {

UIComponent::UIComponent(ObjectKind kind) : UIObject(kind) {}

UIComponent::~UIComponent() {
  // Children outlive nothing of ours, but must not point back at a freed parent.
  for (auto& c : children_) c->SetParentInternal(nullptr);
}

UIObject* UIComponent::GetChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index].get();
}

UIObject* UIComponent::GetChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name() == name) return c.get();
  return nullptr;
}

// For "panel.row.icon" each step searches the children of the one found before. A step in the
// middle that is not a component gives null, and a child whose name contains a dot cannot be
// reached.
UIObject* UIComponent::GetChildByPath(std::string_view path) const {
  const UIComponent* current = this;
  UIObject* found = nullptr;
  while (true) {
    size_t dot = path.find('.');
    std::string_view step = path.substr(0, dot);
    if (!current) return nullptr;
    found = current->GetChild(step);
    if (!found || dot == std::string_view::npos) return found;
    current = dynamic_cast<UIComponent*>(found);
    path.remove_prefix(dot + 1);
  }
}

int UIComponent::GetChildIndex(const UIObject* child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == child) return i;
  return -1;
}

// An object is not its own ancestor, and null gives false.
bool UIComponent::IsAncestorOf(const UIObject* object) const {
  for (const UIObject* o = object ? object->parent() : nullptr; o; o = o->parent())
    if (o == this) return true;
  return false;
}

UIObject* UIComponent::AddChild(std::shared_ptr<UIObject> child) {
  return AddChildAt(std::move(child), numChildren());
}

UIObject* UIComponent::AddChildAt(std::shared_ptr<UIObject> child, int index) {
  if (!child || child.get() == this || child->IsDisposed() || IsDisposed()) return nullptr;
  // A cycle in the tree would make walks up the parents, such as IsAncestorOf, run forever.
  if (auto* asComponent = dynamic_cast<UIComponent*>(child.get());
      asComponent && asComponent->IsAncestorOf(this)) {
    Log::Errorf("UI: cannot add \"{}\" into its own descendant \"{}\"", child->name(), name());
    return nullptr;
  }
  // Adding a child that is already here only moves it, with no detach and no stage change.
  if (child->parent() == this) {
    SetChildIndex(child.get(), index);
    return child.get();
  }
  // Leaving the old parent first keeps the child in one list at a time; if that parent was on
  // stage, the child goes off stage before it may enter again below.
  if (child->parent()) child->parent()->RemoveChild(child.get());
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  child->SetParentInternal(this);
  SortChildrenInternal();
  // Comes after the insertion and the parent link, so whatever starts on entering the stage sees
  // the child in place.
  if (onStage()) child->SetOnStageInternal(true);
  OnChildrenChanged();
  return child.get();
}

UIObject* UIComponent::AddChild(UIObject* child) { return AddChildAt(child, numChildren()); }

UIObject* UIComponent::AddChildAt(UIObject* child, int index) {
  if (!child) return nullptr;
  // Ownership is shared, so a raw pointer is accepted only if a shared pointer already owns the
  // object; one on the stack gives an empty lock.
  auto strong = child->weak_from_this().lock();
  if (!strong) {
    Log::Errorf("UI: \"{}\" is not owned by a shared pointer and cannot be added to \"{}\"", child->name(),
                name());
    return nullptr;
  }
  return AddChildAt(std::move(strong), index);
}

std::shared_ptr<UIObject> UIComponent::RemoveChild(UIObject* child, bool dispose) {
  return RemoveChildAt(GetChildIndex(child), dispose);
}

std::shared_ptr<UIObject> UIComponent::RemoveChildAt(int index, bool dispose) {
  if (index < 0 || index >= numChildren()) return nullptr;
  auto child = children_[index];
  children_.erase(children_.begin() + index);
  child->SetParentInternal(nullptr);
  if (child->onStage()) child->SetOnStageInternal(false);
  if (dispose) child->Dispose();
  if (!disposing_) OnChildrenChanged();
  return child;
}

void UIComponent::RemoveChildren(int begin, int end, bool dispose) {
  // `end` is exclusive, and a negative value means up to the last child.
  if (end < 0 || end > numChildren()) end = numChildren();
  begin = std::max(begin, 0);
  // Going backwards keeps the lower indices valid. The check inside the loop covers removals whose
  // callbacks shrink the list further.
  for (int i = end - 1; i >= begin; --i)
    if (i < numChildren()) RemoveChildAt(i, dispose);
}

void UIComponent::SetChildIndex(UIObject* child, int index) {
  int from = GetChildIndex(child);
  if (from < 0) return;
  // The index is the place in the finished list: moving `a` in [a, b, c] to 2 gives [b, c, a].
  index = std::clamp(index, 0, numChildren() - 1);
  if (index == from) return;
  auto keep = children_[from];
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + index, std::move(keep));
  SortChildrenInternal();
  OnChildrenChanged();
}

// Sorting order outranks the requested index, which counts only among equals. With orders 0, 0, 5,
// a child of order 0 inserted at 3 ends up at 2; the stable sort keeps equal ones in place.
void UIComponent::SortChildrenInternal() {
  std::stable_sort(children_.begin(), children_.end(),
                   [](const auto& a, const auto& b) { return a->sortingOrder() < b->sortingOrder(); });
}

UIController* UIComponent::GetController(std::string_view name) const {
  for (auto& c : controllers_)
    if (c->name() == name) return c.get();
  return nullptr;
}

UIController* UIComponent::GetControllerAt(int index) const {
  if (index < 0 || index >= numControllers()) return nullptr;
  return controllers_[index].get();
}

UIController* UIComponent::AddController(std::unique_ptr<UIController> controller) {
  if (!controller) return nullptr;
  controllers_.push_back(std::move(controller));
  controllers_.back()->AttachInternal(this);
  return controllers_.back().get();
}

UITransition* UIComponent::GetTransition(std::string_view name) const {
  for (auto& t : transitions_)
    if (t->name() == name) return t.get();
  return nullptr;
}

UITransition* UIComponent::GetTransitionAt(int index) const {
  if (index < 0 || index >= numTransitions()) return nullptr;
  return transitions_[index].get();
}

UITransition* UIComponent::AddTransition(const TransitionData& data) {
  transitions_.push_back(std::make_unique<UITransition>(*this, data));
  auto* t = transitions_.back().get();
  // Off stage nothing starts here; SetOnStageInternal plays it when the component enters the
  // stage.
  if (onStage() && data.autoPlay) t->Play(data.autoPlayTimes, data.autoPlayDelay);
  return t;
}

std::string UIComponent::text() const {
  UIObject* t = GetChild("title");
  return t ? t->text() : std::string();
}

void UIComponent::SetText(std::string_view text) {
  if (UIObject* t = GetChild("title")) t->SetText(text);
}

std::string UIComponent::icon() const {
  UIObject* i = GetChild("icon");
  return i ? i->icon() : std::string();
}

void UIComponent::SetIcon(std::string_view url) {
  if (UIObject* i = GetChild("icon")) i->SetIcon(url);
}

UIObject* UIComponent::HitTest(Vector2 globalPoint) {
  if (!visible() || !active() || !touchable() || IsDisposed()) return nullptr;
  Vector2 local = GlobalToLocal(globalPoint);
  bool inside = Rect{0, 0, width(), height()}.Contains(local);
  // Without clipping, children that stick out of the bounds can still be hit.
  if (clipChildren_ && !inside) return nullptr;
  // A listener may change the tree later; the walk itself only reads.
  for (int i = numChildren() - 1; i >= 0; --i)
    if (UIObject* hit = children_[i]->HitTest(globalPoint)) return hit;
  // A component that is not opaque lets touches through wherever no child takes them.
  return opaque_ && inside ? this : nullptr;
}

void UIComponent::Dispose() {
  if (IsDisposed()) return;
  auto self = weak_from_this().lock();
  for (auto& t : transitions_) t->Stop(false, false);
  disposing_ = true;
  auto children = children_;
  for (auto& c : children) c->Dispose();
  children_.clear();
  UIObject::Dispose();
}

void UIComponent::SetOnStageInternal(bool onStage) {
  // Repeated notices end here, so the subtree is not walked again for a state it already has.
  if (this->onStage() == onStage) return;
  UIObject::SetOnStageInternal(onStage);
  for (auto& t : transitions_) {
    // Only autoplay transitions follow the stage; one started by hand keeps running when the
    // component leaves it.
    if (!t->data().autoPlay) continue;
    if (onStage && !t->IsPlaying())
      t->Play(t->data().autoPlayTimes, t->data().autoPlayDelay);
    else if (!onStage)
      t->Stop(false, false);
  }
  // A callback may remove children or change the stage state during the walk, so each child's
  // parent is checked and the current state is passed on, not the argument.
  auto children = children_;
  for (auto& c : children)
    if (c->parent() == this) c->SetOnStageInternal(this->onStage());
}

}  // namespace engine::ui
