#pragma once
// A container of UI objects: children in z order (index 0 at the back), controllers, transitions.
// Components built from a package own what the item describes; code may add more.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/UIController.h"
#include "platform/ui/UIObject.h"

namespace engine::ui {

class UITransition;
struct TransitionData;

class UIComponent : public UIObject {
 public:
  explicit UIComponent(ObjectKind kind = ObjectKind::Component);
  ~UIComponent() override;

  // Children (index 0 is drawn first, the last one is on top).
  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<std::shared_ptr<UIObject>>& children() const { return children_; }
  UIObject* GetChildAt(int index) const;
  // The first direct child of that name; null when none.
  UIObject* GetChild(std::string_view name) const;
  template <class T>
  T* GetChildAs(std::string_view name) const {
    return dynamic_cast<T*>(GetChild(name));
  }
  // "a.b.c": a child of a child...; null when a step is missing or not a component.
  UIObject* GetChildByPath(std::string_view path) const;
  int GetChildIndex(const UIObject* child) const;
  // Adds on top (or at index, clamped). An object that has a parent is moved; adding a child that is
  // already here moves it to the top / index. Returns the child, null for null, self or an ancestor.
  UIObject* AddChild(std::shared_ptr<UIObject> child);
  UIObject* AddChildAt(std::shared_ptr<UIObject> child, int index);
  // For objects already owned elsewhere (in a tree or by a shared pointer).
  UIObject* AddChild(UIObject* child);
  UIObject* AddChildAt(UIObject* child, int index);
  // Returns the removed child (still alive unless dispose); null when it is not a child.
  std::shared_ptr<UIObject> RemoveChild(UIObject* child, bool dispose = false);
  std::shared_ptr<UIObject> RemoveChildAt(int index, bool dispose = false);
  // Removes children [begin, end); end -1 means all.
  void RemoveChildren(int begin = 0, int end = -1, bool dispose = false);
  // Moves a child to `index` (clamped).
  void SetChildIndex(UIObject* child, int index);
  bool IsAncestorOf(const UIObject* object) const;

  // Controllers.
  int numControllers() const { return static_cast<int>(controllers_.size()); }
  UIController* GetController(std::string_view name) const;
  UIController* GetControllerAt(int index) const;
  UIController* AddController(std::unique_ptr<UIController> controller);

  // Transitions.
  int numTransitions() const { return static_cast<int>(transitions_.size()); }
  UITransition* GetTransition(std::string_view name) const;
  UITransition* GetTransitionAt(int index) const;
  UITransition* AddTransition(const TransitionData& data);

  // An opaque component is hit on its own rectangle where no child is hit (a plain component is not:
  // touches fall through to what lies below). clipChildren limits hits of children to its rectangle.
  bool opaque() const { return opaque_; }
  void SetOpaque(bool o) { opaque_ = o; }
  bool clipChildren() const { return clipChildren_; }
  void SetClipChildren(bool c) { clipChildren_ = c; }
  // Offset of the children's space inside this one (a scrolled list moves its content by it).
  virtual Vector2 contentOffset() const { return {}; }

  // A component shows its text in its child "title" and its icon in its child "icon" (when it has them).
  std::string text() const override;
  void SetText(std::string_view text) override;
  std::string icon() const override;
  void SetIcon(std::string_view url) override;

  UIObject* HitTest(Vector2 globalPoint) override;
  void Dispose() override;
  void SetOnStageInternal(bool onStage) override;
  void SortChildrenInternal();

 protected:
  std::vector<std::shared_ptr<UIObject>> children_;
  // Called after children were added or removed (lists lay out again).
  virtual void OnChildrenChanged() {}

 private:
  std::vector<std::unique_ptr<UIController>> controllers_;
  std::vector<std::unique_ptr<UITransition>> transitions_;
  bool opaque_ = false, clipChildren_ = false;
  // Set while the component takes its children down: no re-layout and no events for a tree that is going.
  bool disposing_ = false;
};

}  // namespace engine::ui
