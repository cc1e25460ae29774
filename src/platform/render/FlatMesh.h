#pragma once
// A mesh as the renderer uploads it: every corner carries the normal of its own face, so lighting
// computed per vertex is flat over each face (the low-poly look) and costs nothing per pixel.
// Corners that share a position but belong to faces with other normals become separate vertices;
// corners of one flat face stay shared.
#include <cstdint>
#include <vector>

namespace engine {

class PrimitiveMesh;

struct FlatVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

struct FlatMesh {
  std::vector<FlatVertex> vertices;
  std::vector<std::uint32_t> indices;
};

FlatMesh BuildFlatMesh(const PrimitiveMesh& mesh);

}  // namespace engine
