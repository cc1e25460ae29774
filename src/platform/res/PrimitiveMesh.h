#pragma once
// Mesh data of a primitive shape, generated on the CPU and kept as plain arrays for the renderer
// (and for mesh colliders) to read. Sizes are in local units, the shape centred on the origin.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace engine {

enum class PrimitiveShape { Box, Cylinder, Sphere, Capsule, Wedge, Plane };

// "box", "cylinder"...; false when the name is unknown.
bool TryParsePrimitiveShape(std::string_view name, PrimitiveShape& out);

struct PrimitiveParams {
  Vector3 size{1, 1, 1};  // box, wedge (x width, y height, z length); plane uses x and z
  float radius = 0.5f;    // cylinder, sphere, capsule
  float height = 2.0f;    // cylinder, capsule (total, caps included)
  int segments = 16;      // around the y axis; clamped to 3..128
  // Box and cylinder: the edges cut off at 45 degrees this far from them (a chamfer that catches
  // the light), clamped below half the smallest extent.
  float bevel = 0.0f;
  // Box: the top face's share of the bottom face's width (x) and length (z), each in (0, 1] — a
  // cabin whose windows lean in.
  Vector2 taper{1, 1};
};

class PrimitiveMesh : public Component {
 public:
  // Replaces the arrays with the shape's triangles (counter-clockwise seen from outside).
  void Build(PrimitiveShape shape, const PrimitiveParams& params);

  PrimitiveShape shape() const { return shape_; }
  const PrimitiveParams& params() const { return params_; }

  // The same number for every mesh built from the same shape and sizes, so the renderer uploads each
  // distinct shape once; 0 before the first Build. Arrays changed by hand need MarkArraysChanged().
  std::uint32_t shapeId() const { return shapeId_; }
  void MarkArraysChanged();
  // Whether the triangles enclose a solid (every generated shape but the plane; not arrays changed
  // by hand): seen from any side, its faces turned away lie behind those turned towards the viewer.
  bool closed() const { return closed_; }
  // Local bounds of the vertices.
  Vector3 boundsMin() const { return boundsMin_; }
  Vector3 boundsMax() const { return boundsMax_; }

  // Shapes whose sizes only stretch them (a box, wedge or plane by its size, a sphere by its radius,
  // a cylinder by its radius and height) are this shared mesh of unit size and the same segments,
  // scaled by unitScale() along the local axes, so the renderer can draw every size of them as one
  // mesh. Null for capsules, degenerate sizes and arrays changed by hand.
  const PrimitiveMesh* unitMesh() const;
  Vector3 unitScale() const { return unitScale_; }

  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> indices;

 private:
  void UpdateBounds();

  PrimitiveShape shape_ = PrimitiveShape::Box;
  PrimitiveParams params_;
  std::uint32_t shapeId_ = 0;
  bool closed_ = false;
  Vector3 boundsMin_, boundsMax_;
  // Found on first use (the renderer's), so the simulator never pays for it.
  mutable const PrimitiveMesh* unitMesh_ = nullptr;
  mutable Vector3 unitScale_{1, 1, 1};
  mutable bool unitKnown_ = false;
};

}  // namespace engine
