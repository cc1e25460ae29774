/*
 * Lets callers chain UI lookups and table reads without checks of their own. The child helpers go
 * through Child and hand its possibly null result to the plain helpers, which ignore null. The
 * tuning getters share TuningRow, which reports a missing row, and turn its null into zero or an
 * empty array.
 */
#include "game/screens/meta/MetaUi.h"

#include <set>

#include "game/data/GameDataManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIController.h"
#include "platform/ui/UILoader.h"

namespace game::metaui {

// A dynamic_cast of null is null, so a missing parent and a parent that is no component take the
// same path.
engine::ui::UIObject* Child(engine::ui::UIObject* parent, std::string_view name) {
  auto* component = dynamic_cast<engine::ui::UIComponent*>(parent);
  return component ? component->GetChild(name) : nullptr;
}

void SetText(engine::ui::UIObject* object, std::string_view text) {
  if (object) object->SetText(text);
}

void SetChildText(engine::ui::UIObject* parent, std::string_view name, std::string_view text) {
  SetText(Child(parent, name), text);
}

void SetVisible(engine::ui::UIObject* object, bool visible) {
  if (object) object->SetVisible(visible);
}

void SetChildVisible(engine::ui::UIObject* parent, std::string_view name, bool visible) {
  SetVisible(Child(parent, name), visible);
}

void SetEnabled(engine::ui::UIObject* object, bool enabled) {
  if (!object) return;
  object->SetGrayed(!enabled);
  object->SetTouchable(enabled);
}

void SetIcon(engine::ui::UIObject* loader, std::string_view itemName) {
  if (!loader) return;
  const std::string url = UIManagerExtension::GetItemUrl(UIManager::Singleton(), itemName);
  // An empty name is a deliberate way to clear the icon and is not logged. The loader is set even
  // when the url is empty, so a reused list item does not keep its previous picture.
  if (url.empty() && !itemName.empty()) engine::Log::Errorf("no icon \"{}\" in package Main", itemName);
  loader->SetIcon(url);
}

void SetChildIcon(engine::ui::UIObject* parent, std::string_view name, std::string_view itemName) {
  SetIcon(Child(parent, name), itemName);
}

void SetPage(engine::ui::UIObject* component, std::string_view controller, std::string_view page,
             bool notify) {
  auto* c = dynamic_cast<engine::ui::UIComponent*>(component);
  if (!c) return;
  if (engine::ui::UIController* ctrl = c->GetController(controller)) ctrl->SetSelectedPage(page, notify);
}

std::string SelectedPage(engine::ui::UIObject* component, std::string_view controller) {
  auto* c = dynamic_cast<engine::ui::UIComponent*>(component);
  engine::ui::UIController* ctrl = c ? c->GetController(controller) : nullptr;
  return ctrl ? ctrl->selectedPage() : std::string();
}

void SetClick(engine::ui::UIObject* object, std::function<void()> onClick) {
  if (!object) return;
  // Clearing first lets a window bind the same button again, for example on each message, without
  // one tap running several handlers. An empty function leaves the object with no listener.
  object->onClick().Clear();
  if (onClick) object->onClick().Add(std::move(onClick));
}

void ClearClick(engine::ui::UIObject* object) {
  if (object) object->onClick().Clear();
}

std::string Text(int id) { return TableExtension::GetLanguageText(UIManager::Singleton(), id); }

// The rows are copied, so the result does not point into the table; an id listed twice gives its
// row twice.
std::vector<RewardItemBean> RewardRows(const std::vector<int>& ids) {
  std::vector<RewardItemBean> rows;
  for (int id : ids)
    if (const RewardItemBean* row = GameDataManager::Instance().RewardItemContainer.GetBean(id))
      rows.push_back(*row);
  return rows;
}

// The pool is taken by value, so the caller's list survives the erasing. From {4, 7, 9} with n =
// 2, index 1 picks 7 and leaves {4, 9}, then index 1 picks 9. Entries are distinct by position: a
// value listed twice can be drawn twice. An n above the pool size returns the whole pool in random
// order.
std::vector<int> DrawDistinct(std::vector<int> pool, int n) {
  std::vector<int> picked;
  for (int i = 0; i < n && !pool.empty(); ++i) {
    const int at = engine::Random::Range(0, static_cast<int>(pool.size()));
    picked.push_back(pool[static_cast<size_t>(at)]);
    pool.erase(pool.begin() + at);
  }
  return picked;
}

namespace {
const AnythingBean* TuningRow(int row) {
  const AnythingBean* bean = GameDataManager::Instance().AnythingContainer.GetBean(row);
  static std::set<int> reported;
  // insert reports true only for a row not seen before, so getters called on every refresh do not
  // flood the log.
  if (!bean && reported.insert(row).second) engine::Log::Errorf("tuning row {} is missing", row);
  return bean;
}
}  // namespace

int TuningInt(int row) {
  const AnythingBean* bean = TuningRow(row);
  return bean ? bean->intValue() : 0;
}

const std::vector<int>& TuningArray(int row) {
  // The function returns a reference, so the fallback has to outlive the call.
  static const std::vector<int> kEmpty;
  const AnythingBean* bean = TuningRow(row);
  return bean ? bean->intArray() : kEmpty;
}

// Negative time shows as zero. 3725 seconds give 01:02:05, and 90000 give 25:00:00.
std::string Clock(int seconds) {
  if (seconds < 0) seconds = 0;
  const int h = seconds / 3600, m = (seconds % 3600) / 60, s = seconds % 60;
  return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

}  // namespace game::metaui
