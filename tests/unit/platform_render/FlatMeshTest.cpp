// The meshes as uploaded: every corner carries its own face's normal (flat lighting per vertex),
// corners of one flat face stay shared, and nothing of the shape is lost.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/FlatMesh.h"
#include "platform/res/PrimitiveMesh.h"

using namespace engine;

namespace {

Vector3 Position(const FlatVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
Vector3 Normal(const FlatVertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

TEST(FlatMesh, EveryCornerCarriesTheNormalOfItsOwnFace) {
  struct Case {
    PrimitiveShape shape;
    std::size_t maxVertices;  // flat faces share their corners
  };
  // Box: 6 faces of 4 corners; cylinder of 16 segments: 16 side quads of 4 corners and two caps of
  // 18 corners (the centre and the ring, its seam corner twice); the rest are not counted.
  for (const Case& c : {Case{PrimitiveShape::Box, 24}, Case{PrimitiveShape::Cylinder, 16 * 4 + 2 * 18},
                        Case{PrimitiveShape::Wedge, 18}, Case{PrimitiveShape::Plane, 4},
                        Case{PrimitiveShape::Sphere, 0}, Case{PrimitiveShape::Capsule, 0}}) {
    PrimitiveMesh mesh;
    mesh.Build(c.shape, PrimitiveParams{});
    const FlatMesh flat = BuildFlatMesh(mesh);
    SCOPED_TRACE(static_cast<int>(c.shape));
    ASSERT_EQ(flat.indices.size(), mesh.indices.size()) << "every triangle kept";
    if (c.maxVertices) EXPECT_EQ(flat.vertices.size(), c.maxVertices);
    for (std::size_t t = 0; t < flat.indices.size(); t += 3) {
      const FlatVertex& a = flat.vertices[flat.indices[t]];
      const FlatVertex& b = flat.vertices[flat.indices[t + 1]];
      const FlatVertex& d = flat.vertices[flat.indices[t + 2]];
      const Vector3 face = Vector3::Cross(Position(b) - Position(a), Position(d) - Position(a)).normalized();
      for (const FlatVertex* v : {&a, &b, &d}) {
        EXPECT_NEAR(Vector3::Dot(Normal(*v), face), 1.0f, 1e-3f) << "corner of triangle " << t / 3;
      }
      // The source winding is kept: the face normal points away from the shape's centre.
      EXPECT_GE(Vector3::Dot(face, Position(a) + Position(b) + Position(d)), -1e-4f);
    }
  }
}

TEST(FlatMesh, BrokenIndicesAndSliversAreLeftOut) {
  PrimitiveMesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}};
  mesh.indices = {0, 1, 2, 0, 1, 3, 0, 1, 9};  // a triangle, a sliver on a line, an index out of range
  mesh.MarkArraysChanged();
  const FlatMesh flat = BuildFlatMesh(mesh);
  EXPECT_EQ(flat.indices.size(), 3u);
  EXPECT_EQ(flat.vertices.size(), 3u);
}

}  // namespace
