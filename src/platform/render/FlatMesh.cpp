/*
 * Walks the triangles, works out each face's normal and looks up every corner by its source index
 * together with that normal, rounded. A match reuses the vertex made earlier, and anything else
 * adds one. A cube of 8 shared corners therefore becomes 24 vertices, as each corner meets three
 * normals, with its 36 indices kept.
 */
#include "platform/render/FlatMesh.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/res/PrimitiveMesh.h"

namespace engine {
namespace {

// A corner of the source mesh together with the face normal it is used with.
struct CornerKey {
  std::uint32_t index;
  std::int32_t normal[3];  // the normal rounded to 1/4096, so faces of one plane share corners
  bool operator==(const CornerKey& o) const {
    return index == o.index && normal[0] == o.normal[0] && normal[1] == o.normal[1] &&
           normal[2] == o.normal[2];
  }
};

struct CornerHash {
  std::size_t operator()(const CornerKey& k) const {
    std::size_t h = k.index;
    // The cast to unsigned stops a negative component from filling the upper half of the hash with
    // ones.
    for (std::int32_t n : k.normal) h = h * 1000003u ^ static_cast<std::uint32_t>(n);
    return h;
  }
};

}  // namespace

FlatMesh BuildFlatMesh(const PrimitiveMesh& mesh) {
  FlatMesh out;
  const auto& p = mesh.vertices;
  out.indices.reserve(mesh.indices.size());
  std::unordered_map<CornerKey, std::uint32_t, CornerHash> corners;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t tri[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
    // A triangle that points past the vertices is dropped whole, as is one without area below, so
    // the result may hold fewer indices than the source.
    if (tri[0] >= p.size() || tri[1] >= p.size() || tri[2] >= p.size()) continue;
    Vector3 n = Vector3::Cross(p[tri[1]] - p[tri[0]], p[tri[2]] - p[tri[0]]);
    const float length = n.magnitude();
    if (length <= 0.0f) continue;
    n = n / length;
    // The index is filled in per corner below. A component of 0.7071 is stored as 2896.
    const CornerKey base{0,
                         {static_cast<std::int32_t>(std::lround(n.x * 4096)),
                          static_cast<std::int32_t>(std::lround(n.y * 4096)),
                          static_cast<std::int32_t>(std::lround(n.z * 4096))}};
    for (std::uint32_t index : tri) {
      CornerKey key = base;
      key.index = index;
      // The current vertex count is the new corner's index, so the vertex must be pushed at once
      // when one was added.
      auto [it, added] = corners.try_emplace(key, static_cast<std::uint32_t>(out.vertices.size()));
      if (added) {
        const Vector3& v = p[index];
        // Vertices beyond the end of the uv list get a default coordinate.
        const Vector2 uv = index < mesh.uv.size() ? mesh.uv[index] : Vector2{};
        out.vertices.push_back({{v.x, v.y, v.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
      }
      out.indices.push_back(it->second);
    }
  }
  return out;
}

}  // namespace engine
