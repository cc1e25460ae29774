#pragma once
// A graph: a shape of the object's size (a rectangle with corner radii, an ellipse or a polygon)
// filled with a colour, with an optional outline inside its edge and an optional bottom edge (the
// shape repeated below the face in a darker colour, the look of a pressable button).
#include <array>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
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

  GraphShape shape() const { return shape_; }
  void SetShape(GraphShape s) { shape_ = s; }
  // Radii of the corners, top left, top right, bottom right, bottom left (UI units; each is kept
  // to half the shorter side when drawn).
  const std::array<float, 4>& cornerRadius() const { return radius_; }
  void SetCornerRadius(float r) { SetCornerRadius({r, r, r, r}); }
  void SetCornerRadius(const std::array<float, 4>& r);
  // The polygon's corners in the graph's space at its built size (stretched with it when resized).
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points) { points_ = std::move(points); }
  // Height of the bottom edge (0: none) and its colour; a pressed button shows its face in it.
  float edgeSize() const { return edgeSize_; }
  Color edgeColor() const { return edgeColor_; }
  void SetEdge(float size, Color color);

 private:
  bool hasShape_ = false;
  float lineSize_ = 0.0f, edgeSize_ = 0.0f;
  Color lineColor_ = Color::black, fillColor_ = Color::white, edgeColor_ = Color::black;
  GraphShape shape_ = GraphShape::Rect;
  std::array<float, 4> radius_{0, 0, 0, 0};
  std::vector<Vector2> points_;
};

}  // namespace engine::ui
