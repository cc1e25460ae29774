/*
 * Builds one list row per slot from the watch-ad table and lets the player claim a row's rewards.
 * Opening the window reads the day's video count once into `watched`, fills the rows and puts a
 * click on those that can be claimed. Claim then checks the slot again, records it, shows the
 * rewards and updates that row in place, without rebuilding the list.
 */
#include "game/screens/meta/WatchAdRewardWindow.h"

#include <string>
#include <vector>

#include "game/archive/Archive.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableExtension.h"
#include "game/screens/meta/MetaUi.h"
#include "game/screens/meta/RedPointDataFilter.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/ui/UIList.h"
#include "ui/Main_WatchAdRewardItemUis.h"

namespace game {

namespace {

// Null when the slot has no row (negative index); both callers check for it.
const watchAdRewardBean* SlotRow(int slot) {
  const int index = RedPointDataFilter::WatchAdRowIndex(slot);
  const auto& rows = GameDataManager::Instance().watchAdRewardContainer.getList();
  return index < 0 ? nullptr : &rows[static_cast<size_t>(index)];
}

}  // namespace

void WatchAdRewardWindow::OnBound() {
  closeOnBackKey = true;
  watched = Archive::GetDayAdCount();
  engine::ui::UIList* list = uis.itemList;
  if (!list) return;
  const GameDataManager& data = GameDataManager::Instance();
  for (int slot = 0; slot < kSlots; ++slot) {
    const watchAdRewardBean* row = SlotRow(slot);
    // Stopping here instead of skipping keeps a row's position equal to its slot number, which
    // Claim relies on in GetChildAt(slot).
    if (!row) break;
    engine::ui::UIObject* item = list->AddItemFromPool();
    if (!item) break;
    metaui::ApplyItemLanguage<Main_WatchAdRewardItemUis>(item);
    metaui::SetChildText(item, "descTxt", metaui::Format(1803, watched, row->adCount()));
    const bool taken = Archive::IsWatchAdRewardGet(slot);
    if (auto* rewards = dynamic_cast<engine::ui::UIList*>(metaui::Child(item, "itemList"))) {
      for (int id : row->rewardIds()) {
        const RewardItemBean* reward = data.RewardItemContainer.GetBean(id);
        const itemBean* thing = reward ? data.itemContainer.GetBean(reward->itemId()) : nullptr;
        // An id without a reward or item row is skipped, so the remaining rewards still show.
        if (!thing) continue;
        engine::ui::UIObject* cell = rewards->AddItemFromPool();
        if (!cell) break;
        metaui::SetChildIcon(cell, "iconLoader", thing->icon());
        metaui::SetChildIcon(cell, "bgLoader", thing->bgIcon());
        metaui::SetChildText(cell, "title", std::to_string(TableExtension::DrawRewardCount(*reward)));
        metaui::SetChildVisible(cell, "getImage", taken);
      }
    }
    // Taken wins over the count. With an adCount of 3, an unclaimed row is "future" at 2 videos
    // and "canGet" at 3.
    const char* page = taken ? "have" : watched < row->adCount() ? "future" : "canGet";
    metaui::SetPage(item, "get", page);
    engine::ui::UIObject* button = metaui::Child(item, "getBtn");
    // Pooled items can be reused, so an earlier click must go before a new one is set.
    metaui::ClearClick(button);
    if (!taken && watched >= row->adCount()) metaui::SetClick(button, [this, slot] { Claim(slot); });
  }
}

void WatchAdRewardWindow::Claim(int slot) {
  const watchAdRewardBean* row = SlotRow(slot);
  engine::ui::UIObject* item = uis.itemList ? uis.itemList->GetChildAt(slot) : nullptr;
  // Repeats the conditions under which the click was set, so a direct call cannot claim early or
  // twice.
  if (!row || !item || Archive::IsWatchAdRewardGet(slot) || watched < row->adCount()) return;
  engine::ui::UIObject* button = metaui::Child(item, "getBtn");
  metaui::ClearClick(button);
  const std::vector<RewardItemBean> rewards = metaui::RewardRows(row->rewardIds());
  {
    Archive::Group claim;
    Archive::GetWatchAdReward(slot);
    UIManagerExtension::ShowRewards(UIManager::Singleton(), rewards, button, "home_videoReward");
  }
  if (auto* cells = dynamic_cast<engine::ui::UIList*>(metaui::Child(item, "itemList")))
    for (int i = 0; i < cells->numChildren(); ++i)
      metaui::SetChildVisible(cells->GetChildAt(i), "getImage", true);
  metaui::SetPage(item, "get", "have");
}

}  // namespace game
