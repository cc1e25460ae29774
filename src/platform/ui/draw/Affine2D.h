#pragma once
// A 2D affine map x' = a x + c y + tx, y' = b x + d y + ty: the UI pass's object-to-pixel transform.
#include <cmath>

#include "platform/core/Vector2.h"

namespace engine::ui {

struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Clockwise on screen (y down).
  static Affine2D Rotate(float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 Apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  // This map after `o` (o first).
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // The length one local unit becomes, on average over directions.
  float UniformScale() const { return std::sqrt(std::fabs(a * d - b * c)); }
  // No rotation or shear, positive scales: rectangles stay rectangles on the pixel grid.
  bool AxisAligned() const { return b == 0 && c == 0 && a > 0 && d > 0; }
};

}  // namespace engine::ui
