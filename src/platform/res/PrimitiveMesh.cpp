/*
 * Turns a primitive shape and its sizes into vertex, normal, texture and index arrays. Build
 * clamps the sizes, packs them into a key and looks in a process-wide cache behind a mutex; on a
 * miss Generate picks a Builder method, and these add their output through Vertex and Triangle.
 * The mesh then copies the arrays, takes the cached id and recomputes its bounds. Arrays edited by
 * hand must go through MarkArraysChanged, which gives them a fresh id. unitMesh runs on demand
 * after a Build and finds one shared unit-sized mesh for shapes that differ only by stretching.
 */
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

// The first three arrays run in parallel: entry i of each describes the same corner, and indices
// takes three entries per triangle.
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
    // The cross product is as long as twice the triangle's area, so the test below drops areas
    // under about 5e-7, such as cells whose corners meet at a sphere's pole.
    const Vector3 cross = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (cross.sqrMagnitude() < 1e-12f) return;
    // Only the sign against the cross product matters, so the sum stays unnormalized, but the
    // corners' normals must point outward. With normals (0, 1, 0), the corners (0, 0, 0), (1, 0,
    // 0), (0, 0, 1) give a cross product of (0, -1, 0), so b and c change places.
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
  // The convex hull of the points (a few dozen at most), each face flat with its own corners.
  void Hull(std::vector<Vector3> points) {
    constexpr float kEps = 1e-5f;
    // Duplicates go first: with no bevel ShapedBox lists each corner three times, so its 24 points
    // shrink to 8.
    std::vector<Vector3> unique;
    for (const Vector3& p : points)
      if (std::none_of(unique.begin(), unique.end(),
                       [&](const Vector3& q) { return (p - q).sqrMagnitude() < kEps * kEps; }))
        unique.push_back(p);
    // The mean of the points lies inside the hull, so it tells which side of a plane is outside.
    // The max avoids dividing by zero for an empty list.
    Vector3 centre;
    for (const Vector3& p : unique) centre += p;
    centre = centre / static_cast<float>(std::max<std::size_t>(unique.size(), 1));
    std::vector<std::pair<Vector3, float>> planes;  // outward unit normal, offset
    const std::size_t n = unique.size();
    // Tries the plane through every three points and keeps it when no point lies beyond it. That
    // is up to about n^4 steps, which suits the 24 points of a shaped box but not a dense mesh.
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j)
        for (std::size_t k = j + 1; k < n; ++k) {
          Vector3 normal = Vector3::Cross(unique[j] - unique[i], unique[k] - unique[i]);
          if (normal.sqrMagnitude() < 1e-12f) continue;
          normal = normal.normalized();
          if (Vector3::Dot(normal, unique[i] - centre) < 0) normal = normal * -1.0f;
          const float d = Vector3::Dot(normal, unique[i]);
          // kEps lets points in the plane itself pass despite rounding; without it a face of four
          // corners could reject its own plane.
          if (std::any_of(unique.begin(), unique.end(),
                          [&](const Vector3& p) { return Vector3::Dot(normal, p) > d + kEps; }))
            continue;
          // A face with four corners is found once for each of its four triples; keeping them all
          // would draw it four times.
          if (std::any_of(planes.begin(), planes.end(), [&](const auto& q) {
                return Vector3::Dot(q.first, normal) > 1 - kEps && std::fabs(q.second - d) < kEps;
              }))
            continue;
          planes.emplace_back(normal, d);
        }
    for (const auto& [normal, d] : planes) {
      std::vector<Vector3> face;
      for (const Vector3& p : unique)
        if (std::fabs(Vector3::Dot(normal, p) - d) < kEps) face.push_back(p);
      Vector3 mid;
      for (const Vector3& p : face) mid += p;
      mid = mid / static_cast<float>(face.size());
      // Corners in turn around the face, then a fan from the first.
      const Vector3 u = (face[0] - mid).normalized(), v = Vector3::Cross(normal, u);
      // The face is convex with mid inside it, so sorting by angle gives ring order. u and v are
      // perpendicular axes in the face. Unsorted corners would make the fan overlap itself.
      std::sort(face.begin(), face.end(), [&](const Vector3& a, const Vector3& b) {
        return std::atan2(Vector3::Dot(a - mid, v), Vector3::Dot(a - mid, u)) <
               std::atan2(Vector3::Dot(b - mid, v), Vector3::Dot(b - mid, u));
      });
      // Texture coordinates: the face projected on the two axes it spans most.
      const Vector3 a(std::fabs(normal.x), std::fabs(normal.y), std::fabs(normal.z));
      // These run in local units, not from 0 to 1 as in Quad: a side 2 long covers 2 in texture
      // space. On a tie x wins over y, and y over z.
      const auto uvOf = [&](const Vector3& p) -> Vector2 {
        if (a.x >= a.y && a.x >= a.z) return {p.z, p.y};
        if (a.y >= a.z) return {p.x, p.z};
        return {p.x, p.y};
      };
      const auto first = static_cast<std::uint32_t>(m.vertices.size());
      for (const Vector3& p : face) Vertex(p, normal, uvOf(p));
      for (std::uint32_t c = 1; c + 1 < face.size(); ++c) Triangle(first, first + c, first + c + 1);
    }
  }
  // A box with its edges cut at 45 degrees `bevel` from them and its top face shrunk by `taper`.
  void ShapedBox(const Vector3& s, float bevel, const Vector2& taper) {
    const float x = s.x / 2, y = s.y / 2, z = s.z / 2;
    // Keeps the cuts from meeting, measured at the narrower top. Size (2, 1, 4) with taper (0.5,
    // 1) leaves half extents 0.5, 0.5 and 2, so a bevel of 1 becomes 0.95 * 0.5 = 0.475.
    const float b = std::clamp(
        bevel, 0.0f, 0.95f * std::min({x * std::min(taper.x, 1.0f), y, z * std::min(taper.y, 1.0f)}));
    std::vector<Vector3> points;
    for (float sy : {-1.0f, 1.0f}) {
      const float hx = sy > 0 ? x * taper.x : x, hz = sy > 0 ? z * taper.y : z;
      for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
          // Each corner becomes three points, each pulled in by b along two axes and at full
          // extent on the third. With b above 0 and no taper the hull has 26 faces: 6 sides, 12
          // edge strips and 8 corner triangles.
          points.emplace_back(sx * (hx - b), sy * y, sz * (hz - b));
          points.emplace_back(sx * hx, sy * (y - b), sz * (hz - b));
          points.emplace_back(sx * (hx - b), sy * (y - b), sz * hz);
        }
    }
    Hull(std::move(points));
  }
  // Each face has its own four corners, 24 in all, so the normals stay flat and the texture spans
  // 0 to 1 on every side.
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
    // The ramp runs along (0, s.y, s.z), and this vector is perpendicular to it, facing up and
    // forward. Size (1, 3, 4) gives (0, 0.8, -0.6).
    const Vector3 slope = Vector3(0, s.z, -s.y).normalized();
    Quad({-x, -y, -z}, {x, -y, -z}, {x, y, z}, {-x, y, z}, slope);
    for (float side : {-x, x}) {
      const Vector3 n(side > 0 ? 1.0f : -1.0f, 0, 0);
      // The three Vertex calls may run in any order. That is harmless, as each returns its own
      // index and Triangle settles the winding.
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
    // The last column repeats the first after a full turn, so the texture reaches 1 there instead
    // of jumping back to 0 across the seam.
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
        // a and d lie on the upper row, b and c below them. With 16 segments a row holds 17
        // vertices, so r = 1, j = 2 gives a = first + 19, b = first + 36, c = first + 37 and d =
        // first + 20.
        const auto a = first + static_cast<std::uint32_t>(r * columns + j);
        const auto b = a + columns, c = b + 1, d = a + 1;
        Triangle(a, b, c);
        Triangle(a, c, d);
      }
  }
  void Sphere(float radius, int segments, float halfGap) {
    // Latitude steps from the equator to a pole, at least two. 16 segments give 4 steps of 22.5
    // degrees, so 9 rows for a sphere and 10 for a capsule.
    const int half = std::max(2, segments / 4);
    std::vector<std::pair<float, float>> rows;
    const float step = std::numbers::pi_v<float> / 2 / half;
    for (int i = half; i >= 0; --i) rows.emplace_back(i * step, halfGap);
    // The equator appears twice for a capsule: the two copies bound its straight section.
    for (int i = halfGap > 0 ? 0 : 1; i <= half; ++i) rows.emplace_back(-i * step, -halfGap);
    Rings(radius, segments, rows);
  }
  // A cylinder whose two rims are cut at 45 degrees `bevel` from them: rings of the cap, the rim's
  // top and bottom, the other cap, joined by flat quads.
  void BevelledCylinder(float radius, float height, int segments, float bevel) {
    const float y = height / 2;
    const float b = std::clamp(bevel, 0.0f, 0.95f * std::min(radius, y));
    const std::pair<float, float> rings[] = {
        {radius - b, y}, {radius, y - b}, {radius, -y + b}, {radius - b, -y}};
    const auto at = [&](int ring, int j) {
      const float lon = 2.0f * std::numbers::pi_v<float> * j / segments;
      return Vector3(rings[ring].first * std::cos(lon), rings[ring].second,
                     rings[ring].first * std::sin(lon));
    };
    for (int ring = 0; ring < 3; ++ring)
      for (int j = 0; j < segments; ++j) {
        const Vector3 p0 = at(ring, j), p1 = at(ring, j + 1), p2 = at(ring + 1, j + 1), p3 = at(ring + 1, j);
        const Vector3 mid = (p0 + p1 + p2 + p3) * 0.25f;
        // The wall is faceted: each quad has one normal, taken from its middle. Rings 0 and 2
        // start the cut rims, where an equal vertical part tilts the normal by 45 degrees; ring 1
        // starts the upright wall.
        Quad(p0, p1, p2, p3,
             Vector3(mid.x, 0, mid.z).normalized() + Vector3(0,
                                                             ring == 0   ? 1.0f
                                                             : ring == 2 ? -1.0f
                                                                         : 0,
                                                             0));
      }
    for (int cap = 0; cap < 2; ++cap) {
      const int ring = cap == 0 ? 0 : 3;
      const Vector3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
      // The centre goes in first, so rim corner j sits at centre + 1 + j. The rim is added again
      // because the cap needs its own vertical normal.
      const auto centre = Vertex({0, rings[ring].second, 0}, n, {0.5f, 0.5f});
      for (int j = 0; j <= segments; ++j) {
        const float lon = 2.0f * std::numbers::pi_v<float> * j / segments;
        Vertex(at(ring, j), n, {0.5f + 0.5f * std::cos(lon), 0.5f + 0.5f * std::sin(lon)});
      }
      for (int j = 0; j < segments; ++j) Triangle(centre, centre + 1 + j, centre + 2 + j);
    }
  }
  // Neighbouring wall quads share vertices with radial normals, so the side shades smoothly,
  // unlike the flat facets of BevelledCylinder.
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
      // Each column stores its top vertex, then its bottom one: j = 1 uses first + 2 and first +
      // 3, with first + 4 and first + 5 from the next column.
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

