/*
 * Places a list's visible children in a column, a row or wrapped lines, and keeps the content
 * size, scroll position, selection and spare items that go with them. Layout setters, size changes
 * and child changes lead to ArrangeItems, which measures the content and hands the old scroll
 * position to SetScrollPosition to be clamped again. SetNumItems fills the list from the pool
 * before it calls itemRenderer. Touches reach the capture handler first, which turns them into
 * scrolling and stops the click that ends a drag; a click that gets through becomes a selection
 * and a ClickItem event.
 */
#include "platform/ui/UIList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIPackage.h"

namespace engine::ui {

UIList::UIList() : UIComponent(ObjectKind::List) {
  SetOpaque(true);
  SetClipChildren(true);
}

void UIList::SetLayout(ListLayoutType l) {
  layout_ = l;
  ArrangeItems();
}

void UIList::SetColumns(int c) {
  columns_ = std::max(0, c);
  ArrangeItems();
}

void UIList::SetLineGap(float g) {
  // A NaN or infinite gap would spread through the running sums in ArrangeItems into positions and
  // content size, so it becomes 0.
  lineGap_ = std::isfinite(g) ? g : 0.0f;
  ArrangeItems();
}

void UIList::SetColumnGap(float g) {
  columnGap_ = std::isfinite(g) ? g : 0.0f;
  ArrangeItems();
}

std::shared_ptr<UIObject> UIList::GetFromPool(std::string_view url) {
  std::string key(url.empty() ? std::string_view(defaultItem_) : url);
  if (key.empty()) {
    Log::Errorf("UIList \"{}\": no item URL (set defaultItem)", name());
    return nullptr;
  }
  // A URL's entry stays in the map after its last object is taken, hence the check for an empty
  // vector. The object returned last is handed out first, with whatever state its former user left
  // on it.
  if (auto it = pool_.find(key); it != pool_.end() && !it->second.empty()) {
    auto obj = std::move(it->second.back());
    it->second.pop_back();
    return obj;
  }
  return UIPackage::CreateObjectFromURL(key);
}

void UIList::ReturnToPool(std::shared_ptr<UIObject> object) {
  // A disposed object must not enter the pool, or a later request would hand it out as a usable
  // item.
  if (!object || object->IsDisposed()) return;
  if (object->parent()) object->parent()->RemoveChild(object.get());
  if (auto* b = dynamic_cast<UIButton*>(object.get())) b->SetSelected(false);
  // Filed under the object's own resourceURL, so a request finds it again when it spells the URL
  // the same way.
  pool_[object->resourceURL()].push_back(std::move(object));
}

UIObject* UIList::AddItemFromPool(std::string_view url) {
  auto obj = GetFromPool(url);
  return obj ? AddChild(std::move(obj)) : nullptr;
}

void UIList::RemoveChildToPool(UIObject* child) { ReturnToPool(RemoveChild(child)); }

void UIList::RemoveChildToPoolAt(int index) { ReturnToPool(RemoveChildAt(index)); }

void UIList::RemoveChildrenToPool(int begin, int end) {
  if (end < 0 || end > numChildren()) end = numChildren();
  // Runs from the back because a removal shifts the indices after it: for [1, 3) it takes 2, then
  // 1.
  for (int i = end - 1; i >= std::max(begin, 0); --i) RemoveChildToPoolAt(i);
}

int UIList::poolCount() const {
  int n = 0;
  for (auto& [url, objects] : pool_) n += static_cast<int>(objects.size());
  return n;
}

void UIList::SetNumItems(int n) {
  n = std::max(0, n);
  // A failed add leaves the count unchanged, so without the break this loop would not end.
  while (numChildren() < n)
    if (!AddItemFromPool()) break;
  while (numChildren() > n) RemoveChildToPoolAt(numChildren() - 1);
  if (itemRenderer)
    for (int i = 0; i < numChildren(); ++i) itemRenderer(i, GetChildAt(i));
}

int UIList::ItemIndexOf(const UIObject* object) const {
  for (const UIObject* o = object; o; o = o->parent())
    if (o->parent() == this) return GetChildIndex(o);
  return -1;
}

void UIList::ArrangeItems() {
  // Moving a child can run listeners that ask for a new layout; such nested calls are dropped
  // while this pass is under way.
  if (arranging_) return;
  arranging_ = true;
  float x = 0, y = 0, lineSize = 0, contentW = 0, contentH = 0;
  int inLine = 0;
  for (auto& child : children_) {
    if (!child->visible()) continue;
    float w = child->width() * child->scaleX(), h = child->height() * child->scaleY();
    switch (layout_) {
      case ListLayoutType::SingleColumn:
        child->SetXY(0, y);
        // The gap is added after every item and taken off again for the content size: three items
        // of height 50 with gap 10 sit at 0, 60 and 120, y ends at 180 and the content height is
        // 170.
        y += h + lineGap_;
        contentW = std::max(contentW, w);
        contentH = y - lineGap_;
        break;
      case ListLayoutType::SingleRow:
        child->SetXY(x, 0);
        x += w + columnGap_;
        contentH = std::max(contentH, h);
        contentW = x - columnGap_;
        break;
      case ListLayoutType::FlowHorizontal: {
        // With columns_ 0, width 200, items 90 wide and gap 10, the second item ends at 190 and
        // fits; the third would end at 290 and wraps. The inLine test lets an item wider than the
        // list stay on an empty line instead of leaving a blank one above it.
        bool full = columns_ > 0 ? inLine >= columns_ : (inLine > 0 && x + w > width());
        if (full) {
          x = 0;
          y += lineSize + lineGap_;
          lineSize = 0;
          inLine = 0;
        }
        child->SetXY(x, y);
        x += w + columnGap_;
        lineSize = std::max(lineSize, h);
        ++inLine;
        contentW = std::max(contentW, x - columnGap_);
        contentH = std::max(contentH, y + lineSize);
        break;
      }
      case ListLayoutType::FlowVertical: {
        bool full = columns_ > 0 ? inLine >= columns_ : (inLine > 0 && y + h > height());
        if (full) {
          y = 0;
          x += lineSize + columnGap_;
          lineSize = 0;
          inLine = 0;
        }
        child->SetXY(x, y);
        y += h + lineGap_;
        lineSize = std::max(lineSize, w);
        ++inLine;
        contentH = std::max(contentH, y - lineGap_);
        contentW = std::max(contentW, x + lineSize);
        break;
      }
    }
  }
  contentWidth_ = contentW;
  contentHeight_ = contentH;
  arranging_ = false;
  // The content may have shrunk, so the current position is clamped against the new size; this
  // must follow the two assignments above.
  SetScrollPosition(scrollX_, scrollY_);
}

void UIList::SetScrollPosition(float x, float y) {
  // Content smaller than the view gives a range of 0, not a negative one, which std::clamp does
  // not allow. Content 500 high in a view of 200 scrolls from 0 to 300.
  float maxX = std::max(0.0f, contentWidth_ - width()), maxY = std::max(0.0f, contentHeight_ - height());
  const float oldX = scrollX_, oldY = scrollY_;
  scrollX_ = std::isfinite(x) ? std::clamp(x, 0.0f, maxX) : 0.0f;
  scrollY_ = std::isfinite(y) ? std::clamp(y, 0.0f, maxY) : 0.0f;
  if (scrollX_ != oldX || scrollY_ != oldY) on(EventType::Scroll).Call(EventType::Scroll, this);
}

void UIList::ScrollToView(int index, bool setFirst) {
  UIObject* item = GetChildAt(index);
  if (!item) return;
  float sx = scrollX_, sy = scrollY_;
  float ix = item->x(), iy = item->y(), iw = item->width() * item->scaleX(),
        ih = item->height() * item->scaleY();
  if (setFirst) {
    if (layout_ != ListLayoutType::SingleColumn) sx = ix;
    if (layout_ != ListLayoutType::SingleRow) sy = iy;
  } else {
    // With scroll 0 and a view 200 high, an item at 180 that is 50 high ends at 230, so the
    // position becomes 30. An item already in view changes nothing.
    if (ix < sx)
      sx = ix;
    else if (ix + iw > sx + width())
      sx = ix + iw - width();
    if (iy < sy)
      sy = iy;
    else if (iy + ih > sy + height())
      sy = iy + ih - height();
  }
  SetScrollPosition(sx, sy);
}

void UIList::OnChildrenChanged() {
  // A removed item is no longer selected, even when the pool hands it out again.
  if (UIObject* s = selected_.Get(); s && s->parent() != this) selected_.Reset();
  ArrangeItems();
}

int UIList::selectedIndex() const {
  UIObject* s = selected_.Get();
  return s && s->parent() == this ? GetChildIndex(s) : -1;
}

void UIList::SetSelectedIndex(int index) {
  UIObject* item = GetChildAt(index);
  selected_ = item;
  // ClearSelection passes -1 and relies on a null item here: no child equals it, so every button
  // loses its selected flag.
  for (auto& child : children_)
    if (auto* b = dynamic_cast<UIButton*>(child.get())) b->SetSelected(child.get() == item);
}

void UIList::FireClickItem(int index) {
  if (UIObject* item = GetChildAt(index)) item->DispatchEvent(EventType::Click);
}

void UIList::HandleEventInternal(EventContext& context) {
  if (context.capturePhase || context.type != EventType::Click) return;
  int index = ItemIndexOf(context.initiator);
  if (index < 0) return;
  // Selection changes before the listeners run, so they already read the new selectedIndex.
  SetSelectedIndex(index);
  EventContext item;
  item.type = EventType::ClickItem;
  item.initiator = context.initiator;
  item.sender = this;
  item.item = GetChildAt(index);
  item.position = context.position;
  item.touchId = context.touchId;
  on(EventType::ClickItem).Call(item);
}

void UIList::HandleCaptureInternal(EventContext& context) {
  switch (context.type) {
    case EventType::TouchBegin:
      // The latest finger to go down takes over the drag; moves of other fingers are ignored.
      dragTouch_ = context.touchId;
      dragging_ = false;
      dragStart_ = context.position;
      scrollStart_ = {scrollX_, scrollY_};
      break;
    case EventType::TouchMove: {
      if (context.touchId != dragTouch_) break;
      bool vertical = layout_ == ListLayoutType::SingleColumn || layout_ == ListLayoutType::FlowHorizontal;
      Vector2 delta = context.position - dragStart_;
      float along = vertical ? delta.y : delta.x;
      // The threshold counts until the drag has started; after that, moving back near the start
      // still scrolls.
      if (!dragging_ && std::fabs(along) < kDragThreshold) break;
      dragging_ = true;
      // Measured from the touch's start, not from the last move: scroll 40 at the start and a
      // finger moved up by 30 give 40 - (-30) = 70.
      if (vertical)
        SetScrollPosition(scrollX_, scrollStart_.y - along);
      else
        SetScrollPosition(scrollStart_.x - along, scrollY_);
      break;
    }
    case EventType::TouchEnd:
      // dragging_ stays set here so that the click following the release can still be recognised
      // as the end of a drag.
      if (context.touchId == dragTouch_) dragTouch_ = -1;
      break;
    case EventType::Click:
      if (dragging_) {
        dragging_ = false;
        context.StopPropagation();
      }
      break;
    default:
      break;
  }
}

void UIList::Dispose() {
  if (IsDisposed()) return;
  // Holds the list alive while the listeners of disposed items run, as they may drop the last
  // other reference to it.
  auto self = weak_from_this().lock();
  // Taking the items away moves the scroll position; nobody is to hear of it any more.
  on(EventType::Scroll).Clear();
  // Pooled objects have no parent, so disposing the children would miss them. The map is moved out
  // first, so a listener that touches pool_ cannot disturb this loop.
  auto pool = std::move(pool_);
  pool_.clear();
  for (auto& [url, objects] : pool)
    for (auto& o : objects) o->Dispose();
  UIComponent::Dispose();
}

}  // namespace engine::ui
