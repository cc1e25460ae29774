#pragma once
// The OpenGL 3.3 core renderer (src/platform/render/README.md describes its passes). Made by the
// window driver once its GL context is current; while installed as the render backend it draws
// every camera the frame loop renders, then the UI pass and the frame-time overlay.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/EffectGeometry.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderTexture.h"

namespace engine {

struct Matrix4x4;

// Counted over one frame.
struct RenderFrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int cameras = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;
  // Our own render code from start to end, on the wall clock: culling, sorting, building, uploads and
  // submission, and whatever the driver does inside our calls (a software rasteriser may wait there
  // for its threads to finish a picture before it is read or replaced).
  double cpuMilliseconds = 0;
  // The CPU time of the render thread over the same code: ours and the driver's work on this thread,
  // without the waits.
  double threadCpuMilliseconds = 0;
  // Ours alone: culling, sorting and batching the meshes, building the effect geometry.
  double buildMilliseconds = 0;
};

// What the overlay shows besides the render figures; measured by the driver.
struct FrameTimings {
  double framesPerSecond = 0;
  double updateMilliseconds = 0;
  double renderMilliseconds = 0;
};

class GlRenderer final : public RenderBackend {
 public:
  // Needs a current OpenGL 3.3 core context.
  GlRenderer();
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // GL_RENDERER of the context, and whether it names a software rasteriser.
  const std::string& rendererName() const { return rendererName_; }
  bool softwareRenderer() const { return software_; }
  static bool IsSoftwareRendererName(const std::string& name);

  // Starts a frame on a drawable of this size: clears the screen to black, so a frame without a
  // camera shows nothing stale.
  void BeginFrame(int drawableWidth, int drawableHeight);
  void DrawCamera(Camera& camera) override;
  // The UI pass and the overlay, over the whole drawable.
  void EndFrame(const FrameTimings& timings);
  // The drawable's pixels as they are now (RGBA, bottom row first).
  std::vector<std::uint8_t> ReadPixels() const;
  bool SaveScreenshot(const std::string& path) const;

  const RenderFrameStats& frameStats() const { return stats_; }
  const RenderFrameStats& lastFrameStats() const { return lastStats_; }
  bool overlayVisible() const { return overlay_; }
  void SetOverlayVisible(bool visible) { overlay_ = visible; }

 private:
  struct GpuMesh {
    std::uint32_t vao = 0, vertices = 0, indices = 0;
    int indexCount = 0;
  };
  struct GpuTarget {
    std::weak_ptr<RenderTexture> texture;
    std::uint32_t framebuffer = 0, color = 0, depth = 0;
  };
  struct Surface;  // a mesh program with its uniform locations
  class Canvas;

  GpuMesh& MeshFor(const PrimitiveMesh& mesh, std::uint32_t shapeId);
  std::uint32_t TextureFor(int slot);
  std::uint32_t TextureForPath(const std::string& path);
  std::uint32_t TargetFor(const RenderTextureRef& texture);
  void CollectUnusedTargets();
  void LoadPrograms();
  void EnsureShadowMap(int size);
  // Where the sun's shadow map lies for this camera: its box, the light's view-projection and the
  // matrix from the bent world to shadow-map texture space.
  struct ShadowFit {
    ShadowVolume volume;
    Matrix4x4 lightViewProjection, shadowMatrix;
  };
  bool FitShadow(const ViewSetup& view, const Camera& camera, ShadowFit& fit) const;
  void DrawShadowMap(const ViewSetup& view, const ShadowFit& fit);
  int shadowMapSize() const;
  void DrawMeshBatches(const std::vector<MeshBatch>& batches, const ViewSetup& view,
                       const Matrix4x4& viewProjection, const Matrix4x4& shadowMatrix, bool shadows);
  void DrawSky(const Camera& camera, const Matrix4x4& projection);
  void DrawEffects(const Camera& camera, const ViewSetup& view, const Matrix4x4& viewProjection);
  void BindInstanceRange(int firstInstance);
  void DrawInstances(const MeshBatch& batch);
  void SetCommonUniforms(GlProgram& program, const ViewSetup& view, const Matrix4x4& viewProjection);
  void DrawStrips(const StripGeometry& geometry, std::uint32_t texture);

  // The low setting draws the scene into a smaller picture that is stretched over the window (the
  // UI stays sharp); 0 while the scene draws straight to the window.
  void PrepareSceneTarget();
  void PresentScene();
  // The frame's picture (the scene target, else the window) is cleared when something first draws
  // into it rather than in BeginFrame, and not at all when a camera clears the whole of it: so the
  // shadow pass before that camera does not cut the frame's drawing in two (a software rasteriser
  // writes the whole picture out at the switch and reads it back after).
  void ClearFramePictureIfPending();
  bool frameClearPending_ = false;
  std::uint32_t sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int sceneWidth_ = 0, sceneHeight_ = 0;
  bool sceneScaled_ = false;

  std::string rendererName_;
  bool software_ = false;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  bool overlay_ = false;

  // Mesh programs by variant: kSurfaceLit | kSurfaceShadowed | kSurfaceTextured (shadowed only lit).
  static constexpr int kSurfaceLit = 1, kSurfaceShadowed = 2, kSurfaceTextured = 4, kSurfaceVariants = 8;
  std::unique_ptr<Surface> surfaces_[kSurfaceVariants];
  std::unique_ptr<Surface> fallback_;
  GlProgram shadowProgram_, skyProgram_, texturedSkyProgram_, particleProgram_, stripProgram_, uiProgram_,
      presentProgram_;

  std::unordered_map<std::uint32_t, GpuMesh> meshes_;
  std::unordered_map<int, std::uint32_t> textures_;  // by draw-list texture slot
  std::unordered_map<std::string, std::uint32_t> namedTextures_;
  std::unordered_map<const RenderTexture*, GpuTarget> targets_;
  std::uint32_t whiteTexture_ = 0;
  std::uint32_t instanceBuffer_ = 0;
  std::uint32_t particleVao_ = 0, particleCorners_ = 0, particleBuffer_ = 0;
  std::uint32_t stripVao_ = 0, stripVertices_ = 0, stripIndices_ = 0;
  std::uint32_t emptyVao_ = 0;
  std::uint32_t shadowFramebuffer_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;

  DrawList drawList_;
  EffectGeometry effects_;
  GlyphAtlas atlas_;
  std::unique_ptr<Canvas> canvas_;
  RenderFrameStats stats_, lastStats_;
};

}  // namespace engine
