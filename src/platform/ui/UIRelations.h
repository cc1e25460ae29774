#pragma once
// The relations of one object (the owner) to targets: when a target's size or position changes,
// the owner moves or resizes by the same change of the related edge, centre or size. A target is
// the owner's parent, a sibling, or any object (compared in the owner's parent's space).
#include <memory>
#include <vector>

#include "platform/ui/UITypes.h"

namespace engine::ui {

class UIObject;

class UIRelations {
 public:
  explicit UIRelations(UIObject& owner) : owner_(owner) {}
  ~UIRelations();
  UIRelations(const UIRelations&) = delete;
  UIRelations& operator=(const UIRelations&) = delete;

  void Add(UIObject* target, RelationType type);
  void Remove(UIObject* target, RelationType type);
  void ClearFor(UIObject* target);
  void ClearAll();
  bool Contains(UIObject* target, RelationType type) const;
  int count() const { return static_cast<int>(items_.size()); }

  // Called by a target after its rectangle changed from `oldRect` (in its parent's space).
  void OnTargetChanged(UIObject& target, const Rect& oldRect);

 private:
  struct Item {
    std::weak_ptr<UIObject> target;
    UIObject* raw;
    RelationType type;
  };
  Rect TargetRectInOwnerSpace(UIObject& target, const Rect& targetRectInItsParent) const;

  UIObject& owner_;
  std::vector<Item> items_;
};

}  // namespace engine::ui
