#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/UIStage.h"

namespace engine {
namespace {

// Live cameras in the order they were enabled; a camera leaves the list when it is disabled, which
// also happens before it is destroyed.
std::vector<Handle<Camera>>& LiveCameras() {
  static auto* cameras = new std::vector<Handle<Camera>>();
  return *cameras;
}

bool g_renderPassInstalled = false;

// A point exactly in the camera plane has no projection; keep it finite.
float SafeDepth(float z) {
  constexpr float kMin = 1e-6f;
  if (std::fabs(z) >= kMin) return z;
  return z < 0 ? -kMin : kMin;
}

}  // namespace

Camera* Camera::main() {
  for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera")) {
    if (!go->activeInHierarchy()) continue;
    for (Camera* cam : go->GetComponents<Camera>())
      if (cam->enabled()) return cam;
  }
  return nullptr;
}

namespace {

// The live, enabled cameras by depth, ties in the order they came alive (an insertion sort: there
// are few cameras, and std::stable_sort would take a buffer from the heap every frame).
void CollectCameras(std::vector<Camera*>& out) {
  auto& live = LiveCameras();
  live.erase(std::remove_if(live.begin(), live.end(), [](const Handle<Camera>& h) { return !h; }),
             live.end());
  for (const Handle<Camera>& h : live) {
    if (!h->isActiveAndEnabled()) continue;
    Camera* cam = h.Get();
    auto at = out.end();
    while (at != out.begin() && (*(at - 1))->depth > cam->depth) --at;
    out.insert(at, cam);
  }
}

// Frame-to-frame storage for the render pass, taken out while in use so that a nested pass (a hook
// rendering a camera by hand) simply starts its own.
std::vector<Camera*> g_cameraScratch;
std::vector<Handle<Camera>> g_orderScratch;
std::vector<Component*> g_componentScratch;
std::vector<Handle<Component>> g_hookScratch;

}  // namespace

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  CollectCameras(out);
  return out;
}

void Camera::Render() {
  GameObject* go = gameObject();
  if (!go) return;
  // Handles, because a hook may destroy a sibling component at once.
  std::vector<Component*> components = std::move(g_componentScratch);
  components.clear();
  go->GetComponents(components);
  std::vector<Handle<Component>> hooks = std::move(g_hookScratch);
  hooks.clear();
  for (Component* c : components) hooks.emplace_back(c);
  g_componentScratch = std::move(components);
  for (const auto& h : hooks)
    if (Component* c = h.Get(); c && c->enabled()) c->OnPreRender();
  if (RenderBackend* backend = RenderBackend::active(); backend && isActiveAndEnabled())
    backend->DrawCamera(*this);
  for (const auto& h : hooks)
    if (Component* c = h.Get(); c && c->enabled()) c->OnPostRender();
  g_hookScratch = std::move(hooks);
}

void Camera::RenderAll() {
  std::vector<Camera*> cameras = std::move(g_cameraScratch);
  cameras.clear();
  CollectCameras(cameras);
  std::vector<Handle<Camera>> order = std::move(g_orderScratch);
  order.clear();
  for (Camera* cam : cameras) order.emplace_back(cam);
  g_cameraScratch = std::move(cameras);
  for (const auto& h : order)
    if (Camera* cam = h.Get(); cam && cam->isActiveAndEnabled()) cam->Render();
  g_orderScratch = std::move(order);
}

void Camera::InstallRenderPass() {
  if (g_renderPassInstalled) return;
  g_renderPassInstalled = true;
  Engine::AddFrameCallback(FramePhase::Render, 0, [](float) { Camera::RenderAll(); });
}

void Camera::OnEnable() {
  InstallRenderPass();
  LiveCameras().emplace_back(this);
}

void Camera::OnDisable() {
  auto& live = LiveCameras();
  live.erase(std::remove_if(live.begin(), live.end(),
                            [this](const Handle<Camera>& h) { return !h || h.Get() == this; }),
             live.end());
}

Vector2 Camera::screenSize() {
  Vector2 s = ui::UIStage::Instance().screenSize();
  return {std::max(1.0f, s.x), std::max(1.0f, s.y)};
}
Vector2 Camera::TargetSize() const {
  if (targetTexture)
    return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
  return screenSize();
}
int Camera::pixelWidth() const {
  return std::max(1, static_cast<int>(std::lround(TargetSize().x * std::clamp(rect.width, 0.0f, 1.0f))));
}
int Camera::pixelHeight() const {
  return std::max(1, static_cast<int>(std::lround(TargetSize().y * std::clamp(rect.height, 0.0f, 1.0f))));
}
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  if (!t) return Matrix4x4::identity;
  // Position and rotation only, as in WorldToViewportPoint.
  return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  // Camera space looks along +z; clip space keeps x and y and maps z from near..far to -1..1 with
  // w = z, so a camera-space point lands where WorldToViewportPoint says it does.
  const Vector2 half = HalfExtents();
  const float n = nearClipPlane, f = std::max(farClipPlane, nearClipPlane + 1e-3f);
  Matrix4x4 p = Matrix4x4::Zero();
  if (orthographic) {
    p.m[0][0] = 1.0f / half.x;
    p.m[1][1] = 1.0f / half.y;
    p.m[2][2] = 2.0f / (f - n);
    p.m[2][3] = -(f + n) / (f - n);
    p.m[3][3] = 1.0f;
  } else {
    p.m[0][0] = 1.0f / half.x;
    p.m[1][1] = 1.0f / half.y;
    p.m[2][2] = (f + n) / (f - n);
    p.m[2][3] = -2.0f * f * n / (f - n);
    p.m[3][2] = 1.0f;
  }
  return p;
}

Vector2 Camera::HalfExtents() const {
  const float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Transform* t = transform();
  if (!t) return {};
  // Position and rotation only: the scale of a camera node does not change what it sees.
  Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
  Vector2 half = HalfExtents();
  const float d = orthographic ? 1.0f : SafeDepth(local.z);
  return {0.5f + 0.5f * local.x / (d * half.x), 0.5f + 0.5f * local.y / (d * half.y), local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Transform* t = transform();
  if (!t) return {};
  Vector2 half = HalfExtents();
  const float d = orthographic ? 1.0f : viewport.z;
  Vector3 local{(viewport.x * 2 - 1) * half.x * d, (viewport.y * 2 - 1) * half.y * d, viewport.z};
  return t->position() + t->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  const Vector2 s = TargetSize();
  return {(rect.x + viewport.x * rect.width) * s.x, (rect.y + viewport.y * rect.height) * s.y, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const Vector2 s = TargetSize();
  const float w = std::max(rect.width, 1e-6f), h = std::max(rect.height, 1e-6f);
  return {(screen.x / s.x - rect.x) / w, (screen.y / s.y - rect.y) / h, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace engine
