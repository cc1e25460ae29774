/*
 * Connects colliders to the physics world and builds the Bullet shape for each kind. Enabling and
 * disabling add and remove the collider, while a changed parameter marks the shape stale and tells
 * the world, which is to place it again. The BuildShape overrides bake the object's scale into the
 * dimensions, so only position and rotation are applied afterwards. Mesh colliders check their
 * triangles on entry and take their shape from a shared cache.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/MeshShapeCache.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/res/PrimitiveMesh.h"

namespace engine {
using namespace physics_detail;

namespace {
// Lower limit for shape dimensions, so a zero size or scale never gives Bullet a flat shape: 0
// becomes 0.0001 and -2 becomes 2.
constexpr float kMinExtent = 1e-4f;
float Positive(float v) { return std::max(kMinExtent, std::abs(v)); }
}  // namespace

Collider::Collider() = default;
// OnDisable makes the same call, so Remove has to accept a collider that has already left.
Collider::~Collider() { PhysicsWorld::Instance().Remove(this); }

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  MarkChanged();
}

void Collider::MarkChanged() {
  // A disabled collider makes a new shape when it is enabled again anyway.
  shapeStale_ = true;
  if (isActiveAndEnabled()) PhysicsWorld::Instance().MarkChanged(this);
}

void Collider::OnEnable() { PhysicsWorld::Instance().Add(this); }
void Collider::OnDisable() { PhysicsWorld::Instance().Remove(this); }

Rigidbody* Collider::attachedRigidbody() const {
  if (body_) return body_;
  // Not built yet (or kept apart as a trigger): still report the body it rides on.
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>(true) : nullptr;
}

Bounds Collider::bounds() const {
  Transform* t = transform();
  if (!t) return {};
  Vector3 center = t->TransformPoint(ShapeCenter());
  if (!shape_) return Bounds{center, Vector3::zero};
  btVector3 lo, hi;
  // The box is aligned to the world axes, so it grows when the shape turns. Scale is absent from
  // the transform because the shape already contains it.
  shape_->getAabb(btTransform(ToBt(t->rotation()), ToBt(center)), lo, hi);
  return Bounds{FromBt((lo + hi) * btScalar(0.5)), FromBt((hi - lo) * btScalar(0.5))};
}

// Bullet's shapes bring their own aligned operator new/delete; a plain shared_ptr keeps to them.
std::shared_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
  // btBoxShape takes half extents, hence the 0.5.
  return std::shared_ptr<btCollisionShape>(
      new btBoxShape(btVector3(Positive(size_.x * scale.x) * 0.5f, Positive(size_.y * scale.y) * 0.5f,
                               Positive(size_.z * scale.z) * 0.5f)));
}

std::shared_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
  // A sphere cannot stretch, so the largest scale wins: radius 0.5 at scale (1, 3, 2) becomes 1.5.
  return std::shared_ptr<btCollisionShape>(
      new btSphereShape(Positive(radius_ * std::max({scale.x, scale.y, scale.z}))));
}

// Bullet wants the length between the cap centres, not the full height. At scale 1, height 2 and
// radius 0.5 give 2 - 1 = 1, while radius 1.5 would give -1 and is held at 0.
std::shared_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
  const int axis = std::clamp(direction_, 0, 2);
  const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
  const float across = axis == 0   ? std::max(scale.y, scale.z)
                       : axis == 1 ? std::max(scale.x, scale.z)
                                   : std::max(scale.x, scale.y);
  const float r = Positive(radius_ * across);
  // The full height covers both caps; a height below the diameter leaves a sphere.
  const float cylinder = std::max(0.0f, height_ * along - 2.0f * r);
  if (axis == 0) return std::shared_ptr<btCollisionShape>(new btCapsuleShapeX(r, cylinder));
  if (axis == 2) return std::shared_ptr<btCollisionShape>(new btCapsuleShapeZ(r, cylinder));
  return std::shared_ptr<btCollisionShape>(new btCapsuleShape(r, cylinder));
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() { PhysicsWorld::Instance().Remove(this); }

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> indices) {
  const int32_t n = static_cast<int32_t>(vertices.size());
  bool ok = indices.size() % 3 == 0;
  // With 4 vertices, indices 0 to 3 are valid. An empty list passes and leaves the collider
  // without a mesh.
  for (int32_t i : indices) ok = ok && i >= 0 && i < n;
  if (!ok) {
    Log::Errorf("MeshCollider on '{}': {} indices over {} vertices do not form triangles; mesh dropped",
                name(), indices.size(), vertices.size());
    // The rejected mesh replaces the previous one with nothing, so the old triangles do not stay
    // in use.
    vertices.clear();
    indices.clear();
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  MarkChanged();
}

// The triangles are fetched before the base class adds the collider to the world. They are copied,
// and once indices_ is filled, later enables do not look at the primitive again.
void MeshCollider::OnEnable() {
  if (indices_.empty())
    if (auto* primitive = gameObject()->GetComponent<PrimitiveMesh>();
        primitive && !primitive->indices.empty())
      SetMesh(primitive->vertices,
              std::vector<int32_t>(primitive->indices.begin(), primitive->indices.end()));
  Collider::OnEnable();
}

std::shared_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
  // Null means there is no shape to place, so users of the result have to allow for it.
  if (indices_.empty()) return nullptr;
  return SharedMeshShape(vertices_, indices_, scale);
}

}  // namespace engine
