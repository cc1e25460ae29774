#pragma once
// A controller of a component: named pages, one selected. Selecting a page applies that page's
// states to children (visibility, position, size, look); a child property that some page sets
// returns to its built value on pages that do not set it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/ui/UIEvent.h"

namespace engine::ui {

class UIComponent;

struct ControllerChildState {
  std::string child;
  std::optional<bool> visible;
  std::optional<Vector2> position;
  std::optional<Vector2> size;
  std::optional<float> alpha;
  std::optional<float> rotation;
  std::optional<bool> touchable;
  std::optional<bool> grayed;
};

struct ControllerPage {
  std::string name;
  std::vector<ControllerChildState> states;
};

class UIController {
 public:
  UIController(std::string name, std::vector<ControllerPage> pages);

  const std::string& name() const { return name_; }
  UIComponent* parent() const { return parent_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  const std::vector<ControllerPage>& pages() const { return pages_; }
  // "" when out of range.
  std::string GetPageName(int index) const;
  // -1 when missing.
  int GetPageIndex(std::string_view pageName) const;
  bool HasPage(std::string_view pageName) const { return GetPageIndex(pageName) >= 0; }

  int selectedIndex() const { return selectedIndex_; }
  std::string selectedPage() const { return GetPageName(selectedIndex_); }
  int previousIndex() const { return previousIndex_; }
  std::string previousPage() const { return GetPageName(previousIndex_); }
  // Out of range or unknown pages are ignored. With notify, onChanged runs when the page changed.
  void SetSelectedIndex(int index, bool notify = true);
  void SetSelectedPage(std::string_view pageName, bool notify = true);

  UIEventList& onChanged() { return onChanged_; }

  // Attaches to the component and records the built values of the children it drives; then
  // applies the selected page.
  void AttachInternal(UIComponent* parent);
  void ApplyInternal();

 private:
  struct Defaults {
    std::string child;
    bool visible;
    Vector2 position, size;
    float alpha, rotation;
    bool touchable, grayed;
  };

  std::string name_;
  std::vector<ControllerPage> pages_;
  std::vector<Defaults> defaults_;
  UIComponent* parent_ = nullptr;
  int selectedIndex_ = 0, previousIndex_ = -1;
  UIEventList onChanged_;
};

}  // namespace engine::ui
