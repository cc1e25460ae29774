#pragma once
// The CPU side of drawing meshes for one camera: every enabled mesh renderer on an active object
// whose layer the camera sees and whose bent bounds touch the view is turned into one instance (its
// model matrix rows and colour), and instances are grouped into batches that share a mesh and a
// material state, so each batch is one instanced draw call; boxes, wedges, planes, spheres and
// cylinders of every size share their shape's unit mesh. Opaque batches are sorted by program and
// texture, then nearest first; blended ones back to front. No OpenGL here: the GL renderer uploads the
// result, and tests and benchmarks run it without a context.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/res/Material.h"

namespace engine {

class Camera;
class PrimitiveMesh;

// Matches the per-instance attributes of mesh.vert: three model matrix rows and the colour.
struct MeshInstance {
  float row0[4], row1[4], row2[4];
  float color[4];
};

struct MeshBatch {
  // The mesh every instance draws (all share its shapeId): for shapes that only stretch with their
  // sizes, the unit mesh of the shape, each instance's matrix carrying its own sizes.
  const PrimitiveMesh* mesh = nullptr;
  std::uint32_t shapeId = 0;
  bool lit = true;
  MaterialBlend blend = MaterialBlend::Opaque;  // Opaque, Alpha or Additive
  int textureSlot = 0;                          // 0: none; else texturePath(slot)
  bool castShadows = true;
  int firstInstance = 0;
  int instanceCount = 0;
  int triangles = 0;       // per instance
  float nearestDepth = 0;  // camera depth of the batch's nearest instance (opaque batches)
};

// What the draw list needs to know of the view.
struct ViewSetup {
  Matrix4x4 worldToCamera;
  Vector2 halfExtents{1, 1};  // at distance 1 (perspective) or in world units (orthographic)
  bool orthographic = false;
  float nearClip = 0.3f, farClip = 1000.0f;
  Vector3 cameraPosition;
  Vector3 curve;  // the world-curve globals
  float curveOriginZ = 0;
  int cullingMask = -1;

  static ViewSetup FromCamera(const Camera& camera);
};

// The box the sun's shadow map covers, in the light's view space (z along the sunlight): a mesh
// outside the camera's view but inside this box still casts its shadow into the picture.
struct ShadowVolume {
  Matrix4x4 lightView;
  Vector3 min, max;
};

// The bending the vertex shaders apply (curve.glsl), for bounds and tests.
Vector3 BendWorldPoint(const Vector3& p, const Vector3& curve, float originZ);

class DrawList {
 public:
  // With a shadow volume, opaque shadow casters the view culls but the volume holds are kept too,
  // in shadowOnlyBatches().
  void Build(const ViewSetup& view, const ShadowVolume* shadow = nullptr);

  const std::vector<MeshInstance>& instances() const { return instances_; }
  const std::vector<MeshBatch>& opaqueBatches() const { return opaque_; }
  const std::vector<MeshBatch>& blendedBatches() const { return blended_; }
  const std::vector<MeshBatch>& shadowOnlyBatches() const { return shadowOnly_; }
  const std::string& texturePath(int slot) const { return texturePaths_[slot]; }
  int visibleCount() const { return visible_; }
  int culledCount() const { return culled_; }

 private:
  struct Item {
    std::uint64_t key;
    float depth;
    int source;  // index into scratch_
  };
  int TextureSlot(const std::string& path);
  void Group(std::vector<Item>& items, std::vector<MeshBatch>& out);

  std::vector<Item> opaqueItems_, blendedItems_, shadowItems_;
  std::vector<MeshInstance> scratch_, instances_;
  std::vector<const PrimitiveMesh*> scratchMesh_;
  std::vector<MeshBatch> opaque_, blended_, shadowOnly_;
  std::vector<std::string> texturePaths_{std::string()};
  std::unordered_map<std::string, int> textureSlots_;
  int visible_ = 0, culled_ = 0;
};

}  // namespace engine
