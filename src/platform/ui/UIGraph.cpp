/*
 * Stores the outline and fill of a rectangle whose size is that of the object itself.
 */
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

}  // namespace engine::ui
