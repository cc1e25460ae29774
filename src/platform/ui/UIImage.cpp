/*
 * Keeps the fill amount within 0..1 and ignores NaN or infinity, leaving the old value.
 */
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

UIImage::UIImage() : UIObject(ObjectKind::Image) {}

void UIImage::SetFillAmount(float amount) {
  if (!std::isfinite(amount)) return;
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine::ui
