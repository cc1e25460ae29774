#pragma once
// An image: a texture (resource path, drawn by the renderer), a tint colour and a fill (part of the
// image shown: horizontal, vertical or radial, by fill amount 0..1).
#include <optional>
#include <string>

#include "platform/core/Color.h"
#include "platform/ui/UIObject.h"
#include "platform/ui/UITypes.h"

namespace engine::ui {

class UIImage : public UIObject {
 public:
  UIImage();

  const std::string& texture() const { return texture_; }
  void SetTexture(std::string path) { texture_ = std::move(path); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  // Clamped to [0, 1].
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // Where the fill starts: horizontal 0 left, 1 right; vertical 0 top, 1 bottom; radial90 the
  // corner it turns about, 0 top left, 1 top right, 2 bottom left, 3 bottom right; radial180 the
  // edge it turns about, 0 top, 1 bottom, 2 left, 3 right; radial360 the side the sweep starts
  // from, 0 top, 1 bottom, 2 left, 3 right.
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool c) { fillClockwise_ = c; }
  // Nine-slice scaling: the texture's middle part (in its pixels at 1x) stretches, the corners
  // keep their size and the edges stretch along their length. None: the whole texture stretches.
  const std::optional<Rect>& scale9Grid() const { return scale9Grid_; }
  void SetScale9Grid(std::optional<Rect> grid) { scale9Grid_ = grid; }

 private:
  std::string texture_;
  Color color_ = Color::white;
  FillMethod fillMethod_ = FillMethod::None;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  std::optional<Rect> scale9Grid_;
};

}  // namespace engine::ui
