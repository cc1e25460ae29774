/*
 * Turns the live mesh renderers into sorted, instanced batches for one view. Build culls each
 * renderer by a bounding sphere, writes its instance into a scratch list and files a small sort
 * item as opaque, blended or shadow-only. The items are sorted rather than the instances; Group
 * then copies the instances in sorted order into one shared array, of which each batch owns a
 * range. Group also reads the batch state back out of the sort key, so the bit layout in ItemKey
 * and the shifts in Group must change together. Texture slots outlive a Build, while its other
 * results are replaced.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/LiveRegistry.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Shader.h"
#include "platform/res/MeshRenderer.h"
#include "platform/res/PrimitiveMesh.h"

namespace engine {
namespace {

// Sort key, most significant first: additive (blended items only), program, texture, shadow
// casting, mesh.
std::uint64_t ItemKey(bool additive, bool lit, int textureSlot, bool castShadows, std::uint32_t shapeId) {
  // A flag stored as 0 sorts first, so lit comes before unlit and casters before the rest. The
  // texture slot has 14 bits and the shape id the low 32. A lit caster with slot 3 and shape 7
  // gives (3 << 48) | 7; the same item unlit gains bit 62 and sorts after the lit ones.
  return (std::uint64_t(additive ? 1 : 0) << 63) | (std::uint64_t(lit ? 0 : 1) << 62) |
         (std::uint64_t(textureSlot & 0x3fff) << 48) | (std::uint64_t(castShadows ? 0 : 1) << 47) |
         std::uint64_t(shapeId);
}

}  // namespace

// Rolls the point about the z axis, then shifts it by the square of its distance from originZ; z
// itself is kept. Behind originZ the roll is clamped to none, but the squared shift still applies.
// With c.z at 0, a point 100 units ahead has a = 1 and moves by 32 * c.x and c.y, and one 200
// ahead by four times that.
Vector3 BendWorldPoint(const Vector3& p, const Vector3& c, float originZ) {
  const float a = (p.z - originZ) * 0.01f;
  const float theta = 2 * c.z * std::max(a, 0.0f);
  const float cs = std::cos(theta), sn = std::sin(theta);
  return {cs * p.x - sn * p.y + a * a * c.x * 32, sn * p.x + cs * p.y + a * a * c.y, p.z};
}

ViewSetup ViewSetup::FromCamera(const Camera& camera) {
  ViewSetup v;
  v.worldToCamera = camera.worldToCameraMatrix();
  // In perspective this is half the view's height at distance 1: a 90 degree field of view gives
  // 1, and with an aspect of 2 the half extents are (2, 1).
  const float halfHeight =
      camera.orthographic ? camera.orthographicSize : std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
  v.halfExtents = {halfHeight * camera.aspect(), halfHeight};
  v.orthographic = camera.orthographic;
  v.nearClip = camera.nearClipPlane;
  v.farClip = camera.farClipPlane;
  if (const Transform* t = camera.transform()) v.cameraPosition = t->position();
  static const int curveX = Shader::PropertyToID("_Global_WorldCurved_X");
  static const int curveY = Shader::PropertyToID("_Global_WorldCurved_Y");
  static const int curveZ = Shader::PropertyToID("_Global_WorldCurved_Z");
  v.curve = {Shader::GetGlobalFloat(curveX), Shader::GetGlobalFloat(curveY), Shader::GetGlobalFloat(curveZ)};
  // The bend starts at the camera, so this must come after cameraPosition is set.
  v.curveOriginZ = v.cameraPosition.z;
  v.cullingMask = camera.cullingMask;
  return v;
}

// Slot 0 is taken by the empty string texturePaths_ starts with, so the first real path gets slot
// 1. Slots are not given back, which keeps a path's number the same from one Build to the next.
int DrawList::TextureSlot(const std::string& path) {
  if (path.empty()) return 0;
  auto it = textureSlots_.find(path);
  if (it != textureSlots_.end()) return it->second;
  const int slot = static_cast<int>(texturePaths_.size());
  texturePaths_.push_back(path);
  textureSlots_.emplace(path, slot);
  return slot;
}

// The batches hold plain pointers to the meshes, so they may be used only while those meshes live.
// Without a shadow volume the shadow-only list stays empty.
void DrawList::Build(const ViewSetup& view, const ShadowVolume* shadow) {
  opaqueItems_.clear();
  blendedItems_.clear();
  shadowItems_.clear();
  scratch_.clear();
  scratchMesh_.clear();
  visible_ = culled_ = 0;
  const Matrix4x4& v = view.worldToCamera;
  const bool bent = view.curve.x != 0 || view.curve.y != 0 || view.curve.z != 0;
  // Side planes of the view in camera space, as unit normals pointing inwards (perspective).
  const float lx = 1.0f / std::sqrt(1 + view.halfExtents.x * view.halfExtents.x);
  // Scaling by these makes the plane tests below true distances, which can be compared with the
  // sphere's radius.
  const float ly = 1.0f / std::sqrt(1 + view.halfExtents.y * view.halfExtents.y);
  for (MeshRenderer* r : LiveRegistry<MeshRenderer>::items()) {
    GameObject* go = r->gameObject();
    if (!((view.cullingMask >> go->layer()) & 1)) continue;
    const PrimitiveMesh* mesh = go->GetComponent<PrimitiveMesh>();
    // Renderers skipped up to here count neither as visible nor as culled.
    if (!mesh || mesh->shapeId() == 0 || mesh->indices.empty()) continue;
    const Matrix4x4 m = go->transform()->localToWorldMatrix();
    // Bounding sphere in the world: the local box's centre and corner distance, scaled by the
    // longest axis of the matrix.
    const Vector3 lc = (mesh->boundsMin() + mesh->boundsMax()) * 0.5f;
    const Vector3 lh = (mesh->boundsMax() - mesh->boundsMin()) * 0.5f;
    const float sx = Vector3(m.m[0][0], m.m[1][0], m.m[2][0]).sqrMagnitude();
    const float sy = Vector3(m.m[0][1], m.m[1][1], m.m[2][1]).sqrMagnitude();
    const float sz = Vector3(m.m[0][2], m.m[1][2], m.m[2][2]).sqrMagnitude();
    // The squares are compared so that one root is enough. A half size of (1, 1, 1) under scales
    // 1, 2 and 3 gives 1.732 * 3 = 5.196, which covers the box however it is turned.
    float radius = lh.magnitude() * std::sqrt(std::max(sx, std::max(sy, sz)));
    Vector3 center = m.MultiplyPoint3x4(lc);
    if (bent) {
      // The bend moves the sphere and stretches it along the road; take both ends into account.
      const Vector3 bc = BendWorldPoint(center, view.curve, view.curveOriginZ);
      const Vector3 front = BendWorldPoint(center + Vector3(0, 0, radius), view.curve, view.curveOriginZ);
      const Vector3 back = BendWorldPoint(center - Vector3(0, 0, radius), view.curve, view.curveOriginZ);
      // Each difference is how far an end lands from where a plain move of the sphere would put
      // it. The larger one widens the radius.
      const float stretch = std::max((front - bc - Vector3(0, 0, radius)).magnitude(),
                                     (back - bc + Vector3(0, 0, radius)).magnitude());
      center = bc;
      radius += stretch;
    }
    const Vector3 c = v.MultiplyPoint3x4(center);
    bool outside = c.z + radius < view.nearClip || c.z - radius > view.farClip;
    if (!outside) {
      if (view.orthographic) {
        outside =
            std::fabs(c.x) - radius > view.halfExtents.x || std::fabs(c.y) - radius > view.halfExtents.y;
      } else {
        // Distance to the plane x = z * hx is (z * hx - |x|) / sqrt(1 + hx^2).
        outside = (c.z * view.halfExtents.x - std::fabs(c.x)) * lx < -radius ||
                  (c.z * view.halfExtents.y - std::fabs(c.y)) * ly < -radius;
      }
    }
    const Material& mat = r->material;
    bool castsOnly = false;
    if (outside) {
      // Counted even if the mesh is kept below for its shadow: the count is about the camera's
      // view alone.
      ++culled_;
      if (!shadow || !r->castShadows || mat.effectiveBlend() != MaterialBlend::Opaque) continue;
      const Vector3 l = shadow->lightView.MultiplyPoint3x4(center);
      if (l.x + radius < shadow->min.x || l.x - radius > shadow->max.x || l.y + radius < shadow->min.y ||
          l.y - radius > shadow->max.y || l.z + radius < shadow->min.z || l.z - radius > shadow->max.z)
        continue;
      castsOnly = true;
    } else {
      ++visible_;
    }
    // Every size of a stretchable shape is drawn as its one unit mesh, stretched by the instance.
    const PrimitiveMesh* drawn = mesh;
    // The fourth factor stays 1 so that the translation column is not scaled. A unit scale of (2,
    // 1, 4) doubles column 0 and multiplies column 2 by four.
    float stretch[4] = {1, 1, 1, 1};
    if (const PrimitiveMesh* unit = mesh->unitMesh()) {
      drawn = unit;
      const Vector3 s = mesh->unitScale();
      stretch[0] = s.x;
      stretch[1] = s.y;
      stretch[2] = s.z;
    }
    MeshInstance inst;
    for (int i = 0; i < 4; ++i) {
      inst.row0[i] = m.m[0][i] * stretch[i];
      inst.row1[i] = m.m[1][i] * stretch[i];
      inst.row2[i] = m.m[2][i] * stretch[i];
    }
    inst.color[0] = mat.color.r;
    inst.color[1] = mat.color.g;
    inst.color[2] = mat.color.b;
    inst.color[3] = mat.color.a;
    // One index serves both scratch_ and scratchMesh_, so the two pushes must stay paired.
    const int source = static_cast<int>(scratch_.size());
    scratch_.push_back(inst);
    scratchMesh_.push_back(drawn);
    const int tex = TextureSlot(mat.texture);
    const MaterialBlend blend = mat.effectiveBlend();
    // The key of a shadow-only item leaves out lighting and texture, so casters of one shape share
    // a batch whatever their materials.
    if (castsOnly)
      shadowItems_.push_back({ItemKey(false, true, 0, true, drawn->shapeId()), c.z, source});
    else if (blend == MaterialBlend::Opaque)
      opaqueItems_.push_back({ItemKey(false, mat.lit, tex, r->castShadows, drawn->shapeId()), c.z, source});
    else
      blendedItems_.push_back(
          {ItemKey(blend == MaterialBlend::Additive, mat.lit, tex, false, drawn->shapeId()), c.z, source});
  }
  // Opaque instances nearest first within their batch, so the depth test spares the pixels behind.
  std::sort(opaqueItems_.begin(), opaqueItems_.end(), [](const Item& a, const Item& b) {
    // The source index settles ties, as std::sort does not keep the order of equal items.
    return a.key != b.key ? a.key < b.key : a.depth != b.depth ? a.depth < b.depth : a.source < b.source;
  });
  std::sort(blendedItems_.begin(), blendedItems_.end(), [](const Item& a, const Item& b) {
    // Depth alone decides here, so equal keys need not be neighbours: items A, A, B, A from back
    // to front become three batches.
    return a.depth != b.depth ? a.depth > b.depth : a.source < b.source;
  });
  std::sort(shadowItems_.begin(), shadowItems_.end(), [](const Item& a, const Item& b) {
    return a.key != b.key ? a.key < b.key : a.source < b.source;
  });
  instances_.clear();
  opaque_.clear();
  blended_.clear();
  shadowOnly_.clear();
  // The three calls append to the same instances_: after five opaque instances the first blended
  // batch starts at 5.
  Group(opaqueItems_, opaque_);
  Group(blendedItems_, blended_);
  Group(shadowItems_, shadowOnly_);
  // Within one program and texture the order of meshes is free: nearest batch first.
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const MeshBatch& a, const MeshBatch& b) {
    // Only the batch records move; firstInstance still points at each one's range.
    if (a.lit != b.lit) return a.lit;
    if (a.textureSlot != b.textureSlot) return a.textureSlot < b.textureSlot;
    return a.nearestDepth < b.nearestDepth;
  });
}

// Makes one batch of each run of neighbouring items with equal keys, so the items must be sorted
// before the call.
void DrawList::Group(std::vector<Item>& items, std::vector<MeshBatch>& out) {
  for (size_t i = 0; i < items.size();) {
    size_t j = i + 1;
    while (j < items.size() && items[j].key == items[i].key) ++j;
    const std::uint64_t key = items[i].key;
    // Equal keys mean equal shape ids, so the first item's mesh can stand for the whole run.
    const PrimitiveMesh* mesh = scratchMesh_[items[i].source];
    MeshBatch b;
    b.mesh = mesh;
    b.shapeId = mesh->shapeId();
    // The key marks additive items only, so alpha and opaque are told apart by which list was
    // passed in.
    const bool blended = &items == &blendedItems_;
    b.lit = ((key >> 62) & 1) == 0;
    b.textureSlot = static_cast<int>((key >> 48) & 0x3fff);
    b.castShadows = ((key >> 47) & 1) == 0;
    b.blend = !blended ? MaterialBlend::Opaque : (key >> 63) ? MaterialBlend::Additive : MaterialBlend::Alpha;
    b.firstInstance = static_cast<int>(instances_.size());
    b.instanceCount = static_cast<int>(j - i);
    b.triangles = static_cast<int>(mesh->indices.size() / 3);
    // The first item is the nearest only in the opaque list, which is sorted that way within a
    // key.
    b.nearestDepth = items[i].depth;
    for (size_t k = i; k < j; ++k) instances_.push_back(scratch_[items[k].source]);
    out.push_back(b);
    i = j;
  }
}

}  // namespace engine
