#pragma once
// Position, rotation and scale of a game object relative to its parent, plus the hierarchy.
// Every game object has exactly one, created with it; it cannot be destroyed on its own.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  Transform() = default;

  // --- hierarchy ---
  Transform* parent() const { return parent_; }
  // Null parent makes this a root of the active scene. With worldPositionStays the world pose is
  // kept, else the local values are. Parenting under a descendant (or self) is refused and logged.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  // Null (logged) when out of range.
  Transform* GetChild(int index) const;
  // Child by name, or by a "a/b/c" path below this node; inactive children included.
  Transform* Find(std::string_view path) const;
  // Children in order; the vector changes when the hierarchy does, so copy it to reparent while
  // walking.
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();
  // True for the node itself too.
  bool IsChildOf(const Transform* parent) const;

  // --- local pose ---
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  // --- world pose ---
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  // World scale, approximate under skewed (rotated non-uniform) parents.
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward; }
  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  void SetForward(const Vector3& v) { SetRotation(Quaternion::LookRotation(v)); }
  void SetRight(const Vector3& v) { SetRotation(Quaternion::FromToRotation(Vector3::right, v)); }
  void SetUp(const Vector3& v) { SetRotation(Quaternion::FromToRotation(Vector3::up, v)); }

  // --- movement ---
  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  void Translate(const Vector3& translation, const Transform* relativeTo);
  void Translate(float x, float y, float z, Space relativeTo = Space::Self) {
    Translate({x, y, z}, relativeTo);
  }
  // Degrees, applied z, x, y.
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo = Space::Self) {
    Rotate(Vector3(xAngle, yAngle, zAngle), relativeTo);
  }
  void Rotate(const Vector3& axis, float angle, Space relativeTo);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
  void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);

  // --- space conversion ---
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  // Rotation only.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  // Rotation and scale.
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  // A node whose world pose something keeps a copy of (the physics world's colliders and bodies) is
  // watched: it is listed once whenever its world pose goes stale after it had been computed, so the
  // keeper of the copy compares only the listed nodes. Watches count (several keepers may watch one
  // node); a node leaves the list when its last watch ends or it dies.
  void Watch();
  void Unwatch();
  // Listed: its world pose may differ from what it was when ForgetMoved last ran (or it was watched).
  bool watchedMoved() const { return moveListed_; }
  static bool anyWatchedMoved() { return !movedWatched_.empty(); }
  // Empties the list, bringing each listed node's world pose up to date so its next change lists it
  // again.
  static void ForgetMoved();

  ~Transform() override;

 private:
  friend class detail::World;
  friend class GameObject;
  void MarkDirty();
  void UpdateWorld() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1.0f, 1.0f, 1.0f};

  inline static std::vector<Transform*> movedWatched_;
  mutable bool worldDirty_ = true;
  bool moveListed_ = false;
  uint16_t watches_ = 0;
  mutable Matrix4x4 localToWorld_;
  mutable Quaternion worldRotation_;
};

}  // namespace engine
