/*
 * Draws a frame with OpenGL in a fixed order: BeginFrame resets the counters and prepares the
 * scene picture, DrawCamera runs once per camera, and EndFrame presents the scaled scene, if there
 * is one, and puts the UI on top at window size. For a camera, drawList_ turns the view into
 * instance batches, which go up in one buffer; then come the shadow map, opaque meshes, sky,
 * blended meshes and effects. Meshes, textures and render targets are created on first use and
 * cached by id, path or address. The passes rely on GL state left by the step before, so each
 * restores what it changes.
 */
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <ctime>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/FlatMesh.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlCanvas.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/UiPass.h"
#include "platform/res/PrimitiveMesh.h"
#include "platform/res/Resources.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Wall time from since to now, as a fraction of milliseconds; the steady clock never jumps back.
double Milliseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// CPU time of the calling thread.
double ThreadCpuMilliseconds() {
  timespec t{};
  // A failed clock reads as 0. Callers subtract two readings, so 2 s and 500,000,000 ns become
  // 2500 ms before the subtraction.
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

constexpr float kShadowDistance = 60.0f;  // the camera's near range the sun's shadow map covers
// Texels a side of the sun's shadow map. Software rasterisers clear, fill and read a seventh as
// many (a texel about 20 cm wide on the road instead of 7.5 cm; the edges stay soft).
constexpr int kShadowMapSize = 2048;
// With a box 148 units wide, a texel is 148 / 768, about 0.19 units, against 148 / 2048, about
// 0.07.
constexpr int kSoftwareShadowMapSize = 768;

// Matrix4x4 is stored row by row, so GL_TRUE has GL transpose it on upload. A location of -1, a
// uniform the program lacks, is skipped here and in the overloads below.
void UniformMatrix(int location, const Matrix4x4& m) {
  if (location >= 0) glUniformMatrix4fv(location, 1, GL_TRUE, &m.m[0][0]);
}
void Uniform3(int location, const Vector3& v) {
  if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}
void Uniform3(int location, const Color& c) {
  if (location >= 0) glUniform3f(location, c.r, c.g, c.b);
}

// Maps the box to -1..1 on each axis. With left -10 and right 30 the scale is 0.05 and the offset
// -0.5, so x = -10 gives -1 and x = 30 gives 1. Z keeps its sign, nearZ going to -1 and farZ to 1,
// because view space here looks along positive z.
Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
  Matrix4x4 p = Matrix4x4::Zero();
  p.m[0][0] = 2.0f / (right - left);
  p.m[0][3] = -(right + left) / (right - left);
  p.m[1][1] = 2.0f / (top - bottom);
  p.m[1][3] = -(top + bottom) / (top - bottom);
  p.m[2][2] = 2.0f / (farZ - nearZ);
  p.m[2][3] = -(farZ + nearZ) / (farZ - nearZ);
  p.m[3][3] = 1.0f;
  return p;
}

}  // namespace

// A mesh program: one of the variants of mesh.vert/mesh.frag.
struct GlRenderer::Surface {
  // May be invalid after a failed load; DrawMeshBatches then picks the fallback.
  GlProgram program;
  bool shadowed = false;
};

