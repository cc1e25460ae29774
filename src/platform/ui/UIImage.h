#pragma once
// An image: a texture (resource path, drawn by the renderer), a tint colour and a fill (part of the
// image shown: horizontal, vertical or radial, by fill amount 0..1).
#include <string>

#include "platform/core/Color.h"
#include "platform/ui/UIObject.h"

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
  // Start edge or corner of the fill (0 = left / top / bottom-left ... as the renderer counts).
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool c) { fillClockwise_ = c; }

 private:
  std::string texture_;
  Color color_ = Color::white;
  FillMethod fillMethod_ = FillMethod::None;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
};

}  // namespace engine::ui
