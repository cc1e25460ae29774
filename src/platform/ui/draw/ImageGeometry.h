#pragma once
// Image quads for the UI pass: the whole picture stretched, the part a fill method shows
// (horizontal, vertical, radial about a corner, an edge or the centre), or nine slices.
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/UITypes.h"

namespace engine::ui {

struct Affine2D;
struct SpriteFrame;

struct ImageFill {
  FillMethod method = FillMethod::None;
  float amount = 1;
  int origin = 0;
  bool clockwise = true;
};

class ImageGeometry {
 public:
  // A picture over the rectangle (0, 0)-(width, height) of the space `toPixels` maps. `frame` null
  // draws the tint alone (through the solid texel `solidUv` of the list's current texture).
  void Draw(float width, float height, const SpriteFrame* frame, float solidUv, const ImageFill& fill,
            const Rect* scale9Grid, const Affine2D& toPixels, UiColor tint, bool gray, UiDrawList& list);

  // The visible part of the unit square under a fill, as a polygon star-shaped about its first
  // point (a fan); empty when nothing shows. Exposed for tests.
  const std::vector<Vector2>& FillPolygon(const ImageFill& fill);

 private:
  void Radial(Vector2 centre, float startDegrees, float rangeDegrees, bool clockwise, float amount);

  std::vector<Vector2> polygon_;
};

}  // namespace engine::ui
