#include "platform/ui/UIGraph.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

UIGraph::UIGraph() : UIObject(ObjectKind::Graph) {}

void UIGraph::DrawRect(float width, float height, float lineSize, Color lineColor, Color fillColor) {
  SetSize(width, height);
  DrawRect(lineSize, lineColor, fillColor);
}

void UIGraph::DrawRect(float lineSize, Color lineColor, Color fillColor) {
  hasShape_ = true;
  // Infinity would pass std::max, so non-finite widths become 0 here, as negative ones do.
  lineSize_ = std::isfinite(lineSize) ? std::max(0.0f, lineSize) : 0.0f;
  lineColor_ = lineColor;
  fillColor_ = fillColor;
}

void UIGraph::SetCornerRadius(const std::array<float, 4>& r) {
  for (size_t i = 0; i < 4; ++i) radius_[i] = std::isfinite(r[i]) ? std::max(0.0f, r[i]) : 0.0f;
}

void UIGraph::SetEdge(float size, Color color) {
  edgeSize_ = std::isfinite(size) ? std::max(0.0f, size) : 0.0f;
  edgeColor_ = color;
}

}  // namespace engine::ui