// Matches case-sensitively anywhere in the name, so a driver string with a version or device after
// the name still counts.
bool GlRenderer::IsSoftwareRendererName(const std::string& name) {
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "swrast"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

// Needs a current GL context. The white texture and the instance buffer made here are used later
// by TextureForPath and MeshFor, which assume they exist.
GlRenderer::GlRenderer() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  rendererName_ = renderer ? renderer : "unknown";
#ifdef __EMSCRIPTEN__
  // Appended before the test below, so a software rasteriser that only the browser's GPU name
  // reveals is recognised as well.
  if (const std::string gpu = WebGlGpuName(); !gpu.empty()) rendererName_ += " (" + gpu + ")";
#endif
  software_ = IsSoftwareRendererName(rendererName_);
  LoadPrograms();

  // One opaque white texel stands in wherever there is no texture: multiplied into a colour, it
  // leaves the colour unchanged.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenBuffers(1, &instanceBuffer_);

  // Particles: a quad of corners, instances of (centre, size), colour and streak.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleCorners_);
  // glVertexAttribPointer records the buffer bound at the time of the call, so each buffer has to
  // be bound before the attributes that read it.
  glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &particleBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  // Three vec4 attributes at byte offsets 0, 16 and 32 of ParticleInstance. A divisor of 1
  // advances them once per particle while attribute 0 walks the six corners.
  for (int i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(1 + i);
    glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(i * 16)));
    glVertexAttribDivisor(1 + i, 1);
  }

  // Strips and glyphs: position, uv, colour.
  glGenVertexArrays(1, &stripVao_);
  glBindVertexArray(stripVao_);
  glGenBuffers(1, &stripVertices_);
  glGenBuffers(1, &stripIndices_);
  glBindBuffer(GL_ARRAY_BUFFER, stripVertices_);
  // The index buffer binding is stored in the vertex array, so DrawStrips gets it back by binding
  // stripVao_ alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stripIndices_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StripVertex),
                        reinterpret_cast<void*>(offsetof(StripVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(StripVertex),
                        reinterpret_cast<void*>(offsetof(StripVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(StripVertex),
                        reinterpret_cast<void*>(offsetof(StripVertex, color)));

  // Has no attributes enabled. The sky and present draws read no vertex buffer, but a core profile
  // still requires a vertex array to be bound.
  glGenVertexArrays(1, &emptyVao_);
  glBindVertexArray(0);

  // The canvas keeps references to uiProgram_ and atlas_, and its lookup captures this, so it must
  // not outlive the renderer.
  canvas_ = std::make_unique<Canvas>(uiProgram_, atlas_,
                                     [this](const std::string& path) { return TextureForPath(path); });
  // Camera space is left-handed and clip space keeps its x and y: faces wound counter-clockwise
  // seen from outside come out clockwise on the screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
}

// Must run while the GL context is still current, as the canvas and program destructors also call
// GL.
GlRenderer::~GlRenderer() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  // Paths that failed to load map to the shared white texture, which is deleted once, further
  // down.
  for (auto& [path, t] : namedTextures_)
    if (t != whiteTexture_) glDeleteTextures(1, &t);
  for (auto& [key, t] : targets_) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
    // A render texture may outlive the renderer, so it is told that its GL texture is gone.
    if (auto texture = t.texture.lock()) texture->SetNativeTexture(0);
  }
  // Released here, while the program and atlas it refers to still exist.
  canvas_.reset();
  glDeleteTextures(1, &whiteTexture_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
  // PrepareSceneTarget creates the three scene objects together, so one test covers them all.
  if (sceneFramebuffer_) {
    glDeleteFramebuffers(1, &sceneFramebuffer_);
    glDeleteTextures(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &particleCorners_);
  glDeleteBuffers(1, &particleBuffer_);
  glDeleteBuffers(1, &stripVertices_);
  glDeleteBuffers(1, &stripIndices_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteVertexArrays(1, &stripVao_);
  glDeleteVertexArrays(1, &emptyVao_);
}

// The results of Load are ignored on purpose of the draw code: a program that failed stays
// invalid, and each pass tests valid() before using it or takes the fallback.
void GlRenderer::LoadPrograms() {
  fallback_ = std::make_unique<Surface>();
  fallback_->program.LoadFallback();
  for (int variant = 0; variant < kSurfaceVariants; ++variant) {
    const bool lit = variant & kSurfaceLit, shadowed = variant & kSurfaceShadowed,
               textured = variant & kSurfaceTextured;
    // Shadows only darken sunlight, so this combination is left null in surfaces_. DrawMeshBatches
    // sets the shadow bit only together with the lit bit and so never reaches an empty entry.
    if (shadowed && !lit) continue;
    auto s = std::make_unique<Surface>();
    std::vector<std::string> defines;
    if (lit) defines.push_back("LIT");
    if (shadowed) defines.push_back("SHADOWS");
    if (textured) defines.push_back("TEXTURED");
    s->program.Load("mesh.vert", "mesh.frag", defines);
    s->shadowed = shadowed;
    surfaces_[variant] = std::move(s);
  }
  shadowProgram_.Load("shadow.vert", "shadow.frag", {});
  skyProgram_.Load("sky.vert", "sky.frag", {});
  texturedSkyProgram_.Load("sky.vert", "sky.frag", {"TEXTURED"});
  particleProgram_.Load("particle.vert", "particle.frag", {});
  stripProgram_.Load("strip.vert", "strip.frag", {});
  uiProgram_.Load("ui.vert", "ui.frag", {});
  presentProgram_.Load("present.vert", "present.frag", {});
}

// Uploads a shape the first time its id is seen and returns the cached buffers afterwards. The id
// alone decides, so a mesh whose contents change under the same id keeps its old GPU copy.
GlRenderer::GpuMesh& GlRenderer::MeshFor(const PrimitiveMesh& mesh, std::uint32_t shapeId) {
  auto it = meshes_.find(shapeId);
  if (it != meshes_.end()) return it->second;
  GpuMesh g;
  const FlatMesh flat = BuildFlatMesh(mesh);
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flat.vertices.size() * sizeof(FlatVertex)),
               flat.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                        reinterpret_cast<void*>(offsetof(FlatVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                        reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
  // Locations 2 to 5 are taken by the per-instance attributes, so the normal sits at 6.
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                        reinterpret_cast<void*>(offsetof(FlatVertex, normal)));
  glGenBuffers(1, &g.indices);
  // Bound while g.vao is bound, which makes the index buffer part of that vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(flat.indices.size() * sizeof(std::uint32_t)),
               flat.indices.data(), GL_STATIC_DRAW);
  g.indexCount = static_cast<int>(flat.indices.size());
  // The instance attributes read the shared instance buffer; BindInstanceRange points them at a
  // batch's first instance.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Only the enable flags and divisors are set here; the pointers are left to BindInstanceRange,
  // which must run before every draw.
  for (int i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(2 + i);
    glVertexAttribDivisor(2 + i, 1);
  }
  // Unbound so that a later index buffer binding cannot replace the one stored in this mesh.
  glBindVertexArray(0);
  return meshes_.emplace(shapeId, g).first->second;
}

// Shared by the shadow and colour passes, so a mesh that is drawn in both counts twice in the draw
// call and triangle figures. The program must already be in use.
void GlRenderer::DrawInstances(const MeshBatch& b) {
  GpuMesh& mesh = MeshFor(*b.mesh, b.shapeId);
  glBindVertexArray(mesh.vao);
  BindInstanceRange(b.firstInstance);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, b.instanceCount);
  ++stats_.drawCalls;
  stats_.triangles += b.triangles * b.instanceCount;
}

// Moves the instance attributes of the bound vertex array to a batch's first instance, since
// OpenGL ES 3.0 has no draw call with a base instance. If MeshInstance were 64 bytes,
// firstInstance 3 would give a base of 192 and attribute offsets 192, 208, 224 and 240.
void GlRenderer::BindInstanceRange(int firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::uintptr_t base = static_cast<std::uintptr_t>(firstInstance) * sizeof(MeshInstance);
  for (int i = 0; i < 4; ++i)
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + i * 16));
}

