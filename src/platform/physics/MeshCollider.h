#pragma once
// Static triangle mesh (road surfaces, level geometry). Always static, even under a Rigidbody.
// Without a mesh of its own it takes the triangles of the PrimitiveMesh on its object when it is
// enabled (prefabs give the shape with their `mesh` key).
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  // Three indices per triangle; indices outside the vertex array drop the mesh (logged).
  void SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> indices);
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  void OnEnable() override;

 protected:
  std::shared_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  Vector3 ShapeCenter() const override { return Vector3::zero; }
  bool isStaticOnly() const override { return true; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<int32_t> indices_;
};

}  // namespace engine
