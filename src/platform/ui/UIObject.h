#pragma once
// The base of every UI object: name, custom data, geometry (position of the top-left corner, size,
// pivot for scale and rotation), alpha, visibility, touchability, an active flag, events, and its
// place in the tree. Objects are owned by their parent through shared pointers; keep UIRef across
// frames. Dispose removes an object from the tree and makes every UIRef to it read null.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Vector2.h"
#include "platform/tween/TweenOwner.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIRef.h"
#include "platform/ui/UIRelations.h"
#include "platform/ui/UITypes.h"

namespace engine::ui {

class UIComponent;
struct UIPackageItem;

class UIObject : public std::enable_shared_from_this<UIObject> {
 public:
  explicit UIObject(ObjectKind kind = ObjectKind::Image);
  virtual ~UIObject();
  UIObject(const UIObject&) = delete;
  UIObject& operator=(const UIObject&) = delete;

  ObjectKind kind() const { return kind_; }
  // Unique for the run, never reused.
  uint64_t id() const { return id_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Custom text from the package (`data`) or set by code.
  const std::string& data() const { return data_; }
  void SetData(std::string data) { data_ = std::move(data); }

  // Position of the top-left corner in the parent's space.
  float x() const { return x_; }
  float y() const { return y_; }
  Vector2 position() const { return {x_, y_}; }
  void SetX(float x) { SetXY(x, y_); }
  void SetY(float y) { SetXY(x_, y); }
  void SetXY(float x, float y);
  void SetPosition(Vector2 p) { SetXY(p.x, p.y); }

  float width() const { return width_; }
  float height() const { return height_; }
  Vector2 size() const { return {width_, height_}; }
  void SetWidth(float w) { SetSize(w, height_); }
  void SetHeight(float h) { SetSize(width_, h); }
  // Negative values become 0.
  void SetSize(float w, float h);
  // Size as built from the package (before code or relations changed it).
  Vector2 sourceSize() const { return sourceSize_; }
  void SetSourceSize(Vector2 s) { sourceSize_ = s; }

  // Pivot as a fraction of the size; scale and rotation turn about it.
  float pivotX() const { return pivotX_; }
  float pivotY() const { return pivotY_; }
  void SetPivot(float px, float py) { pivotX_ = px, pivotY_ = py; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void SetScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
  // Degrees, clockwise on screen.
  float rotation() const { return rotation_; }
  void SetRotation(float degrees) { rotation_ = degrees; }
  // Tilts about the X and Y axes, for the renderer (hit testing ignores them).
  float rotationX() const { return rotationX_; }
  float rotationY() const { return rotationY_; }
  void SetRotationX(float degrees) { rotationX_ = degrees; }
  void SetRotationY(float degrees) { rotationY_ = degrees; }

  float alpha() const { return alpha_; }
  void SetAlpha(float a);
  bool visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool touchable() const { return touchable_; }
  void SetTouchable(bool t) { touchable_ = t; }
  // The "active" flag of the object (separate from visible): inactive objects are neither drawn
  // nor hit, and their autoplay animations stop.
  bool active() const { return active_; }
  void SetActive(bool a) { active_ = a; }
  // Visible, active and not disposed, and so is every ancestor.
  bool IsShownInHierarchy() const;
  bool grayed() const { return grayed_; }
  void SetGrayed(bool g) { grayed_ = g; }
  // Children of one parent are kept sorted by it (stable; 0 keeps the plain child order and sits
  // below every positive order).
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  // A renderer hint (e.g. an always-on-top shader); the model does nothing with it.
  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }
  bool focusable() const { return focusable_; }
  void SetFocusable(bool f) { focusable_ = f; }

  // The text / icon URL the object shows, for kinds that have one (text field, button, combo box,
  // loader, progress bar title); empty and a no-op elsewhere.
  virtual std::string text() const { return {}; }
  virtual void SetText(std::string_view text) {}
  virtual std::string icon() const { return {}; }
  virtual void SetIcon(std::string_view url) {}

  UIComponent* parent() const { return parent_; }
  void RemoveFromParent();
  bool onStage() const { return onStage_; }
  // The item this object was built from, and its URL; null / empty for objects made in code.
  const UIPackageItem* packageItem() const { return packageItem_.get(); }
  const std::string& resourceURL() const { return resourceURL_; }
  void SetPackageItem(std::shared_ptr<const UIPackageItem> item, std::string url);

  // Coordinates: local = this object's space (0,0 is its top-left corner); global = stage space.
  Vector2 LocalToParent(Vector2 local) const;
  Vector2 ParentToLocal(Vector2 inParent) const;
  Vector2 LocalToGlobal(Vector2 local) const;
  Vector2 GlobalToLocal(Vector2 global) const;
  // A point of this object's space in `target`'s space (null target: stage space).
  Vector2 TransformPoint(Vector2 local, const UIObject* target) const;

  // The top-most visible, active, touchable object under the stage-space point, this one or a
  // descendant; null when none.
  virtual UIObject* HitTest(Vector2 globalPoint);

  // Listeners of one event type, bubble phase (the usual) or capture phase.
  UIEventList& on(EventType type) { return listeners_[static_cast<size_t>(type)]; }
  UIEventList& onCapture(EventType type) { return captureListeners_[static_cast<size_t>(type)]; }
  UIEventList& onClick() { return on(EventType::Click); }
  UIEventList& onTouchBegin() { return on(EventType::TouchBegin); }
  UIEventList& onTouchMove() { return on(EventType::TouchMove); }
  UIEventList& onTouchEnd() { return on(EventType::TouchEnd); }
  UIEventList& onAddedToStage() { return on(EventType::AddedToStage); }
  UIEventList& onRemovedFromStage() { return on(EventType::RemovedFromStage); }
  UIEventList& onSizeChanged() { return on(EventType::SizeChanged); }
  UIEventList& onPositionChanged() { return on(EventType::PositionChanged); }
  // Called once when the object is disposed, before it leaves the tree.
  UIEventList& onDispose() { return onDispose_; }

  // Sends the event through capture (root → this) and bubble (this → root) phases.
  void DispatchEvent(EventContext& context);
  void DispatchEvent(EventType type);

  // Relations this object follows (it is the owner).
  UIRelations& relations() { return relations_; }
  // Shortcut for relations().Add(target, type).
  void AddRelation(UIObject* target, RelationType type) { relations_.Add(target, type); }
  // Size to the stage's root.
  void MakeFullScreen();

  // Owner key for tweens of this object: they die with it.
  TweenOwner tweenOwner() const;
  static bool IsAliveId(uint64_t id);

  bool IsDisposed() const { return disposed_; }
  // Leaves the tree, disposes children, kills its tweens; every UIRef then reads null.
  virtual void Dispose();

  // Internal hooks for the tree and dispatch; not for game code.
  void SetParentInternal(UIComponent* parent) { parent_ = parent; }
  virtual void SetOnStageInternal(bool onStage);
  virtual void HandleEventInternal(EventContext& context) {}
  virtual void HandleCaptureInternal(EventContext& context) {}
  void AddDependentInternal(UIObject* owner);
  void RemoveDependentInternal(UIObject* owner);

 protected:
  virtual void OnSizeChanged(float oldWidth, float oldHeight) {}
  void NotifyDependents(const Rect& oldRect);

 private:
  ObjectKind kind_;
  uint64_t id_;
  std::string name_, data_, shader_, resourceURL_;
  std::shared_ptr<const UIPackageItem> packageItem_;
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  Vector2 sourceSize_;
  float pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, rotationX_ = 0, rotationY_ = 0;
  float alpha_ = 1;
  bool visible_ = true, touchable_ = true, active_ = true, grayed_ = false, focusable_ = false;
  bool onStage_ = false, disposed_ = false, notifying_ = false;
  int sortingOrder_ = 0;
  UIComponent* parent_ = nullptr;
  std::array<UIEventList, static_cast<size_t>(EventType::Count)> listeners_, captureListeners_;
  UIEventList onDispose_;
  UIRelations relations_;
  std::vector<std::weak_ptr<UIObject>> dependents_;
};

}  // namespace engine::ui
