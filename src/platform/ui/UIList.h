#pragma once
// A list: items laid out in one column, one row, or flowing rows / columns, with gaps; an item pool
// per URL; a scroll position over its content (children are clipped to the list's rectangle).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIComponent.h"

namespace engine::ui {

class UIList : public UIComponent {
 public:
  using ItemRenderer = std::function<void(int index, UIObject* item)>;

  UIList();

  // URL of the items AddItemFromPool makes by default.
  const std::string& defaultItem() const { return defaultItem_; }
  void SetDefaultItem(std::string url) { defaultItem_ = std::move(url); }
  ListLayoutType layout() const { return layout_; }
  void SetLayout(ListLayoutType l);
  // Items per line for the flow layouts (0: as many as fit the list's width / height).
  int columns() const { return columns_; }
  void SetColumns(int c);
  float lineGap() const { return lineGap_; }
  float columnGap() const { return columnGap_; }
  void SetLineGap(float g);
  void SetColumnGap(float g);

  // Pool: objects returned to it are reused by the next request for the same URL.
  std::shared_ptr<UIObject> GetFromPool(std::string_view url = {});
  void ReturnToPool(std::shared_ptr<UIObject> object);
  // Takes (or builds) an item of `url` (default item when empty) and adds it; null when it
  // cannot be built.
  UIObject* AddItemFromPool(std::string_view url = {});
  void RemoveChildToPool(UIObject* child);
  void RemoveChildToPoolAt(int index);
  // [begin, end), end -1 = all.
  void RemoveChildrenToPool(int begin = 0, int end = -1);
  int poolCount() const;

  // numItems: makes the list hold n items of the default URL and calls the renderer for each.
  int numItems() const { return numChildren(); }
  void SetNumItems(int n);
  ItemRenderer itemRenderer;
  // Index of the item that contains `object` (the item itself or one of its descendants); -1 if none.
  int ItemIndexOf(const UIObject* object) const;
  // Click on an item: EventContext::item names it. A click also selects the item (single
  // selection; button items show it through their selected flag).
  UIEventList& onClickItem() { return on(EventType::ClickItem); }
  // -1 when none (or the selected item was removed).
  int selectedIndex() const;
  void SetSelectedIndex(int index);
  void ClearSelection() { SetSelectedIndex(-1); }
  // What a tap on item `index` does (its own click listeners, selection, onClickItem).
  void FireClickItem(int index);

  // Scrolling: the content's size and the scroll position (clamped to [0, content - view]).
  float contentWidth() const { return contentWidth_; }
  float contentHeight() const { return contentHeight_; }
  float scrollX() const { return scrollX_; }
  float scrollY() const { return scrollY_; }
  void SetScrollPosition(float x, float y);
  // After every change of the scroll position (by a drag, by code, or by the content shrinking).
  UIEventList& onScroll() { return on(EventType::Scroll); }
  // Scrolls the least amount that shows the item whole; setFirst puts it at the top/left.
  void ScrollToView(int index, bool setFirst = false);
  Vector2 contentOffset() const override { return {-scrollX_, -scrollY_}; }

  // Lays the items out again (done after every change; public for content edits by code).
  void ArrangeItems();
  void HandleEventInternal(EventContext& context) override;
  // Dragging a finger over the list scrolls it; a drag is no click.
  void HandleCaptureInternal(EventContext& context) override;
  void Dispose() override;
  // Finger travel (UI units) before a touch becomes a drag.
  static constexpr float kDragThreshold = 8.0f;

 protected:
  void OnChildrenChanged() override;
  void OnSizeChanged(float oldWidth, float oldHeight) override { ArrangeItems(); }

 private:
  std::string defaultItem_;
  ListLayoutType layout_ = ListLayoutType::SingleColumn;
  int columns_ = 0;
  float lineGap_ = 0, columnGap_ = 0, contentWidth_ = 0, contentHeight_ = 0, scrollX_ = 0, scrollY_ = 0;
  std::map<std::string, std::vector<std::shared_ptr<UIObject>>, std::less<>> pool_;
  UIRef<UIObject> selected_;
  bool arranging_ = false, dragging_ = false;
  int dragTouch_ = -1;
  Vector2 dragStart_, scrollStart_;
};

}  // namespace engine::ui