// Slot 0 means no texture. Other slots are resolved through their path once and then by number,
// which spares a string lookup per batch. The result is not necessarily bound, so callers bind it
// themselves.
std::uint32_t GlRenderer::TextureFor(int slot) {
  if (slot == 0) return whiteTexture_;
  auto it = textures_.find(slot);
  if (it != textures_.end()) return it->second;
  const std::uint32_t id = TextureForPath(drawList_.texturePath(slot));
  textures_.emplace(slot, id);
  return id;
}

// Returns a GL texture owned by namedTextures_, or the white one for an empty or unloadable path.
// Callers must not delete it.
std::uint32_t GlRenderer::TextureForPath(const std::string& path) {
  if (path.empty()) return whiteTexture_;
  auto it = namedTextures_.find(path);
  if (it != namedTextures_.end()) return it->second;
  std::uint32_t id = whiteTexture_;
  if (Texture2DRef t = Resources::LoadTexture(path)) {
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are stored bottom first, as OpenGL wants them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->pixels().data());
    // The minification filter set next reads mipmaps; without a full chain the texture would be
    // incomplete and could not be sampled properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Every mode other than Clamp is treated as repeat, on both axes.
    const GLint wrap = t->wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  } else {
    Log::Errorf("texture {} cannot be loaded; drawn untextured", path);
  }
  // Failures are stored as well, so a missing file is looked for and logged once rather than each
  // frame.
  namedTextures_.emplace(path, id);
  return id;
}

// Returns the framebuffer that draws into a render texture, creating its colour texture and depth
// buffer on first use. Creation leaves the new framebuffer bound, so the caller binds what it
// needs afterwards.
std::uint32_t GlRenderer::TargetFor(const RenderTextureRef& texture) {
  auto it = targets_.find(texture.get());
  // The key is a raw address, which a new texture can reuse after an old one is freed. Comparing
  // the weak reference tells them apart: the old one no longer locks to this texture, so the entry
  // is rebuilt.
  if (it != targets_.end() && it->second.texture.lock() == texture) return it->second.framebuffer;
  GpuTarget t;
  t.texture = texture;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture->width(), texture->height());
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Errorf("render texture {}x{}: the framebuffer is incomplete", texture->width(), texture->height());
  // Gives the render texture the GL id to sample from; the renderer still owns and deletes it.
  texture->SetNativeTexture(t.color);
  // The address was reused: the dead texture's GL objects are deleted before the entry is
  // overwritten, or their ids would be lost.
  if (it != targets_.end()) {
    glDeleteFramebuffers(1, &it->second.framebuffer);
    glDeleteTextures(1, &it->second.color);
    glDeleteRenderbuffers(1, &it->second.depth);
    it->second = t;
  } else {
    targets_.emplace(texture.get(), t);
  }
  return t.framebuffer;
}

