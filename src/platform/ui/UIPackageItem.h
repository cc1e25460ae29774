#pragma once
// An item of a package as read from its file: what CreateObject builds.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/UIController.h"
#include "platform/ui/UITransitionData.h"
#include "platform/ui/UITypes.h"

namespace engine::ui {

// Kind-specific fields; an item's `extends` gives the defaults, a child may override each of them.
struct UIKindProps {
  // text
  std::optional<std::string> text, font;
  std::optional<float> fontSize, strokeWidth;
  std::optional<Color> color, strokeColor, shadowColor;
  std::optional<Vector2> shadowOffset;
  std::optional<AlignType> align;
  std::optional<VertAlignType> verticalAlign;
  std::optional<AutoSizeType> autoSize;
  std::optional<bool> rich, singleLine;
  // image
  std::optional<std::string> texture;
  std::optional<FillMethod> fillMethod;
  std::optional<float> fillAmount;
  std::optional<int> fillOrigin;
  std::optional<bool> fillClockwise;
  std::optional<Rect> scale9Grid;
  // loader
  std::optional<std::string> url;
  std::optional<bool> loaderAutoSize;
  std::optional<LoaderFillType> fill;
  // button
  std::optional<std::string> title, icon, controller, page;
  std::optional<bool> sound, primary;
  // progress
  std::optional<float> value, max, min;
  std::optional<ProgressTitleType> titleType;
  // combo
  std::optional<std::vector<std::string>> items, values;
  std::optional<int> selectedIndex, visibleItemCount;
  // graph
  std::optional<Color> fillColor, lineColor;
  std::optional<float> lineSize;
  std::optional<GraphShape> shape;
  std::optional<std::array<float, 4>> cornerRadius;
  std::optional<std::vector<Vector2>> points;
  std::optional<float> edgeSize;
  std::optional<Color> edgeColor;
  // list
  std::optional<ListLayoutType> layout;
  std::optional<int> columns, numItems;
  std::optional<float> lineGap, columnGap;
  std::optional<std::string> defaultItem;
  // component
  std::optional<bool> opaque, clipChildren;

  // Fields set in `over` replace those here.
  void Merge(const UIKindProps& over);
};

struct UIChildDesc {
  std::string name;
  std::optional<ObjectKind> kind;  // inline child; or
  std::string src;                 // "ui://Package/Item" of a nested item
  float x = 0, y = 0;
  std::optional<float> width, height;  // default: the item's size (nested) or 100 x 30
  float pivotX = 0, pivotY = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool visible = true, touchable = true;
  std::string data;
  UIKindProps props;
};

struct UIRelationDesc {
  std::string owner;   // child name
  std::string target;  // "" for the component itself, else a sibling
  std::vector<RelationType> types;
};

struct UIPackageItem {
  std::string package;  // name of the package that holds the item
  std::string name;
  ObjectKind kind = ObjectKind::Component;
  float width = 100, height = 100;
  float pivotX = 0, pivotY = 0;
  UIKindProps props;  // `extends`
  std::vector<UIChildDesc> children;
  struct ControllerDesc {
    std::string name;
    std::vector<ControllerPage> pages;
    int selected = 0;
  };
  std::vector<ControllerDesc> controllers;
  std::vector<TransitionData> transitions;
  std::vector<UIRelationDesc> relations;

  std::string url() const;
};

}  // namespace engine::ui
