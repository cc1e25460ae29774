/*
 * Lets colliders with identical triangles and scale share one Bullet mesh shape. SharedMeshShape
 * hashes the input, compares the candidates under that hash in full, and builds a new entry only
 * if none matches. The cache holds weak pointers, so an entry lives exactly as long as some caller
 * keeps its shape.
 */
#include "platform/physics/MeshShapeCache.h"

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <unordered_map>

namespace engine::physics_detail {

namespace {

// Member order matters: destruction runs from the bottom up, so the shape goes before the array it
// reads, and the array before the numbers it points into.
struct Entry {
  std::vector<Vector3> vertices;  // as given, to tell hash collisions apart
  std::vector<int32_t> indices;
  Vector3 scale;
  std::vector<float> scaled;  // what the Bullet mesh points into
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

uint64_t Mix(uint64_t h, const void* data, size_t bytes) {
  // FNV-1a over the bytes: exact float bits, so only identical meshes share.
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Compares bits as the hash does; with ==, 0.0 and -0.0 would count as equal although their keys
// differ.
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

std::unordered_multimap<uint64_t, std::weak_ptr<Entry>>& Cache() {
  static auto* cache = new std::unordered_multimap<uint64_t, std::weak_ptr<Entry>>();  // outlives exit
  return *cache;
}

}  // namespace

std::shared_ptr<btCollisionShape> SharedMeshShape(const std::vector<Vector3>& vertices,
                                                  const std::vector<int32_t>& indices, const Vector3& scale) {
  uint64_t key = 14695981039346656037ull;
  // Scale is part of the key because it is multiplied into the vertices below.
  key = Mix(key, &scale, sizeof scale);
  key = Mix(key, vertices.data(), vertices.size() * sizeof(Vector3));
  key = Mix(key, indices.data(), indices.size() * sizeof(int32_t));
  auto& cache = Cache();
  auto [first, last] = cache.equal_range(key);
  for (auto it = first; it != last;) {
    std::shared_ptr<Entry> e = it->second.lock();
    if (!e) {
      // Expired entries are dropped only here, when a lookup meets them under the same key.
      it = cache.erase(it);
      continue;
    }
    if (SameBits(e->scale, scale) && e->indices == indices && e->vertices.size() == vertices.size() &&
        std::memcmp(e->vertices.data(), vertices.data(), vertices.size() * sizeof(Vector3)) == 0)
      return std::shared_ptr<btCollisionShape>(e, e->shape.get());
    ++it;
  }
  auto e = std::make_shared<Entry>();
  // Bullet's vertex array stores pointers, not copies, so the entry has to own its data.
  e->vertices = vertices;
  e->indices = indices;
  e->scale = scale;
  e->scaled.reserve(vertices.size() * 3);
  for (const Vector3& v : vertices) {
    e->scaled.push_back(v.x * scale.x);
    e->scaled.push_back(v.y * scale.y);
    e->scaled.push_back(v.z * scale.z);
  }
  e->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(e->indices.size() / 3), e->indices.data(), 3 * static_cast<int>(sizeof(int32_t)),
      static_cast<int>(e->vertices.size()), e->scaled.data(), 3 * static_cast<int>(sizeof(float)));
  e->shape = std::make_unique<btBvhTriangleMeshShape>(e->array.get(), true);
  cache.emplace(key, e);
  // The pointer aims at the shape but shares ownership of the whole entry, keeping the arrays
  // alive with it.
  return std::shared_ptr<btCollisionShape>(e, e->shape.get());
}

// Counts shapes still in use; expired entries may remain in the map.
int SharedMeshShapeCount() {
  int n = 0;
  for (auto& [key, weak] : Cache())
    if (!weak.expired()) ++n;
  return n;
}

}  // namespace engine::physics_detail
