#pragma once
// Flat shapes as triangles for the UI pass: outlines of rounded rectangles, ellipses and polygons
// (in any space), then fills and strokes of such outlines in pixels with a one-pixel soft edge, so
// shapes are smooth at any angle without multisampling. Buffers are reused across calls.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/render/UiDrawList.h"

namespace engine::ui {

struct Affine2D;

class ShapeGeometry {
 public:
  // Outlines, clockwise on the screen, appended to `out` (which is cleared first). `pixelsPerUnit`
  // sets how finely curves are cut.
  static void RoundedRect(float x0, float y0, float x1, float y1, const std::array<float, 4>& radii,
                          float pixelsPerUnit, std::vector<Vector2>& out);
  static void Ellipse(float x0, float y0, float x1, float y1, float pixelsPerUnit, std::vector<Vector2>& out);

  // Texture coordinate of a solid texel of the list's texture (the glyph atlas's white corner).
  void SetSolidTexel(float uv) { solid_ = uv; }

  // Maps an outline into pixels, dropping points that coincide.
  void ToPixels(const std::vector<Vector2>& local, const Affine2D& toPixels);
  const std::vector<Vector2>& pixels() const { return pixels_; }
  // Moves every point of the pixel outline inwards by `distance` pixels (mitred corners).
  void Inset(float distance);

  // Fills the pixel outline; with `soft` its edge fades over one pixel. Concave outlines are cut
  // into triangles by ear clipping.
  void Fill(UiDrawList& list, UiColor color, bool gray, bool soft);
  // A band `width` pixels wide centred on the pixel outline, soft on both sides.
  void Stroke(UiDrawList& list, float width, UiColor color, bool gray);

 private:
  void ComputeNormals();
  bool Convex() const;
  void Triangulate();  // ear clipping of pixels_ into triangles_

  std::vector<Vector2> pixels_, normals_;
  std::vector<std::uint32_t> triangles_, remaining_;
  float area_ = 0;
  float solid_ = 0;  // signed, > 0 for clockwise on the screen
};

}  // namespace engine::ui
