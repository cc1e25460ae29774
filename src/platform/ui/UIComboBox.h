#pragma once
// A combo box: item texts (with optional values), the selected index (its child "title" shows the
// selected text) and a change event when the user picks another item.
#include <string>
#include <vector>

#include "platform/ui/UIComponent.h"

namespace engine::ui {

class UIComboBox : public UIComponent {
 public:
  UIComboBox();

  const std::vector<std::string>& items() const { return items_; }
  // Keeps the selection when it is still in range, else selects 0 (or -1 for no items).
  void SetItems(std::vector<std::string> items);
  const std::vector<std::string>& values() const { return values_; }
  void SetValues(std::vector<std::string> values) { values_ = std::move(values); }
  // -1 when nothing is selected.
  int selectedIndex() const { return selectedIndex_; }
  // Silent (no onChanged); out of range selects nothing (-1).
  void SetSelectedIndex(int index);
  // values()[selectedIndex], or "" when there is none.
  std::string value() const;
  void SetValue(std::string_view value);
  std::string text() const override;
  void SetText(std::string_view text) override;
  // Items shown at once by the drop-down (for the renderer).
  int visibleItemCount() const { return visibleItemCount_; }
  void SetVisibleItemCount(int n) { visibleItemCount_ = n; }
  // The user picked item `index` in the drop-down: selects it and raises onChanged when it changed.
  void ChooseItem(int index);
  UIEventList& onChanged() { return on(EventType::Changed); }
  // A click opens the drop-down (a list of the items under the box, on the stage); picking an item
  // calls ChooseItem and closes it.
  void OpenDropdown();
  UIObject* dropdown() const { return dropdown_.Get(); }
  void HandleEventInternal(EventContext& context) override;

 private:
  void UpdateTitle();

  std::vector<std::string> items_, values_;
  UIRef<UIObject> dropdown_;
  int selectedIndex_ = -1, visibleItemCount_ = 10;
};

}  // namespace engine::ui
