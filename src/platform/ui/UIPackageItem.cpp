/*
 * Overlays one set of optional item properties on another, so that defaults and overrides end up
 * in a single UIKindProps, and forms an item's address from its package and name.
 */
#include "platform/ui/UIPackageItem.h"

namespace engine::ui {

// A field added to UIKindProps needs a line here too, otherwise an override of it is silently
// dropped.
void UIKindProps::Merge(const UIKindProps& o) {
  // Tests whether the override is set, not its value: fillAmount 0 over 1 gives 0, and an explicit
  // false replaces true, while an unset field leaves the current one.
  auto take = [](auto& mine, const auto& theirs) {
    if (theirs) mine = theirs;
  };
  take(text, o.text), take(font, o.font), take(fontSize, o.fontSize), take(strokeWidth, o.strokeWidth);
  take(color, o.color), take(align, o.align), take(verticalAlign, o.verticalAlign),
      take(autoSize, o.autoSize);
  take(rich, o.rich), take(singleLine, o.singleLine);
  take(texture, o.texture), take(fillMethod, o.fillMethod), take(fillAmount, o.fillAmount);
  take(fillOrigin, o.fillOrigin), take(fillClockwise, o.fillClockwise);
  take(url, o.url), take(loaderAutoSize, o.loaderAutoSize), take(fill, o.fill);
  take(title, o.title), take(icon, o.icon), take(controller, o.controller), take(page, o.page),
      take(sound, o.sound), take(primary, o.primary);
  take(value, o.value), take(max, o.max), take(min, o.min), take(titleType, o.titleType);
  // Lists are replaced whole, not appended: {"c"} over {"a", "b"} leaves {"c"}.
  take(items, o.items), take(values, o.values), take(selectedIndex, o.selectedIndex);
  take(visibleItemCount, o.visibleItemCount);
  take(fillColor, o.fillColor), take(lineColor, o.lineColor), take(lineSize, o.lineSize);
  take(layout, o.layout), take(columns, o.columns), take(numItems, o.numItems), take(lineGap, o.lineGap);
  take(columnGap, o.columnGap), take(defaultItem, o.defaultItem);
  take(opaque, o.opaque), take(clipChildren, o.clipChildren);
  take(strokeColor, o.strokeColor), take(shadowColor, o.shadowColor), take(shadowOffset, o.shadowOffset);
  take(scale9Grid, o.scale9Grid);
  take(shape, o.shape), take(cornerRadius, o.cornerRadius), take(points, o.points),
      take(edgeSize, o.edgeSize);
  take(edgeColor, o.edgeColor);
}

std::string UIPackageItem::url() const { return "ui://" + package + "/" + name; }

}  // namespace engine::ui