// targets_ holds only weak references, so it never keeps a render texture alive. The GL objects of
// a dropped one remain until the next BeginFrame gets here.
void GlRenderer::CollectUnusedTargets() {
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.texture.expired()) {
      glDeleteFramebuffers(1, &it->second.framebuffer);
      glDeleteTextures(1, &it->second.color);
      glDeleteRenderbuffers(1, &it->second.depth);
      // erase returns the next entry, so the iterator advances only in the other branch.
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

int GlRenderer::shadowMapSize() const { return software_ ? kSoftwareShadowMapSize : kShadowMapSize; }

// Allocates the depth texture when the size differs from the last one; otherwise it costs one
// comparison. The texture and framebuffer names are kept across sizes, only the storage is
// replaced.
void GlRenderer::EnsureShadowMap(int size) {
  if (shadowSize_ == size) return;
  if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling returns the outcome of comparing a reference depth with the stored one, 1 where the
  // reference is less or equal. With linear filtering, drivers usually blend neighbouring
  // outcomes, which softens the edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  if (!shadowFramebuffer_) glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // Depth only; glDrawBuffers (not glDrawBuffer) is the form OpenGL ES 3.0 has too.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  shadowSize_ = size;
}

// Decides whether cameras draw into a smaller picture that PresentScene enlarges. A divisor of 1
// draws straight to the window and leaves any earlier picture allocated for reuse.
void GlRenderer::PrepareSceneTarget() {
  const int divisor = GraphicsQuality::sceneDivisor(drawableWidth_, drawableHeight_);
  sceneScaled_ = divisor > 1;
  if (!sceneScaled_) return;
  // Integer division rounds down: 1921 x 1080 with divisor 2 gives 960 x 540. The minimum of 1
  // keeps a tiny window from asking for empty storage.
  const int w = std::max(1, drawableWidth_ / divisor);
  const int h = std::max(1, drawableHeight_ / divisor);
  if (w == sceneWidth_ && h == sceneHeight_) return;
  if (!sceneFramebuffer_) {
    glGenFramebuffers(1, &sceneFramebuffer_);
    glGenTextures(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Nearest filtering enlarges each scene texel to a block without blending it with its
  // neighbours.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  // Recorded last; the size test above uses these to skip reallocation in later frames.
  sceneWidth_ = w;
  sceneHeight_ = h;
}

// Must come before the frame's DrawCamera calls, which use the sizes and scene target set here.
void GlRenderer::BeginFrame(int drawableWidth, int drawableHeight) {
  // The finished frame's figures are kept because the overlay is drawn while the new frame is
  // still being counted.
  lastStats_ = stats_;
  stats_ = {};
  // A minimised window may report 0; at least one pixel keeps the sizes usable as divisors and
  // texture dimensions.
  drawableWidth_ = std::max(1, drawableWidth);
  drawableHeight_ = std::max(1, drawableHeight);
  CollectUnusedTargets();
  atlas_.BeginFrame();
  PrepareSceneTarget();
  // The clear is postponed, since the first camera may cover the whole picture with a clear of its
  // own.
  frameClearPending_ = true;
}

// Clears the frame to black at most once. It changes the bound framebuffer and viewport, so
// DrawCamera sets its own after calling it.
void GlRenderer::ClearFramePictureIfPending() {
  if (!frameClearPending_) return;
  frameClearPending_ = false;
  // The scene picture covers the whole window when it is presented, so only one of the two is
  // cleared.
  glBindFramebuffer(GL_FRAMEBUFFER, sceneScaled_ ? sceneFramebuffer_ : 0);
  glViewport(0, 0, sceneScaled_ ? sceneWidth_ : drawableWidth_,
             sceneScaled_ ? sceneHeight_ : drawableHeight_);
  // glClear obeys the scissor rectangle and the depth mask, so both are opened up first.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Makes the program current and sets the camera values its variants share. The uniforms a program
// lacks are skipped, which lets one routine serve meshes, particles and strips.
void GlRenderer::SetCommonUniforms(GlProgram& program, const ViewSetup& view,
                                   const Matrix4x4& viewProjection) {
  glUseProgram(program.id());
  UniformMatrix(program.Uniform("u_viewProjection"), viewProjection);
  Uniform3(program.Uniform("u_curve"), view.curve);
  if (int l = program.Uniform("u_curveOriginZ"); l >= 0) glUniform1f(l, view.curveOriginZ);
  Uniform3(program.Uniform("u_cameraPosition"), view.cameraPosition);
  const Color fog = RenderSettings::fogColor();
  if (int l = program.Uniform("u_fog"); l >= 0)
    glUniform4f(l, fog.r, fog.g, fog.b, RenderSettings::fog() ? 1.0f : 0.0f);
  if (int l = program.Uniform("u_fogPlane"); l >= 0) {
    // The camera's depth of a world point is the third row of its world-to-camera matrix.
    const float start = RenderSettings::fogStartDistance();
    // The lower limit avoids dividing by zero when fog starts and ends at the same distance.
    const float span = std::max(RenderSettings::fogEndDistance() - start, 1e-3f);
    const auto& row = view.worldToCamera.m[2];
    // Folds depth and fog range into one plane, so a dot product with (position, 1) gives the fog
    // amount. With start 50 and end 150, a point at depth 100 gives (100 - 50) / 100 = 0.5; values
    // outside 0..1 are not clamped here.
    glUniform4f(l, row[0] / span, row[1] / span, row[2] / span, (row[3] - start) / span);
  }
  if (int l = program.Uniform("u_texture"); l >= 0) glUniform1i(l, 0);
}

// Draws one camera from start to end and adds its cost to the frame's figures. BeginFrame must
// have run, and the order of the steps below matters because they share GL state and the instance
// buffer.
void GlRenderer::DrawCamera(Camera& camera) {
  const auto started = Clock::now();
  const double startedCpu = ThreadCpuMilliseconds();
  ++stats_.cameras;
  // Where it draws: its texture, else the screen; the viewport is its rect of that target.
  int targetWidth = sceneScaled_ ? sceneWidth_ : drawableWidth_;
  int targetHeight = sceneScaled_ ? sceneHeight_ : drawableHeight_;
  GLuint framebuffer = sceneScaled_ ? sceneFramebuffer_ : 0;
  if (camera.targetTexture) {
    framebuffer = TargetFor(camera.targetTexture);
    targetWidth = camera.targetTexture->width();
    targetHeight = camera.targetTexture->height();
  }
  const ViewportRect r = camera.rect;
  // Edges are rounded, then the size is cut to what remains. On a target 1281 wide, a left half
  // gets x 0 and width 641, and a right half gets x 641 and width 640, so the two meet without a
  // gap or overlap.
  const int vx = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * targetWidth));
  const int vy = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * targetHeight));
  const int vw =
      std::max(1, std::min(targetWidth - vx, static_cast<int>(std::lround(r.width * targetWidth))));
  const int vh =
      std::max(1, std::min(targetHeight - vy, static_cast<int>(std::lround(r.height * targetHeight))));

  const ViewSetup view = ViewSetup::FromCamera(camera);
  // The sun's shadow map, for the cameras that draw the race on the screen.
  ShadowFit shadowFit;
  // FitShadow comes last, so its work is skipped when the earlier conditions rule shadows out, and
  // shadowFit is filled whenever this is true.
  const bool shadows = GraphicsQuality::shadows() && !camera.targetTexture &&
                       surfaces_[kSurfaceLit | kSurfaceShadowed]->program.valid() && shadowProgram_.valid() &&
                       FitShadow(view, camera, shadowFit);
  const auto building = Clock::now();
  // Given the light's box, the list also gathers the casters that DrawShadowMap needs from outside
  // the view; null leaves the light out of it.
  drawList_.Build(view, shadows ? &shadowFit.volume : nullptr);
  stats_.buildMilliseconds += Milliseconds(building);
  stats_.meshesDrawn += drawList_.visibleCount();
  stats_.meshesCulled += drawList_.culledCount();
  const Matrix4x4 projection = camera.projectionMatrix();
  const Matrix4x4 viewProjection = projection * view.worldToCamera;

  // Set afresh for each camera, since the UI and present steps of the previous frame turn depth
  // testing and culling off.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  // Every instance of the camera in one upload; batches of both passes point into it.
  const auto& instances = drawList_.instances();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Respecifying the whole buffer lets the driver hand out new storage instead of waiting for
  // draws that still read the last camera's instances.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
               instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);

  // Has to follow the upload, whose instances it draws, and precede the framebuffer setup below,
  // as it binds its own framebuffer and viewport.
  if (shadows) DrawShadowMap(view, shadowFit);
  const Matrix4x4& shadowMatrix = shadows ? shadowFit.shadowMatrix : Matrix4x4::identity;

  if (!camera.targetTexture) {
    // A camera that fills the target and clears colour and depth makes the black clear redundant.
    // A camera with a partial rect, or one that keeps the colour, needs the rest of the picture
    // cleared first. Cameras that draw into a texture leave the flag alone.
    const bool clearsAll =
        vx == 0 && vy == 0 && vw == targetWidth && vh == targetHeight &&
        (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor);
    if (clearsAll)
      frameClearPending_ = false;
    else
      ClearFramePictureIfPending();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(vx, vy, vw, vh);
  // The viewport does not limit glClear; the scissor does, so a split-screen camera clears only
  // its own part.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    // The sky case clears to the background colour too, which is what shows if DrawSky has no
    // skybox or no valid program.
    case CameraClearFlags::SolidColor: {
      const Color c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  // Opaque meshes go first and write depth; the sky follows, and blended surfaces come after both
  // so that they mix with the finished picture behind them.
  DrawMeshBatches(drawList_.opaqueBatches(), view, viewProjection, shadowMatrix, shadows);
  if (camera.clearFlags == CameraClearFlags::Skybox && RenderSettings::skybox()) DrawSky(camera, projection);

  glEnable(GL_BLEND);
  // Blended surfaces are still tested against opaque depth but write none, so they do not cut
  // holes in one another.
  glDepthMask(GL_FALSE);
  // Passing false selects the variants without shadows, even when a shadow map was drawn.
  DrawMeshBatches(drawList_.blendedBatches(), view, viewProjection, shadowMatrix, false);
  DrawEffects(camera, view, viewProjection);
  // Depth writing must be on again, or the next depth clear would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  stats_.cpuMilliseconds += Milliseconds(started);
  stats_.threadCpuMilliseconds += ThreadCpuMilliseconds() - startedCpu;
}

// Computes the light's culling box and matrices for this camera; returns false, with fit unfilled,
// when the camera has no transform.
bool GlRenderer::FitShadow(const ViewSetup& view, const Camera& camera, ShadowFit& fit) const {
  const Transform* t = camera.transform();
  if (!t) return false;
  // The slice of the view from the near plane to the shadow distance, as a sphere, seen along the
  // sun: the light's box holds that sphere, and reaches back towards the sun for the casters.
  const float nearZ = camera.nearClipPlane;
  const float farZ = std::min(camera.farClipPlane, kShadowDistance);
  const float midZ = (nearZ + farZ) * 0.5f;
  const Vector2 half = view.halfExtents;
  const Vector3 farCorner(half.x * farZ, half.y * farZ, farZ);
  const Vector3 centerLocal(0, 0, midZ);
  // The far corner is the one furthest from the centre, so its distance bounds the slice. With
  // half extents (1, 0.5), near 0 and far 60, the offset is (60, 30, 30), its length about 73.5
  // and the radius 74. A sphere keeps this size however the camera turns, so the texel size stays
  // fixed too.
  const float radius = std::ceil((farCorner - centerLocal).magnitude());
  const Vector3 center = t->position() + t->rotation() * centerLocal;
  const Vector3 sun = RenderSettings::sunDirection();
  // LookRotation needs an up vector that is not parallel to the direction, so a nearly vertical
  // sun uses forward instead.
  const Quaternion lightRotation =
      Quaternion::LookRotation(sun, std::fabs(sun.y) > 0.99f ? Vector3::forward : Vector3::up);
  // The light view has rotation but no translation, so the texel grid it defines stays fixed in
  // the world while the camera moves.
  fit.volume.lightView = Matrix4x4::TRS(Vector3::zero, lightRotation, Vector3::one).inverse();
  // Snap the centre to whole shadow-map texels, so the shadows do not crawl as the camera moves.
  const float texel = 2.0f * radius / static_cast<float>(shadowMapSize());
  Vector3 c = fit.volume.lightView.MultiplyPoint3x4(center);
  // With a texel of 0.07, a centre at 1.00 drops to 14 texels, 0.98, and stays there until the
  // camera has passed the next step. Z needs no snapping, as it does not shift the grid.
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const float back = 80.0f;
  // Extends the box only on the sun's side, so tall casters up to 80 units before the sphere are
  // still drawn.
  fit.volume.min = {c.x - radius, c.y - radius, c.z - radius - back};
  fit.volume.max = {c.x + radius, c.y + radius, c.z + radius};
  const Vector3& lo = fit.volume.min;
  const Vector3& hi = fit.volume.max;
  fit.lightViewProjection = Orthographic(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z) * fit.volume.lightView;
  // Takes clip coordinates from -1..1 to the 0..1 of texture coordinates and depth: -1 becomes 0,
  // 0 becomes 0.5 and 1 becomes 1.
  Matrix4x4 bias = Matrix4x4::Zero();
  bias.m[0][0] = bias.m[1][1] = bias.m[2][2] = 0.5f;
  bias.m[0][3] = bias.m[1][3] = bias.m[2][3] = 0.5f;
  bias.m[3][3] = 1.0f;
  fit.shadowMatrix = bias * fit.lightViewProjection;
  return true;
}

// Fills the depth texture from the instances already uploaded by DrawCamera. It leaves its own
// framebuffer and viewport bound and the scissor test off.
void GlRenderer::DrawShadowMap(const ViewSetup& view, const ShadowFit& fit) {
  EnsureShadowMap(shadowMapSize());
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  // Works only with depth writing on, which DrawCamera has switched on beforehand.
  glClear(GL_DEPTH_BUFFER_BIT);
  // Closed shapes cast with their faces turned towards the sun alone (the faces turned away lie
  // behind them, so the depths are the same at half the fill); open ones, thin boards, cast from
  // both sides. The depth bias keeps lit faces from shadowing themselves.
  bool culling = true;
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(shadowProgram_.id());
  UniformMatrix(shadowProgram_.Uniform("u_viewProjection"), fit.lightViewProjection);
  // The casters get the same curve values as the surface programs, so shadows match where the
  // meshes are drawn.
  Uniform3(shadowProgram_.Uniform("u_curve"), view.curve);
  if (int l = shadowProgram_.Uniform("u_curveOriginZ"); l >= 0) glUniform1f(l, view.curveOriginZ);
  // The casters: the camera's visible opaque meshes, and those outside its view but inside the
  // light's box (a building just off the picture still throws its shadow onto the road).
  for (const auto* batches : {&drawList_.opaqueBatches(), &drawList_.shadowOnlyBatches()})
    for (const MeshBatch& b : *batches) {
      if (!b.castShadows) continue;
      // The state is changed only when a batch differs from the one before. culling starts as true
      // because DrawCamera has enabled face culling.
      if (b.mesh->closed() != culling) {
        culling = b.mesh->closed();
        if (culling)
          glEnable(GL_CULL_FACE);
        else
          glDisable(GL_CULL_FACE);
      }
      DrawInstances(b);
    }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The last caster may have been an open mesh, and the colour passes expect culling to be on.
  glEnable(GL_CULL_FACE);
}

// Draws the batches in the order given, changing programs only when the variant does. The caller
// sets blending and depth writing for the pass.
void GlRenderer::DrawMeshBatches(const std::vector<MeshBatch>& batches, const ViewSetup& view,
                                 const Matrix4x4& viewProjection, const Matrix4x4& shadowMatrix,
                                 bool shadows) {
  Surface* current = nullptr;
  for (const MeshBatch& b : batches) {
    // A lit, textured batch with shadows on gets all three bits; an unlit, textured one gets only
    // the textured bit, whatever shadows says.
    const int variant = (b.lit ? kSurfaceLit : 0) | (b.lit && shadows ? kSurfaceShadowed : 0) |
                        (b.textureSlot != 0 ? kSurfaceTextured : 0);
    Surface* surface = surfaces_[variant].get();
    if (!surface->program.valid()) surface = fallback_.get();
    // Values common to the pass are set once per program change; batches sorted by variant
    // therefore save uniform calls.
    if (surface != current) {
      current = surface;
      GlProgram& p = surface->program;
      SetCommonUniforms(p, view, viewProjection);
      UniformMatrix(p.Uniform("u_shadowMatrix"), shadowMatrix);
      Uniform3(p.Uniform("u_sunDirection"), RenderSettings::sunDirection());
      Uniform3(p.Uniform("u_sunColor"), RenderSettings::sunColor());
      Uniform3(p.Uniform("u_ambientSky"), RenderSettings::ambientSkyColor());
      Uniform3(p.Uniform("u_ambientGround"), RenderSettings::ambientGroundColor());
      if (surface->shadowed) {
        // The shadow map lives on unit 1. Unit 0 must be active again afterwards, because the
        // batch texture below is bound to whichever unit is active.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glActiveTexture(GL_TEXTURE0);
        if (int l = p.Uniform("u_shadowMap"); l >= 0) glUniform1i(l, 1);
      }
    }
    // Set per batch, outside the program change, since neighbouring batches can share a program
    // and still blend differently.
    if (int l = current->program.Uniform("u_additive"); l >= 0)
      glUniform1f(l, b.blend == MaterialBlend::Additive ? 1.0f : 0.0f);
    // Has no effect in the opaque pass, where DrawCamera keeps blending disabled.
    if (b.blend == MaterialBlend::Additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, TextureFor(b.textureSlot));
    DrawInstances(b);
  }
}

// Expects a skybox to be set, which DrawCamera checks; without a valid program or a transform the
// cleared background stays.
void GlRenderer::DrawSky(const Camera& camera, const Matrix4x4& projection) {
  const MaterialRef sky = RenderSettings::skybox();
  GlProgram& program = sky->texture.empty() ? skyProgram_ : texturedSkyProgram_;
  const Transform* t = camera.transform();
  if (!program.valid() || !t) return;
  // Clip space back to world directions: the inverse of projection times the camera's rotation.
  const Matrix4x4 rotationOnly = Matrix4x4::Rotate(t->rotation()).inverse();
  const Matrix4x4 clipToWorld = (projection * rotationOnly).inverse();
  glUseProgram(program.id());
  UniformMatrix(program.Uniform("u_clipToWorldDirection"), clipToWorld);
  if (int l = program.Uniform("u_skyColor"); l >= 0)
    glUniform4f(l, sky->color.r, sky->color.g, sky->color.b, 1);
  const Color& s = sky->color;
  // With fog on, the horizon takes the fog colour so that distant ground fades into it. Otherwise
  // each channel moves 35% of the way to white: 0.2 becomes 0.2 + 0.8 * 0.35 = 0.48.
  const Color horizon = RenderSettings::fog() ? RenderSettings::fogColor()
                                              : Color(s.r + (1 - s.r) * 0.35f, s.g + (1 - s.g) * 0.35f,
                                                      s.b + (1 - s.b) * 0.35f, 1);
  Uniform3(program.Uniform("u_horizonColor"), horizon);
  if (int l = program.Uniform("u_texture"); l >= 0) glUniform1i(l, 0);
  glBindTexture(GL_TEXTURE_2D, TextureForPath(sky->texture));
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  // Three vertices without any buffer, one triangle for the whole sky.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  ++stats_.triangles;
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

// Uploads and draws one indexed batch. The strip program, its uniforms and the blend function must
// be set by the caller; empty geometry uploads nothing.
void GlRenderer::DrawStrips(const StripGeometry& geometry, std::uint32_t texture) {
  if (geometry.indices.empty()) return;
  glBindVertexArray(stripVao_);
  glBindBuffer(GL_ARRAY_BUFFER, stripVertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(StripVertex)),
               geometry.vertices.data(), GL_STREAM_DRAW);
  // Reaches stripIndices_ through the vertex array bound above; with another one bound it would
  // overwrite that one's indices.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
               geometry.indices.data(), GL_STREAM_DRAW);
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geometry.indices.size()), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(geometry.indices.size() / 3);
}

