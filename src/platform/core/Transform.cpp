/*
 * Keeps a tree of local poses and derives world poses from them on demand. Setters write the local
 * pose and mark the subtree dirty; world getters call UpdateWorld, which recomputes a dirty node
 * after its ancestors and caches the matrix and rotation. World setters convert into the parent's
 * space first, so the local pose remains the source of truth. Watched nodes are also put on the
 * movedWatched_ list when they go from clean to dirty, until ForgetMoved empties it. Reparenting
 * and sibling order work on the parent's child list, or on the world's root list for a node
 * without parent.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/detail/World.h"

namespace engine {

using detail::World;

namespace {
// A zero scale flattens an axis and cannot be undone, so the quotient becomes 0 instead of
// infinity or NaN.
float SafeDiv(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

// Stores `value`; true when that changed a bit of it. Setting a pose to what it is (a sleeping
// body written back, a model placed where it stands) leaves the world poses below it valid.
template <typename T>
bool Store(T& slot, const T& value) {
  // Compares bits, not values: 0.0 and -0.0 count as different, and an identical NaN counts as
  // unchanged. T must be plain data without padding.
  if (std::memcmp(&slot, &value, sizeof(T)) == 0) return false;
  slot = value;
  return true;
}
}  // namespace

void Transform::MarkDirty() {
  // A dirty node always has a dirty subtree, so the walk can stop at the first dirty one.
  if (worldDirty_) return;
  worldDirty_ = true;
  // Reached only when a clean node turns dirty. The flag keeps a node from being listed twice when
  // it is read and moved again before ForgetMoved.
  if (watches_ > 0 && !moveListed_) {
    moveListed_ = true;
    movedWatched_.push_back(this);
  }
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::Watch() {
  ++watches_;
  // From a computed pose on, every change of it is seen.
  UpdateWorld();
}

void Transform::Unwatch() {
  if (watches_ > 0) --watches_;
  // Other watchers still need the entry; only the last one to leave takes it off the list.
  if (watches_ > 0 || !moveListed_) return;
  moveListed_ = false;
  std::erase(movedWatched_, this);
}

void Transform::ForgetMoved() {
  for (Transform* t : movedWatched_) {
    // The pose must be clean again here, or the next change would stop at the dirty check in
    // MarkDirty and never list this node.
    t->UpdateWorld();
    t->moveListed_ = false;
  }
  movedWatched_.clear();
}

Transform::~Transform() {
  // Otherwise ForgetMoved would later follow a dangling pointer.
  if (moveListed_) std::erase(movedWatched_, this);
}

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // Cleaning the ancestors first upholds the rule MarkDirty relies on: no clean node sits below
    // a dirty one.
    parent_->UpdateWorld();
    localToWorld_ = parent_->localToWorld_ * local;
    // Rotations are multiplied separately because the matrix also carries scale, and possibly
    // shear, from which a rotation is hard to recover.
    worldRotation_ = parent_->worldRotation_ * localRotation_;
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
  }
  worldDirty_ = false;
}

// --- hierarchy ---

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  GameObject* go = gameObject();
  // IsChildOf is also true for the node itself, so this refuses self-parenting as well as cycles.
  if (newParent && newParent->IsChildOf(this)) {
    Log::Errorf("Cannot parent \"{}\" under its own descendant \"{}\"", go->name(),
                newParent->gameObject()->name());
    return;
  }
  if (go->destroying_ || (newParent && newParent->gameObject()->destroying_)) {
    Log::Errorf("Cannot reparent \"{}\" while it or its new parent is being destroyed", go->name());
    return;
  }
  // Persistence and the world pose depend on the old ancestors, so both are read before the parent
  // changes.
  const bool wasPersistent = root()->gameObject()->isPersistent();
  Vector3 worldPos, worldScale;
  Quaternion worldRot;
  if (worldPositionStays) {
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }
  GameObject::NoteStructureChange(parent_ ? parent_->gameObject() : nullptr);
  World::Get().RemoveFromParentList(*this);
  parent_ = newParent;
  GameObject::NoteStructureChange(newParent ? newParent->gameObject() : nullptr);
  if (newParent)
    newParent->children_.push_back(this);
  else
    World::Get().roots().push_back(go);
  // The flag is held by roots: a node that gains a parent drops it, and one that becomes a root
  // takes over that of its former root.
  go->persistent_ = newParent ? false : wasPersistent;

  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(worldPos);
      localRotation_ = Quaternion::Inverse(parent_->rotation()) * worldRot;
      // Scale is carried over per axis: world scale 3 under a parent of 2 becomes 1.5. Under a
      // parent scale of 0 it becomes 0, and the old value is lost.
      const Vector3 ps = parent_->lossyScale();
      localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  // Needed even if the local pose is unchanged, since the cached world pose came from the old
  // parent and the new one may be dirty.
  MarkDirty();
  World::Get().RefreshActive(*go);
  World::Get().FreeZombiesIfIdle();
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Errorf("GetChild({}) on \"{}\" with {} children", index, gameObject()->name(), childCount());
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

// Walks down one level per name, looking at direct children only. Empty parts are skipped, so
// "/a//b" equals "a/b". The first child with a matching name is taken without backtracking: if two
// are called "a" and only the second has a "b", the result is null. A path without names also
// gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
  }
  return t == this ? nullptr : const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
  }
  auto& r = World::Get().roots();
  auto it = std::find(r.begin(), r.end(), gameObject());
  return it == r.end() ? 0 : static_cast<int>(it - r.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto move = [index](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions after the item is taken out: moving a to 2 in [a, b, c] leaves
    // [b, c] and gives [b, c, a]. Out-of-range values go to the nearest end, which
    // SetAsLastSibling uses.
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, item);
  };
  if (parent_)
    move(parent_->children_, this);
  else
    move(World::Get().roots(), gameObject());
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
  // SetParent changes children_, so the loop has to walk a copy.
  const std::vector<Transform*> copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

bool Transform::IsChildOf(const Transform* p) const {
  if (!p) return false;
  for (const Transform* t = this; t; t = t->parent_)
    if (t == p) return true;
  return false;
}

// --- local pose ---

void Transform::SetLocalPosition(const Vector3& p) {
  if (Store(localPosition_, p)) MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  if (Store(localRotation_, q.normalized())) MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  if (Store(localScale_, s)) MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  const bool moved = Store(localPosition_, p);
  // Store comes first in the condition so that the rotation is written even when the position
  // already changed.
  if (Store(localRotation_, q.normalized()) || moved) MarkDirty();
}

// --- world pose ---

Vector3 Transform::position() const {
  UpdateWorld();
  return localToWorld_.GetPosition();
}
void Transform::SetPosition(const Vector3& p) {
  if (Store(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p)) MarkDirty();
}
Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}
void Transform::SetRotation(const Quaternion& q) {
  if (Store(localRotation_, (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized()))
    MarkDirty();
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}
// Multiplies scales per axis and ignores rotation, so it is inexact for a rotated child of an
// unevenly scaled parent. Under scale (2, 1, 1), a child turned 90 degrees about y is really
// stretched along its own z, yet this reports x.
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// --- movement ---

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}
void Transform::Translate(const Vector3& translation, const Transform* relativeTo) {
  SetPosition(position() + (relativeTo ? relativeTo->TransformDirection(translation) : translation));
}
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  const Quaternion q = Quaternion::Euler(eulers);
  // Multiplying on the right turns about the node's own axes, on the left about the world's.
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}
void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
  else
    SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  const Quaternion q = Quaternion::AngleAxis(angle, axis);
  // Both the offset from the point and the orientation are turned. From (0, 0, 1), 90 degrees
  // about up around the origin leads to (1, 0, 0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}
void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  const Vector3 d = worldPosition - position();
  // A target at the node's own position gives no direction, so the rotation is kept.
  if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}
void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

// --- space conversion ---

Vector3 Transform::TransformPoint(const Vector3& p) const {
  UpdateWorld();
  return localToWorld_.MultiplyPoint3x4(p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  // Undo each level's translate, rotate, scale from the root down: exact for any chain.
  Vector3 q = parent_ ? parent_->InverseTransformPoint(p) : p;
  // With position (10, 0, 0), scale 2 and no rotation, the point (14, 0, 0) becomes (4, 0, 0) and
  // then (2, 0, 0).
  q = Quaternion::Inverse(localRotation_) * (q - localPosition_);
  return {SafeDiv(q.x, localScale_.x), SafeDiv(q.y, localScale_.y), SafeDiv(q.z, localScale_.z)};
}
// Undoes rotation only, so length is kept; InverseTransformVector undoes scale as well.
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return Quaternion::Inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
  UpdateWorld();
  return localToWorld_.MultiplyVector(v);
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  Vector3 q = parent_ ? parent_->InverseTransformVector(v) : v;
  q = Quaternion::Inverse(localRotation_) * q;
  return {SafeDiv(q.x, localScale_.x), SafeDiv(q.y, localScale_.y), SafeDiv(q.z, localScale_.z)};
}
Matrix4x4 Transform::localToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}
// Inverted anew on each call. A singular matrix gives all zeros, whereas InverseTransformPoint
// zeroes just the flattened axis at its level.
Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

}  // namespace engine
