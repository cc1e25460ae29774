#pragma once
// Draws the UI stage as plain shapes until the UI toolkit renders itself: graphs and images as
// filled rectangles in their colours, texts as their text, buttons as outlined panels. Enough to see
// where the windows and the HUD sit; the full UI pass replaces it behind the same UiPass interface.
#include "platform/render/UiPass.h"

namespace engine::ui {

class UIPlaceholderPass final : public UiPass {
 public:
  void Draw(UiCanvas& canvas) override;
};

}  // namespace engine::ui
