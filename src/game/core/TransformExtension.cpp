/*
 * Gives scene nodes one-call edits of position, scale, rotation and parenting. The position and
 * scale edits hand a small lambda to one of three helpers, which read the whole vector, let the
 * lambda change some components and write it back once. Rotation calls go straight to the node,
 * either replacing its rotation or turning it further, and the reset calls write fixed values.
 * Nothing is stored here: the node holds all the state, so the calls can be mixed freely and each
 * one starts from what the last one left.
 */
#include "game/core/TransformExtension.h"

#include <cmath>

#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// `edit` changes a local copy, and the node sees nothing until SetPosition. The callable runs
// before this returns, which is why the lambdas below can capture their parameters by reference.
template <class Fn>
void EditPosition(Transform* t, Fn&& edit) {
  if (t == nullptr) return;
  Vector3 p = t->position();
  edit(p);
  t->SetPosition(p);
}

// Same cycle as EditPosition, but both the read and the write use the parent-relative position;
// mixing the two spaces would move a node whose parent is away from the origin.
template <class Fn>
void EditLocalPosition(Transform* t, Fn&& edit) {
  if (t == nullptr) return;
  Vector3 p = t->localPosition();
  edit(p);
  t->SetLocalPosition(p);
}

// Scale is edited only in local form, so the scale of an ancestor still affects the node's size in
// the scene.
template <class Fn>
void EditScale(Transform* t, Fn&& edit) {
  if (t == nullptr) return;
  Vector3 s = t->localScale();
  edit(s);
  t->SetLocalScale(s);
}

// Pre-order walk: a node is added before its children. If `t` has children A and B, and C is under
// A, the order is t, A, C, B. `t` must not be null, which getChilds checks, and the recursion goes
// as deep as the hierarchy.
void CollectSubtree(Transform* t, std::vector<Transform*>& out) {
  out.push_back(t);
  for (Transform* child : t->children()) CollectSubtree(child, out);
}

}  // namespace

void TransformExtension::setX(Transform* t, float x) {
  EditPosition(t, [&](Vector3& p) { p.x = x; });
}
void TransformExtension::setY(Transform* t, float y) {
  EditPosition(t, [&](Vector3& p) { p.y = y; });
}
void TransformExtension::setZ(Transform* t, float z) {
  EditPosition(t, [&](Vector3& p) { p.z = z; });
}
// Both components go out in a single write, so the node never takes a position with only x
// updated, as it would with setX followed by setY.
void TransformExtension::setXY(Transform* t, float x, float y) {
  EditPosition(t, [&](Vector3& p) { p.x = x, p.y = y; });
}
void TransformExtension::setYZ(Transform* t, float y, float z) {
  EditPosition(t, [&](Vector3& p) { p.y = y, p.z = z; });
}
void TransformExtension::setXZ(Transform* t, float x, float z) {
  EditPosition(t, [&](Vector3& p) { p.x = x, p.z = z; });
}

// World offsets follow the scene's axes, however the node or its parent is turned.
void TransformExtension::translateX(Transform* t, float dx) {
  EditPosition(t, [&](Vector3& p) { p.x += dx; });
}
void TransformExtension::translateY(Transform* t, float dy) {
  EditPosition(t, [&](Vector3& p) { p.y += dy; });
}
void TransformExtension::translateZ(Transform* t, float dz) {
  EditPosition(t, [&](Vector3& p) { p.z += dz; });
}
// From (1, 2, 5), dx 3 and dy -1 give (4, 1, 5).
void TransformExtension::translateXY(Transform* t, float dx, float dy) {
  EditPosition(t, [&](Vector3& p) { p.x += dx, p.y += dy; });
}
void TransformExtension::translateXZ(Transform* t, float dx, float dz) {
  EditPosition(t, [&](Vector3& p) { p.x += dx, p.z += dz; });
}
void TransformExtension::translateYZ(Transform* t, float dy, float dz) {
  EditPosition(t, [&](Vector3& p) { p.y += dy, p.z += dz; });
}

// Under an unrotated, unscaled parent at x 10, setLocalX with 2 puts the node at world x 12, while
// setX with 2 puts it at world x 2.
void TransformExtension::setLocalX(Transform* t, float x) {
  EditLocalPosition(t, [&](Vector3& p) { p.x = x; });
}
void TransformExtension::setLocalY(Transform* t, float y) {
  EditLocalPosition(t, [&](Vector3& p) { p.y = y; });
}
void TransformExtension::setLocalZ(Transform* t, float z) {
  EditLocalPosition(t, [&](Vector3& p) { p.z = z; });
}
void TransformExtension::setLocalXY(Transform* t, float x, float y) {
  EditLocalPosition(t, [&](Vector3& p) { p.x = x, p.y = y; });
}
void TransformExtension::setLocalYZ(Transform* t, float y, float z) {
  EditLocalPosition(t, [&](Vector3& p) { p.y = y, p.z = z; });
}
void TransformExtension::setLocalXZ(Transform* t, float x, float z) {
  EditLocalPosition(t, [&](Vector3& p) { p.x = x, p.z = z; });
}
void TransformExtension::setLocajsw(Transform* t, float x, float z) { setLocalXZ(t, x, z); }

