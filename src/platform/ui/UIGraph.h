#pragma once
// A graph: a rectangle filled with a colour, with an optional outline.
#include "platform/core/Color.h"
#include "platform/ui/UIObject.h"

namespace engine::ui {

class UIGraph : public UIObject {
 public:
  UIGraph();

  // Sizes the graph too.
  void DrawRect(float width, float height, float lineSize, Color lineColor, Color fillColor);
  void DrawRect(float lineSize, Color lineColor, Color fillColor);
  // Nothing is drawn until DrawRect (or the package) sets a shape.
  bool hasShape() const { return hasShape_; }
  void Clear() { hasShape_ = false; }
  Color fillColor() const { return fillColor_; }
  void SetFillColor(Color c) { fillColor_ = c, hasShape_ = true; }
  Color lineColor() const { return lineColor_; }
  float lineSize() const { return lineSize_; }

 private:
  bool hasShape_ = false;
  float lineSize_ = 0.0f;
  Color lineColor_ = Color::black, fillColor_ = Color::white;
};

}  // namespace engine::ui
