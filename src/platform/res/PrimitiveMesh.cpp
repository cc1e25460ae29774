#include "platform/res/PrimitiveMesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <tuple>
#include <utility>

namespace engine {
namespace {

struct Arrays {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> indices;
};

struct Builder {
  Arrays& m;

  std::uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(t);
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
  }
  // Orders the corners so that Cross(b - a, c - a) points along the outward normal, whichever order
  // the caller listed them in; slivers with no area are dropped.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 cross = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (cross.sqrMagnitude() < 1e-12f) return;
    const Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (Vector3::Dot(cross, n) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  // A flat quad of four corners in ring order.
  void Quad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& n) {
    const auto a = Vertex(p0, n, {0, 0}), b = Vertex(p1, n, {1, 0}), c = Vertex(p2, n, {1, 1}),
               d = Vertex(p3, n, {0, 1});
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  void Box(const Vector3& s) {
    const float x = s.x / 2, y = s.y / 2, z = s.z / 2;
    Quad({x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}, {1, 0, 0});
    Quad({-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-1, 0, 0});
    Quad({-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, {0, 1, 0});
    Quad({-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, {0, -1, 0});
    Quad({-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, {0, 0, 1});
    Quad({-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}, {0, 0, -1});
  }
  // A ramp rising along +z: flat bottom, vertical back face at +z, slope from the front bottom edge
  // to the back top edge.
  void Wedge(const Vector3& s) {
    const float x = s.x / 2, y = s.y / 2, z = s.z / 2;
    Quad({-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, {0, -1, 0});
    Quad({-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, {0, 0, 1});
    const Vector3 slope = Vector3(0, s.z, -s.y).normalized();
    Quad({-x, -y, -z}, {x, -y, -z}, {x, y, z}, {-x, y, z}, slope);
    for (float side : {-x, x}) {
      const Vector3 n(side > 0 ? 1.0f : -1.0f, 0, 0);
      Triangle(Vertex({side, -y, -z}, n, {0, 0}), Vertex({side, -y, z}, n, {1, 0}),
               Vertex({side, y, z}, n, {1, 1}));
    }
  }
  void Plane(const Vector3& s) {
    const float x = s.x / 2, z = s.z / 2;
    Quad({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {0, 1, 0});
  }
  // Rows of rings from top to bottom: each row is a latitude angle (radians from the equator) and a
  // vertical offset, so spheres and capsules share one generator.
  void Rings(float radius, int segments, const std::vector<std::pair<float, float>>& rows) {
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    const int columns = segments + 1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const auto [lat, offset] = rows[r];
      for (int j = 0; j <= segments; ++j) {
        const float lon = 2.0f * std::numbers::pi_v<float> * j / segments;
        const Vector3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        Vertex(n * radius + Vector3(0, offset, 0), n,
               {static_cast<float>(j) / segments, 1.0f - static_cast<float>(r) / (rows.size() - 1)});
      }
    }
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
      for (int j = 0; j < segments; ++j) {
        const auto a = first + static_cast<std::uint32_t>(r * columns + j);
        const auto b = a + columns, c = b + 1, d = a + 1;
        Triangle(a, b, c);
        Triangle(a, c, d);
      }
  }
  void Sphere(float radius, int segments, float halfGap) {
    const int half = std::max(2, segments / 4);
    std::vector<std::pair<float, float>> rows;
    const float step = std::numbers::pi_v<float> / 2 / half;
    for (int i = half; i >= 0; --i) rows.emplace_back(i * step, halfGap);
    // The equator appears twice for a capsule: the two copies bound its straight section.
    for (int i = halfGap > 0 ? 0 : 1; i <= half; ++i) rows.emplace_back(-i * step, -halfGap);
    Rings(radius, segments, rows);
  }
  void Cylinder(float radius, float height, int segments) {
    const float y = height / 2;
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (int j = 0; j <= segments; ++j) {
      const float lon = 2.0f * std::numbers::pi_v<float> * j / segments;
      const Vector3 n(std::cos(lon), 0, std::sin(lon));
      const float u = static_cast<float>(j) / segments;
      Vertex(n * radius + Vector3(0, y, 0), n, {u, 1});
      Vertex(n * radius - Vector3(0, y, 0), n, {u, 0});
    }
    for (int j = 0; j < segments; ++j) {
      const auto a = first + 2 * j;
      Triangle(a, a + 1, a + 3);
      Triangle(a, a + 3, a + 2);
    }
    for (float capY : {y, -y}) {
      const Vector3 n(0, capY > 0 ? 1.0f : -1.0f, 0);
      const auto centre = Vertex({0, capY, 0}, n, {0.5f, 0.5f});
      for (int j = 0; j <= segments; ++j) {
        const float lon = 2.0f * std::numbers::pi_v<float> * j / segments;
        Vertex({radius * std::cos(lon), capY, radius * std::sin(lon)}, n,
               {0.5f + 0.5f * std::cos(lon), 0.5f + 0.5f * std::sin(lon)});
      }
      for (int j = 0; j < segments; ++j) Triangle(centre, centre + 1 + j, centre + 2 + j);
    }
  }
};

std::uint32_t NextShapeId() {
  static std::atomic<std::uint32_t> next{1};
  return next++;
}

}  // namespace

bool TryParsePrimitiveShape(std::string_view name, PrimitiveShape& out) {
  static constexpr std::pair<std::string_view, PrimitiveShape> kShapes[] = {
      {"box", PrimitiveShape::Box},       {"cylinder", PrimitiveShape::Cylinder},
      {"sphere", PrimitiveShape::Sphere}, {"capsule", PrimitiveShape::Capsule},
      {"wedge", PrimitiveShape::Wedge},   {"plane", PrimitiveShape::Plane}};
  for (const auto& [n, s] : kShapes)
    if (n == name) {
      out = s;
      return true;
    }
  return false;
}

namespace {

// Shots and effects build the same few shapes over and over: each shape is generated once and copied.
struct ShapeKey {
  PrimitiveShape shape;
  std::array<std::uint32_t, 5> bits;  // size x, y, z, radius, height as stored
  int segments;
  bool operator<(const ShapeKey& o) const {
    return std::tie(shape, bits, segments) < std::tie(o.shape, o.bits, o.segments);
  }
};

std::uint32_t Bits(float v) {
  std::uint32_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

void Generate(Arrays& out, PrimitiveShape shape, const PrimitiveParams& params) {
  Builder b{out};
  const float radius = std::max(params.radius, 0.0f);
  switch (shape) {
    case PrimitiveShape::Box:
      b.Box(params.size);
      break;
    case PrimitiveShape::Wedge:
      b.Wedge(params.size);
      break;
    case PrimitiveShape::Plane:
      b.Plane(params.size);
      break;
    case PrimitiveShape::Sphere:
      b.Sphere(radius, params.segments, 0.0f);
      break;
    case PrimitiveShape::Capsule:
      b.Sphere(radius, params.segments, std::max(params.height / 2 - radius, 0.0f));
      break;
    case PrimitiveShape::Cylinder:
      b.Cylinder(radius, params.height, params.segments);
      break;
  }
}

// Bounded, so code that builds ever new sizes only stops being cached.
constexpr std::size_t kMaxCachedShapes = 512;

}  // namespace

void PrimitiveMesh::Build(PrimitiveShape shape, const PrimitiveParams& params) {
  shape_ = shape;
  params_ = params;
  params_.segments = std::clamp(params.segments, 3, 128);
  const ShapeKey key{shape,
                     {Bits(params_.size.x), Bits(params_.size.y), Bits(params_.size.z), Bits(params_.radius),
                      Bits(params_.height)},
                     params_.segments};
  static std::mutex mutex;
  static std::map<ShapeKey, std::pair<Arrays, std::uint32_t>> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(key);
  if (it == cache.end()) {
    Arrays built;
    Generate(built, shape, params_);
    if (cache.size() >= kMaxCachedShapes) {
      vertices = std::move(built.vertices);
      normals = std::move(built.normals);
      uv = std::move(built.uv);
      indices = std::move(built.indices);
      MarkArraysChanged();
      unitKnown_ = false;  // generated all the same: its unit form holds
      return;
    }
    it = cache.emplace(key, std::pair{std::move(built), NextShapeId()}).first;
  }
  // Copy-assigned: a mesh built again keeps its storage.
  const Arrays& arrays = it->second.first;
  vertices = arrays.vertices;
  normals = arrays.normals;
  uv = arrays.uv;
  indices = arrays.indices;
  shapeId_ = it->second.second;
  UpdateBounds();
  unitKnown_ = false;
}

void PrimitiveMesh::MarkArraysChanged() {
  shapeId_ = NextShapeId();
  UpdateBounds();
  unitKnown_ = true;  // hand-made arrays are their own mesh
  unitMesh_ = nullptr;
  unitScale_ = Vector3::one;
}

const PrimitiveMesh* PrimitiveMesh::unitMesh() const {
  if (unitKnown_) return unitMesh_;
  unitKnown_ = true;
  PrimitiveParams unit;
  unit.segments = params_.segments;
  const Vector3& s = params_.size;
  switch (shape_) {
    case PrimitiveShape::Box:
    case PrimitiveShape::Wedge:
      if (s.x <= 0 || s.y <= 0 || s.z <= 0) return nullptr;
      unitScale_ = s;
      break;
    case PrimitiveShape::Plane:
      if (s.x <= 0 || s.z <= 0) return nullptr;
      unitScale_ = {s.x, 1, s.z};
      break;
    case PrimitiveShape::Sphere:
      if (params_.radius <= 0) return nullptr;
      unit.radius = 0.5f;
      unitScale_ = Vector3::one * (2 * params_.radius);
      break;
    case PrimitiveShape::Cylinder:
      if (params_.radius <= 0 || params_.height <= 0) return nullptr;
      unit.radius = 0.5f;
      unit.height = 1.0f;
      unitScale_ = {2 * params_.radius, params_.height, 2 * params_.radius};
      break;
    case PrimitiveShape::Capsule:
      return nullptr;
  }
  // One unit mesh per shape and segment count, for the program's life.
  static std::mutex mutex;
  static std::map<std::pair<PrimitiveShape, int>, std::unique_ptr<PrimitiveMesh>> units;
  std::lock_guard lock(mutex);
  auto& mesh = units[{shape_, unit.segments}];
  if (!mesh) {
    mesh = std::make_unique<PrimitiveMesh>();
    mesh->Build(shape_, unit);
    mesh->unitKnown_ = true;  // its own unit form is itself, unscaled: drawn as it is
  }
  unitMesh_ = mesh.get();
  return unitMesh_;
}

void PrimitiveMesh::UpdateBounds() {
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = Vector3::zero;
    return;
  }
  boundsMin_ = boundsMax_ = vertices[0];
  for (const Vector3& v : vertices) {
    boundsMin_ = Vector3::Min(boundsMin_, v);
    boundsMax_ = Vector3::Max(boundsMax_, v);
  }
}

}  // namespace engine