// `delta` is measured along the parent's axes; the node's own rotation does not turn it.
void TransformExtension::translateLocal(Transform* t, const Vector3& delta) {
  EditLocalPosition(t, [&](Vector3& p) { p += delta; });
}
void TransformExtension::translateLocalX(Transform* t, float dx) {
  EditLocalPosition(t, [&](Vector3& p) { p.x += dx; });
}
void TransformExtension::translateLocalY(Transform* t, float dy) {
  EditLocalPosition(t, [&](Vector3& p) { p.y += dy; });
}
void TransformExtension::translateLocalZ(Transform* t, float dz) {
  EditLocalPosition(t, [&](Vector3& p) { p.z += dz; });
}
void TransformExtension::translateLocalXY(Transform* t, float dx, float dy) {
  EditLocalPosition(t, [&](Vector3& p) { p.x += dx, p.y += dy; });
}
void TransformExtension::translateLocalYZ(Transform* t, float dy, float dz) {
  EditLocalPosition(t, [&](Vector3& p) { p.y += dy, p.z += dz; });
}
// The x and z member of this group; it carries its own edit, where setLocajsw forwards to
// setLocalXZ.
void TransformExtension::translateLocajsw(Transform* t, float dx, float dz) {
  EditLocalPosition(t, [&](Vector3& p) { p.x += dx, p.z += dz; });
}

void TransformExtension::setScaleX(Transform* t, float x) {
  EditScale(t, [&](Vector3& s) { s.x = x; });
}
void TransformExtension::setScaleY(Transform* t, float y) {
  EditScale(t, [&](Vector3& s) { s.y = y; });
}
void TransformExtension::setScaleZ(Transform* t, float z) {
  EditScale(t, [&](Vector3& s) { s.z = z; });
}
void TransformExtension::setScaleXY(Transform* t, float x, float y) {
  EditScale(t, [&](Vector3& s) { s.x = x, s.y = y; });
}
void TransformExtension::setScaleYZ(Transform* t, float y, float z) {
  EditScale(t, [&](Vector3& s) { s.y = y, s.z = z; });
}
void TransformExtension::setScaleXZ(Transform* t, float x, float z) {
  EditScale(t, [&](Vector3& s) { s.x = x, s.z = z; });
}
// Replaces the whole vector, so the scale read by EditScale plays no part in the result.
void TransformExtension::setScaleXYZ(Transform* t, float x, float y, float z) {
  EditScale(t, [&](Vector3& s) { s = Vector3(x, y, z); });
}

// Factors build on the current scale: 1.5 scaled by 2 gives 3, and a second call gives 6. After a
// factor of 0 no later factor brings the size back; that takes a setScale call or resetScale.
void TransformExtension::scaleX(Transform* t, float fx) {
  EditScale(t, [&](Vector3& s) { s.x *= fx; });
}
void TransformExtension::scaleY(Transform* t, float fy) {
  EditScale(t, [&](Vector3& s) { s.y *= fy; });
}
void TransformExtension::scaleZ(Transform* t, float fz) {
  EditScale(t, [&](Vector3& s) { s.z *= fz; });
}
void TransformExtension::scaleXY(Transform* t, float fx, float fy) {
  EditScale(t, [&](Vector3& s) { s.x *= fx, s.y *= fy; });
}
void TransformExtension::scaleYZ(Transform* t, float fy, float fz) {
  EditScale(t, [&](Vector3& s) { s.y *= fy, s.z *= fz; });
}
void TransformExtension::scaleXZ(Transform* t, float fx, float fz) {
  EditScale(t, [&](Vector3& s) { s.x *= fx, s.z *= fz; });
}
void TransformExtension::scaleXYZ(Transform* t, float fx, float fy, float fz) {
  EditScale(t, [&](Vector3& s) { s.x *= fx, s.y *= fy, s.z *= fz; });
}

// Negating the scale mirrors the node along that axis and keeps its size, so a second flip undoes
// the first.
void TransformExtension::flipX(Transform* t) {
  EditScale(t, [](Vector3& s) { s.x = -s.x; });
}
void TransformExtension::flipY(Transform* t) {
  EditScale(t, [](Vector3& s) { s.y = -s.y; });
}
void TransformExtension::flipZ(Transform* t) {
  EditScale(t, [](Vector3& s) { s.z = -s.z; });
}
void TransformExtension::flipXY(Transform* t) {
  EditScale(t, [](Vector3& s) { s.x = -s.x, s.y = -s.y; });
}
void TransformExtension::flipYZ(Transform* t) {
  EditScale(t, [](Vector3& s) { s.y = -s.y, s.z = -s.z; });
}
void TransformExtension::flipXZ(Transform* t) {
  EditScale(t, [](Vector3& s) { s.x = -s.x, s.z = -s.z; });
}
void TransformExtension::flipXYZ(Transform* t) {
  EditScale(t, [](Vector3& s) { s = -s; });
}
// Drops the signs but keeps the sizes: (-2, 3, -0.5) becomes (2, 3, 0.5). Negative scales are made
// positive whether they came from a flip or from a setScale call.
void TransformExtension::resetFilpXYZ(Transform* t) {
  EditScale(t, [](Vector3& s) { s = Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)); });
}