// Draws particles, then strips and 3D text, relying on DrawCamera for enabled blending, depth
// testing and disabled depth writing.
void GlRenderer::DrawEffects(const Camera& camera, const ViewSetup& view, const Matrix4x4& viewProjection) {
  const auto building = Clock::now();
  // Receives the glyph atlas because laying out 3D text may add glyphs to it.
  effects_.Build(view.cameraPosition, camera.cullingMask, GraphicsQuality::particleShare(), &atlas_);
  stats_.buildMilliseconds += Milliseconds(building);
  const Transform* t = camera.transform();
  // Effects have no inside, so they are drawn whichever way they face.
  glDisable(GL_CULL_FACE);
  if (particleProgram_.valid() && t &&
      (!effects_.alphaParticles().empty() || !effects_.additiveParticles().empty())) {
    SetCommonUniforms(particleProgram_, view, viewProjection);
    Uniform3(particleProgram_.Uniform("u_cameraRight"), t->right());
    Uniform3(particleProgram_.Uniform("u_cameraUp"), t->up());
    glBindVertexArray(particleVao_);
    // Pass 0 blends by alpha and pass 1 adds light; the pass number doubles as the value of
    // u_additive. Both reuse particleBuffer_, each upload replacing the one before.
    for (int pass = 0; pass < 2; ++pass) {
      const auto& list = pass == 0 ? effects_.alphaParticles() : effects_.additiveParticles();
      if (list.empty()) continue;
      if (int l = particleProgram_.Uniform("u_additive"); l >= 0) glUniform1f(l, static_cast<float>(pass));
      glBlendFunc(GL_SRC_ALPHA, pass == 0 ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
      glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(ParticleInstance)),
                   list.data(), GL_STREAM_DRAW);
      glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.size()));
      ++stats_.drawCalls;
      stats_.triangles += 2 * static_cast<int>(list.size());
    }
  }
  if (stripProgram_.valid() && (!effects_.strips().indices.empty() || !effects_.text().indices.empty())) {
    SetCommonUniforms(stripProgram_, view, viewProjection);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawStrips(effects_.strips(), whiteTexture_);
    // AtlasTexture must be asked after Build, so that glyphs added for this frame's text are on
    // the GPU before they are drawn.
    DrawStrips(effects_.text(), canvas_->AtlasTexture());
  }
  glEnable(GL_CULL_FACE);
}

