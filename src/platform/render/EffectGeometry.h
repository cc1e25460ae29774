#pragma once
// The CPU side of particles, lines, trails and 3D text for one camera: particles become one
// instance each (centre, size, colour) for camera-facing quads; lines and trails become
// camera-facing triangle strips; texts become glyph quads from the atlas. All positions are in the
// unbent world (the shaders bend them). No OpenGL here.
#include <cstdint>
#include <vector>

#include "platform/core/Vector3.h"

namespace engine {

class GlyphAtlas;

struct ParticleInstance {
  float centerSize[4];
  float color[4];
  // A streak: the world-space line the particle is drawn along (its velocity over the system's
  // stretch time), or zero for a round puff; w unused.
  float stretch[4];
};

struct StripVertex {
  float position[3];
  float uv[2];
  float color[4];
};

struct StripGeometry {
  std::vector<StripVertex> vertices;
  std::vector<std::uint32_t> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

class EffectGeometry {
 public:
  // `particleShare` (0..1] thins every system's particles out evenly (the low quality setting).
  void Build(const Vector3& cameraPosition, int cullingMask, float particleShare, GlyphAtlas* atlas);

  const std::vector<ParticleInstance>& alphaParticles() const { return alphaParticles_; }
  const std::vector<ParticleInstance>& additiveParticles() const { return additiveParticles_; }
  // Lines and trails, drawn with a plain white texture.
  const StripGeometry& strips() const { return strips_; }
  // Glyph quads, drawn with the atlas.
  const StripGeometry& text() const { return text_; }

 private:
  void AddStrip(const std::vector<Vector3>& points, float startWidth, float endWidth, const float* startColor,
                const float* endColor, const Vector3& cameraPosition, bool loop);

  std::vector<ParticleInstance> alphaParticles_, additiveParticles_;
  StripGeometry strips_, text_;
  std::vector<Vector3> points_;
};

}  // namespace engine