// The three angles become one quaternion that replaces the old rotation, so nothing of the earlier
// orientation is kept.
void TransformExtension::setRotation(Transform* t, const Vector3& angles) {
  if (t != nullptr) t->SetRotation(Quaternion::Euler(angles));
}
void TransformExtension::setRotationX(Transform* t, float angle) {
  setRotation(t, Vector3(angle, 0.0f, 0.0f));
}
void TransformExtension::setRotationY(Transform* t, float angle) {
  setRotation(t, Vector3(0.0f, angle, 0.0f));
}
void TransformExtension::setRotationZ(Transform* t, float angle) {
  setRotation(t, Vector3(0.0f, 0.0f, angle));
}

// Relative to the parent: with all angles 0 the node is aligned with its parent, not with the
// scene.
void TransformExtension::setLocalRotation(Transform* t, float x, float y, float z) {
  if (t != nullptr) t->SetLocalRotation(Quaternion::Euler(x, y, z));
}
void TransformExtension::setLocalRotationX(Transform* t, float angle) {
  setLocalRotation(t, angle, 0.0f, 0.0f);
}
void TransformExtension::setLocalRotationY(Transform* t, float angle) {
  setLocalRotation(t, 0.0f, angle, 0.0f);
}
void TransformExtension::setLocalRotationZ(Transform* t, float angle) {
  setLocalRotation(t, 0.0f, 0.0f, angle);
}

// Adds to the current orientation, unlike setRotationX: two calls with 30 turn the node by 60
// degrees about its own x axis.
void TransformExtension::rotateX(Transform* t, float angle) {
  if (t != nullptr) t->Rotate(angle, 0.0f, 0.0f, engine::Space::Self);
}
void TransformExtension::rotateY(Transform* t, float angle) {
  if (t != nullptr) t->Rotate(0.0f, angle, 0.0f, engine::Space::Self);
}
void TransformExtension::rotateZ(Transform* t, float angle) {
  if (t != nullptr) t->Rotate(0.0f, 0.0f, angle, engine::Space::Self);
}

// For a child node this sets whatever local offset cancels the parent's placement;
// resetLocalPosition puts it on the parent instead.
void TransformExtension::resetPosition(Transform* t) {
  if (t != nullptr) t->SetPosition(Vector3::zero);
}
void TransformExtension::resetLocalPosition(Transform* t) {
  if (t != nullptr) t->SetLocalPosition(Vector3::zero);
}
void TransformExtension::resetScale(Transform* t) {
  if (t != nullptr) t->SetLocalScale(Vector3::one);
}
void TransformExtension::ResetTransfrom(Transform* t) { resetLocal(t); }
void TransformExtension::resetLocal(Transform* t) {
  if (t == nullptr) return;
  t->SetLocalPositionAndRotation(Vector3::zero, Quaternion::identity);
  t->SetLocalScale(Vector3::one);
}
// Position and rotation are reset in world terms but scale only locally, so under a parent scaled
// by 2 the node still appears at twice its size.
void TransformExtension::resetGlobal(Transform* t) {
  if (t == nullptr) return;
  t->SetPositionAndRotation(Vector3::zero, Quaternion::identity);
  t->SetLocalScale(Vector3::one);
}

void TransformExtension::ResetParent(Transform* t, Transform* parent) {
  ResetParent(t, parent, Vector3::zero);
}
// A null `parent` leaves the node where it is in the hierarchy and only resets its local values;
// it does not detach it.
void TransformExtension::ResetParent(Transform* t, Transform* parent, const Vector3& pos) {
  if (t == nullptr) return;
  // Reparenting comes first because keeping the world placement rewrites the local values; done
  // last, it would undo the reset below.
  if (parent != nullptr) t->SetParent(parent, true);
  t->SetLocalPositionAndRotation(pos, Quaternion::identity);
  t->SetLocalScale(Vector3::one);
}

// The result includes `t`, so a childless node gives one entry and a null one an empty vector. The
// pointers do not own the nodes, and the list does not follow later changes to the hierarchy.
std::vector<Transform*> TransformExtension::getChilds(Transform* t) {
  std::vector<Transform*> out;
  if (t != nullptr) CollectSubtree(t, out);
  return out;
}

}  // namespace game
