/*
 * Switches a component's children between sets of property values, one set per page. Attaching
 * finds the children by name and records their current values as fallbacks; each later selection
 * writes either the page's value or the fallback. Children are looked up by name again on each
 * pass, so one that has gone is skipped. They must be in place with their built values before
 * AttachInternal runs, since one missing then is not driven later.
 */
#include "platform/ui/UIController.h"

#include <algorithm>

#include "platform/ui/UIComponent.h"

namespace engine::ui {

UIController::UIController(std::string name, std::vector<ControllerPage> pages)
    : name_(std::move(name)), pages_(std::move(pages)) {
  // With no pages, -1 makes ApplyInternal return before it indexes pages_.
  if (pages_.empty()) selectedIndex_ = -1;
}

std::string UIController::GetPageName(int index) const {
  if (index < 0 || index >= pageCount()) return {};
  return pages_[index].name;
}

int UIController::GetPageIndex(std::string_view pageName) const {
  for (int i = 0; i < pageCount(); ++i)
    if (pages_[i].name == pageName) return i;
  return -1;
}

void UIController::SetSelectedIndex(int index, bool notify) {
  // An unknown name arrives as -1 from GetPageIndex and ends here, as does the current page, so
  // neither disturbs previousIndex_.
  if (index < 0 || index >= pageCount() || index == selectedIndex_) return;
  previousIndex_ = selectedIndex_;
  selectedIndex_ = index;
  // Children are updated first, so listeners already see the new page's state.
  ApplyInternal();
  if (notify) onChanged_.Call(EventType::Changed, parent_);
}

void UIController::SetSelectedPage(std::string_view pageName, bool notify) {
  SetSelectedIndex(GetPageIndex(pageName), notify);
}

void UIController::AttachInternal(UIComponent* parent) {
  parent_ = parent;
  defaults_.clear();
  if (!parent_) return;
  for (const auto& page : pages_) {
    for (const auto& state : page.states) {
      if (std::any_of(defaults_.begin(), defaults_.end(),
                      [&](const Defaults& d) { return d.child == state.child; }))
        continue;
      UIObject* c = parent_->GetChild(state.child);
      if (!c) continue;
      defaults_.push_back({state.child, c->visible(), c->position(), c->size(), c->alpha(), c->rotation(),
                           c->touchable(), c->grayed()});
    }
  }
  // This must follow the recording, otherwise the page's own values would be saved as fallbacks.
  ApplyInternal();
}

void UIController::ApplyInternal() {
  if (!parent_ || selectedIndex_ < 0) return;
  for (const auto& d : defaults_) {
    UIObject* c = parent_->GetChild(d.child);
    if (!c) continue;
    // Only the properties that some page drives are touched; code owns the rest.
    bool anyVisible = false, anyPos = false, anySize = false, anyAlpha = false, anyRot = false,
         anyTouch = false, anyGray = false;
    for (const auto& page : pages_)
      for (const auto& s : page.states) {
        if (s.child != d.child) continue;
        anyVisible |= s.visible.has_value();
        anyPos |= s.position.has_value();
        anySize |= s.size.has_value();
        anyAlpha |= s.alpha.has_value();
        anyRot |= s.rotation.has_value();
        anyTouch |= s.touchable.has_value();
        anyGray |= s.grayed.has_value();
      }
    const ControllerChildState* mine = nullptr;
    // If a page lists a child twice, the last entry wins.
    for (const auto& s : pages_[selectedIndex_].states)
      if (s.child == d.child) mine = &s;
    // If page 0 sets alpha to 0.5 and page 1 leaves it unset, going to page 1 writes the recorded
    // alpha back.
    auto pick = [&](auto member, auto fallback) {
      if (mine && (mine->*member).has_value()) return *(mine->*member);
      return fallback;
    };
    if (anyVisible) c->SetVisible(pick(&ControllerChildState::visible, d.visible));
    if (anyPos) c->SetPosition(pick(&ControllerChildState::position, d.position));
    if (anySize) {
      Vector2 s = pick(&ControllerChildState::size, d.size);
      c->SetSize(s.x, s.y);
    }
    if (anyAlpha) c->SetAlpha(pick(&ControllerChildState::alpha, d.alpha));
    if (anyRot) c->SetRotation(pick(&ControllerChildState::rotation, d.rotation));
    if (anyTouch) c->SetTouchable(pick(&ControllerChildState::touchable, d.touchable));
    if (anyGray) c->SetGrayed(pick(&ControllerChildState::grayed, d.grayed));
  }
}

}  // namespace engine::ui
