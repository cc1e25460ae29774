#pragma once
// Small value types shared by the toolkit. UI space: origin top left, x right, y down, in UI units.
#include <optional>
#include <string_view>

#include "platform/core/Vector2.h"

namespace engine::ui {

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
};

enum class ObjectKind { Component, Button, Text, Image, Loader, List, Progress, Combo, Graph };
// "component", "button", ...; nullopt for anything else.
std::optional<ObjectKind> ParseObjectKind(std::string_view text);
const char* ObjectKindName(ObjectKind kind);

enum class AlignType { Left, Center, Right };
enum class VertAlignType { Top, Middle, Bottom };
// None keeps the size; Both fits the box to the text; Height keeps the width and wraps; Shrink
// lowers the font size until the text fits.
enum class AutoSizeType { None, Both, Height, Shrink };
enum class FillMethod { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };
enum class ListLayoutType { SingleColumn, SingleRow, FlowHorizontal, FlowVertical };
// What of the target the owner follows; package files spell them width, height, size, centerX...
enum class RelationType { Width, Height, Size, CenterX, CenterY, Left, Right, Top, Bottom };
// A graph's outline: a rectangle (with corner radii), the ellipse inside its rectangle, or a polygon.
enum class GraphShape { Rect, Ellipse, Polygon };
enum class ProgressTitleType { Percent, ValueAndMax, Value, Max };
// How a loader fits its content: none keeps the content's size, scale fits it inside keeping its
// aspect, scaleFree stretches it to the loader.
enum class LoaderFillType { None, Scale, ScaleFree };

std::optional<AlignType> ParseAlign(std::string_view text);
std::optional<VertAlignType> ParseVertAlign(std::string_view text);
std::optional<AutoSizeType> ParseAutoSize(std::string_view text);
std::optional<FillMethod> ParseFillMethod(std::string_view text);
std::optional<ListLayoutType> ParseListLayout(std::string_view text);
std::optional<RelationType> ParseRelationType(std::string_view text);
std::optional<ProgressTitleType> ParseProgressTitleType(std::string_view text);
std::optional<LoaderFillType> ParseLoaderFill(std::string_view text);
std::optional<GraphShape> ParseGraphShape(std::string_view text);

}  // namespace engine::ui
