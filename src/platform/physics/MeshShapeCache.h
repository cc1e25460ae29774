#pragma once
// Triangle meshes shared between static mesh colliders. Building a mesh's bounding volume tree is the
// costly part of making its shape, and a level repeats the same few meshes at the same scales, so one
// Bullet shape serves every collider with the same triangles and scale. Entries live as long as a
// collider holds their shape.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Vector3.h"

class btCollisionShape;

namespace engine::physics_detail {

// The shape of `vertices` scaled per axis by `scale`, made on the first request and shared after.
// `indices` holds three valid vertex indices per triangle.
std::shared_ptr<btCollisionShape> SharedMeshShape(const std::vector<Vector3>& vertices,
                                                  const std::vector<int32_t>& indices, const Vector3& scale);
// Meshes currently cached (tests).
int SharedMeshShapeCount();

}  // namespace engine::physics_detail
