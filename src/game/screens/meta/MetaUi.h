#pragma once
// Small helpers the home-screen pages and windows share: children by name, texts, icons of package
// "Main", controller pages, language texts and tuning values. Every helper accepts a missing object
// and then does nothing (a package item without the child is logged when it is bound).
#include <string>
#include <string_view>
#include <vector>

#include "game/data/RewardTables.h"
#include "game/data/TableExtension.h"
#include "game/ui/UIManager.h"
#include "platform/ui/UIComponent.h"

namespace engine::ui {
class UILoader;
}  // namespace engine::ui

namespace game::metaui {

// The direct child of a component; null when `parent` is not a component or has no such child.
engine::ui::UIObject* Child(engine::ui::UIObject* parent, std::string_view name);
template <class T>
T* ChildAs(engine::ui::UIObject* parent, std::string_view name) {
  return dynamic_cast<T*>(Child(parent, name));
}

// A list item built from its list's pool gets none of its window's language texts: this applies the
// item's own binding (`Uis`, generated for the list's item) in the current language.
template <class Uis>
void ApplyItemLanguage(engine::ui::UIObject* item) {
  if (auto* component = dynamic_cast<engine::ui::UIComponent*>(item))
    Uis(component).SetLanguage(UIManager::Singleton().curLanguage);
}

void SetText(engine::ui::UIObject* object, std::string_view text);
void SetChildText(engine::ui::UIObject* parent, std::string_view name, std::string_view text);
void SetVisible(engine::ui::UIObject* object, bool visible);
void SetChildVisible(engine::ui::UIObject* parent, std::string_view name, bool visible);
// Enabled: takes touches and looks normal; disabled: greyed and ignores taps.
void SetEnabled(engine::ui::UIObject* object, bool enabled);
// Shows item `itemName` of package "Main" in the loader; an unknown item is logged and clears it.
void SetIcon(engine::ui::UIObject* loader, std::string_view itemName);
void SetChildIcon(engine::ui::UIObject* parent, std::string_view name, std::string_view itemName);
// Selects a page of the component's controller (silently unless `notify`).
void SetPage(engine::ui::UIObject* component, std::string_view controller, std::string_view page,
             bool notify = false);
std::string SelectedPage(engine::ui::UIObject* component, std::string_view controller);
// The object's click listeners: all removed, then `onClick` as the only one.
void SetClick(engine::ui::UIObject* object, std::function<void()> onClick);
void ClearClick(engine::ui::UIObject* object);

// A language text in the window manager's current language, and one with "{0}", "{1}", ... filled.
std::string Text(int id);
template <class... Args>
std::string Format(int id, const Args&... args) {
  return TableExtension::GetLanguageTextFormat(UIManager::Singleton(), id, args...);
}

// The reward rows of these ids, in order; ids without a row are left out.
std::vector<RewardItemBean> RewardRows(const std::vector<int>& ids);

// Up to n distinct entries of the pool, each drawn uniformly from what is left.
std::vector<int> DrawDistinct(std::vector<int> pool, int n);

// Tuning-table values; 0 / empty (logged once per row) when the row is missing.
int TuningInt(int row);
const std::vector<int>& TuningArray(int row);

// "hh:mm:ss" with at least two digits each; hours are not capped at 24.
std::string Clock(int seconds);

}  // namespace game::metaui
