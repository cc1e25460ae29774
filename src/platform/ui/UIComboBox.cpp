/*
 * Keeps the selected index and the title child in step, and builds a list of button rows when the
 * box is clicked. A click on a row closes the popup and goes to ChooseItem, the one path here that
 * raises the change event; the setters are silent.
 */
#include "platform/ui/UIComboBox.h"

#include <algorithm>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIStage.h"
#include "platform/ui/UITextField.h"

namespace engine::ui {

UIComboBox::UIComboBox() : UIComponent(ObjectKind::Combo) { SetOpaque(true); }

void UIComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // Only the index is kept, not the text: index 1 stays 1 even if another item now sits there,
  // while index 3 in a new list of two becomes 0.
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(items_.size()))
    selectedIndex_ = items_.empty() ? -1 : 0;
  UpdateTitle();
}

void UIComboBox::SetSelectedIndex(int index) {
  selectedIndex_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
  UpdateTitle();
}

std::string UIComboBox::value() const {
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(values_.size())) return {};
  return values_[selectedIndex_];
}

// The first match wins. A match at an index beyond the items still selects nothing, since
// SetSelectedIndex checks against items_.
void UIComboBox::SetValue(std::string_view value) {
  for (size_t i = 0; i < values_.size(); ++i)
    if (values_[i] == value) return SetSelectedIndex(static_cast<int>(i));
  SetSelectedIndex(-1);
}

std::string UIComboBox::text() const {
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(items_.size())) return {};
  return items_[selectedIndex_];
}

// Changes only what the title child shows; text() still returns the selected item, and the next
// UpdateTitle overwrites this.
void UIComboBox::SetText(std::string_view text) {
  if (UIObject* title = GetChild("title")) title->SetText(text);
}

void UIComboBox::ChooseItem(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size()) || index == selectedIndex_) return;
  SetSelectedIndex(index);
  on(EventType::Changed).Call(EventType::Changed, this);
}

void UIComboBox::OpenDropdown() {
  if (items_.empty() || !onStage()) return;
  float rowHeight = std::max(height(), 1.0f);
  // The early return for no items keeps the clamp's upper bound at 1 or more. With 10 visible, 4
  // items and a height of 30, the list gets 4 rows and is 120 high.
  int rows = std::clamp(visibleItemCount_, 1, static_cast<int>(items_.size()));
  auto list = std::make_shared<UIList>();
  list->SetName("dropdown");
  list->SetSize(width(), rowHeight * static_cast<float>(rows));
  for (size_t i = 0; i < items_.size(); ++i) {
    auto row = std::make_shared<UIButton>();
    row->SetSize(width(), rowHeight);
    auto bg = std::make_shared<UIGraph>();
    bg->DrawRect(width(), rowHeight, 0, Color::clear,
                 static_cast<int>(i) == selectedIndex_ ? Color::gray : Color::white);
    // Background and title ignore touches so that the hit falls on the row, which is the list's
    // item.
    bg->SetTouchable(false);
    row->AddChild(bg);
    auto title = std::make_shared<UITextField>();
    title->SetName("title");
    title->SetSize(width(), rowHeight);
    title->SetTouchable(false);
    row->AddChild(title);
    row->SetTitle(items_[i]);
    list->AddChild(row);
  }
  Vector2 below = LocalToGlobal({0, height()});
  list->SetXY(below.x, below.y);
  // The box is held by a reference that can turn null, as it may be gone by the time of the click.
  // The list is captured raw because a shared pointer inside its own listener would keep it alive
  // forever.
  UIRef<UIComboBox> self = this;
  UIList* raw = list.get();
  list->onClickItem().Add([self, raw](EventContext& c) {
    int index = raw->ItemIndexOf(c.item);
    UIStage::Instance().HidePopup();
    if (UIComboBox* box = self.Get()) box->ChooseItem(index);
  });
  // Has to come before the move below, which leaves `list` empty.
  dropdown_ = list.get();
  UIStage::Instance().ShowPopup(std::move(list));
}

void UIComboBox::HandleEventInternal(EventContext& context) {
  if (context.type == EventType::Click && !context.capturePhase && !dropdown_) OpenDropdown();
}

void UIComboBox::UpdateTitle() {
  if (UIObject* title = GetChild("title")) title->SetText(text());
}

}  // namespace engine::ui