// Enlarges the scene picture to the window before the UI is drawn, so the UI keeps full
// resolution.
void GlRenderer::PresentScene() {
  // A plain textured quad rather than glBlitFramebuffer: software rasterisers copy nearest texels
  // of a quad much faster than they run a scaled blit.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // The picture replaces what the window held; its alpha must not mix with it.
  glDisable(GL_BLEND);
  if (!presentProgram_.valid()) return;
  glUseProgram(presentProgram_.id());
  if (int l = presentProgram_.Uniform("u_texture"); l >= 0) glUniform1i(l, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  ++stats_.drawCalls;
  stats_.triangles += 2;
}

// Finishes the frame after the last camera; it leaves the window framebuffer bound with the UI on
// top.
void GlRenderer::EndFrame(const FrameTimings& timings) {
  const auto started = Clock::now();
  const double startedCpu = ThreadCpuMilliseconds();
  // Still pending when no camera needed or made a clear, as in a frame without cameras; the
  // picture is then black.
  ClearFramePictureIfPending();
  if (sceneScaled_) PresentScene();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Cameras leave blending off, and the UI needs it for glyph edges and translucent shapes.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  canvas_->Begin(drawableWidth_, drawableHeight_);
  if (UiPass* pass = UiPass::active()) pass->Draw(*canvas_);
  if (overlay_) {
    // Last frame's figures are complete, while this frame's still lack the UI's draw calls.
    const RenderFrameStats& s = lastStats_;
    const std::string lines[] = {
        fmt::format("{:.0f} fps", timings.framesPerSecond),
        fmt::format("update {:.2f} ms  render {:.2f} ms", timings.updateMilliseconds,
                    timings.renderMilliseconds),
        fmt::format("draw calls {}  triangles {}", s.drawCalls, s.triangles),
        fmt::format("meshes {} drawn, {} culled  quality {}", s.meshesDrawn, s.meshesCulled,
                    GraphicsQuality::current() == GraphicsQualityLevel::High ? "high" : "low"),
    };
    // A 1080-pixel window gives 22.5 and a 720-pixel one 15; below 672 pixels the size stays at
    // 14.
    const float size = std::max(14.0f, static_cast<float>(drawableHeight_) / 48.0f);
    // Four lines at 1.1 sizes each take 4.4 sizes, so 4.8 leaves a margin; a changed line count
    // needs a new height.
    canvas_->FillRect(4, 4, size * 17, size * 4.8f, Color(0, 0, 0, 0.6f));
    float y = 8;
    for (const std::string& line : lines) {
      canvas_->DrawText(10, y, line, size, Color(0.85f, 1.0f, 0.6f, 1.0f));
      y += size * 1.1f;
    }
  }
  // End draws what FillRect and DrawText collected, so it must follow them.
  stats_.drawCalls += canvas_->End();
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  stats_.cpuMilliseconds += Milliseconds(started);
  stats_.threadCpuMilliseconds += ThreadCpuMilliseconds() - startedCpu;
}

// Returns the window's picture as tightly packed RGBA, bottom row first as GL delivers it. Call it
// after EndFrame and before the buffers are swapped, since a swap leaves the back buffer
// undefined.
std::vector<std::uint8_t> GlRenderer::ReadPixels() const {
  // The cast comes first so that the product is computed in size_t rather than int.
  std::vector<std::uint8_t> pixels(static_cast<size_t>(drawableWidth_) * drawableHeight_ * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, drawableWidth_, drawableHeight_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// Reads the window at the size given to BeginFrame, under the same timing rule as ReadPixels, and
// passes on the result of WritePng.
bool GlRenderer::SaveScreenshot(const std::string& path) const {
  return WritePng(path, drawableWidth_, drawableHeight_, ReadPixels(), true);
}

}  // namespace engine