// Starts at 1 because 0 marks a mesh never built. Atomic, as MarkArraysChanged can call it without
// holding Build's mutex.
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
  // Bit patterns give even NaN a consistent order, which std::map needs and comparing floats would
  // not. In return 0.0 and -0.0 are different keys. All eight count for every shape, so two
  // spheres that differ only in height get separate entries.
  std::array<std::uint32_t, 8> bits;  // size x, y, z, radius, height, bevel, taper x, z as stored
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
      if (params.bevel > 0 || params.taper.x != 1 || params.taper.y != 1)
        b.ShapedBox(params.size, params.bevel, params.taper);
      else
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
      // The height includes both caps: height 2 and radius 0.5 leave a half gap of 1 - 0.5 = 0.5.
      // A height of at most twice the radius leaves 0, which is a plain sphere.
      b.Sphere(radius, params.segments, std::max(params.height / 2 - radius, 0.0f));
      break;
    case PrimitiveShape::Cylinder:
      if (params.bevel > 0)
        b.BevelledCylinder(radius, params.height, params.segments, params.bevel);
      else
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
  // Clamping comes before the key is made, so requests for 200 and 128 segments share one entry
  // and params() reports the values in use.
  params_.segments = std::clamp(params.segments, 3, 128);
  params_.bevel = std::max(params.bevel, 0.0f);
  params_.taper = {std::clamp(params.taper.x, 0.05f, 1.0f), std::clamp(params.taper.y, 0.05f, 1.0f)};
  const ShapeKey key{
      shape,
      {Bits(params_.size.x), Bits(params_.size.y), Bits(params_.size.z), Bits(params_.radius),
       Bits(params_.height), Bits(params_.bevel), Bits(params_.taper.x), Bits(params_.taper.y)},
      params_.segments};
  static std::mutex mutex;
  static std::map<ShapeKey, std::pair<Arrays, std::uint32_t>> cache;
  // Held while generating too, so two threads that ask for the same new shape do not both build
  // it.
  std::lock_guard lock(mutex);
  auto it = cache.find(key);
  if (it == cache.end()) {
    Arrays built;
    Generate(built, shape, params_);
    // A full cache evicts nothing: the new mesh keeps its arrays to itself under its own id, and
    // an equal one built later gets another id.
    if (cache.size() >= kMaxCachedShapes) {
      vertices = std::move(built.vertices);
      normals = std::move(built.normals);
      uv = std::move(built.uv);
      indices = std::move(built.indices);
      // Has to run before the two assignments after it, which undo its marks for hand-made arrays.
      MarkArraysChanged();
      unitKnown_ = false;  // generated all the same: its unit form holds
      closed_ = shape != PrimitiveShape::Plane;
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
  // unitScale_ is worked out only when unitMesh() next runs, so after a Build ask for the unit
  // mesh before the scale.
  unitKnown_ = false;
  closed_ = shape != PrimitiveShape::Plane;
}

void PrimitiveMesh::MarkArraysChanged() {
  shapeId_ = NextShapeId();
  UpdateBounds();
  unitKnown_ = true;  // hand-made arrays are their own mesh
  closed_ = false;
  unitMesh_ = nullptr;
  unitScale_ = Vector3::one;
}

// Chooses unit sizes for the shape and the scale that restores its own, then finds or builds that
// mesh in a shared table. A sphere of radius 3 becomes the one of radius 0.5 scaled by 6.
const PrimitiveMesh* PrimitiveMesh::unitMesh() const {
  if (unitKnown_) return unitMesh_;
  unitKnown_ = true;
  PrimitiveParams unit;
  unit.segments = params_.segments;
  const Vector3& s = params_.size;
  switch (shape_) {
    case PrimitiveShape::Box:
    case PrimitiveShape::Wedge:
      // A bevel keeps its width whatever the size: such boxes are their own meshes. A taper
      // stretches with the box.
      if (s.x <= 0 || s.y <= 0 || s.z <= 0 || params_.bevel > 0) return nullptr;
      unit.taper = params_.taper;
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
      if (params_.radius <= 0 || params_.height <= 0 || params_.bevel > 0) return nullptr;
      unit.radius = 0.5f;
      unit.height = 1.0f;
      unitScale_ = {2 * params_.radius, params_.height, 2 * params_.radius};
      break;
    case PrimitiveShape::Capsule:
      // Stretching a capsule would also stretch its round caps, so no single mesh serves all
      // sizes.
      return nullptr;
  }
  // One unit mesh per shape and segment count, for the program's life.
  static std::mutex mutex;
  static std::map<std::tuple<PrimitiveShape, int, float, float>, std::unique_ptr<PrimitiveMesh>> units;
  // Taken before Build's own mutex, which is locked inside the call below. Build never calls
  // unitMesh, so the two are not taken in the opposite order.
  std::lock_guard lock(mutex);
  // The first request adds a null entry here. Meshes sit behind unique_ptr and are never erased,
  // so the raw pointers handed out stay valid as the table grows.
  auto& mesh = units[{shape_, unit.segments, unit.taper.x, unit.taper.y}];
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
  // Starts from a real vertex, not zero; otherwise hand-made arrays lying wholly above y = 3 would
  // get bounds that reach down to 0.
  boundsMin_ = boundsMax_ = vertices[0];
  for (const Vector3& v : vertices) {
    boundsMin_ = Vector3::Min(boundsMin_, v);
    boundsMax_ = Vector3::Max(boundsMax_, v);
  }
}

}  // namespace engine
