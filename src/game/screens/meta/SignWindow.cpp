/*
 * Shows one week of the sign-in table and pays today's slot. OnBound works out the week and
 * today's slot from the number of signed days and keeps that slot and its row for Take. Both
 * buttons end in Take, the double one by way of a video, and each path asks the archive first
 * whether today can still be signed.
 */
#include "game/screens/meta/SignWindow.h"

#include <string>
#include <vector>

#include "game/archive/Archive.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableExtension.h"
#include "game/screens/meta/MetaUi.h"
#include "game/services/AdSceneId.h"
#include "game/services/RewardedVideo.h"
#include "game/services/ScreenEvents.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIRef.h"

namespace game {

namespace {

// Shows one reward row in a slot: its item's icon and frame, and an amount drawn for display.
void ShowReward(engine::ui::UIObject* slot, const RewardItemBean& reward, const char* countChild) {
  const GameDataManager& data = GameDataManager::Instance();
  const itemBean* item = data.itemContainer.GetBean(reward.itemId());
  // An unknown item leaves the slot's icon, frame and amount as they were.
  if (!item) return;
  metaui::SetChildIcon(slot, "iconLoader", item->icon());
  metaui::SetChildIcon(slot, "bgLoader", item->bgIcon());
  metaui::SetChildText(slot, countChild, std::to_string(TableExtension::DrawRewardCount(reward)));
}

}  // namespace

void SignWindow::OnBound() {
  closeOnBackKey = true;
  const auto& rows = GameDataManager::Instance().signinContainer.getList();
  const int signed_ = Archive::GetSignDayCount();
  const int n = static_cast<int>(rows.size());
  // Rounds down to a multiple of seven: after 16 signed days the week starts at 16 - 2 = 14, and
  // today's slot is 16 % 7 = 2.
  const int week = signed_ - signed_ % 7;
  firstRow = week < n - 7 ? week : n - 8;
  todaySlot = signed_ % 7;
  const bool can = Archive::CanSign();
  engine::ui::UIList* list = uis.itemList;
  // With fewer than eight rows firstRow could be negative. The list is then left alone, curCfg
  // stays null and Take does nothing.
  if (list && n >= 8) {
    list->RemoveChildrenToPool();
    for (int i = 0; i < 7; ++i) {
      engine::ui::UIObject* slot = list->AddItemFromPool(i < 6 ? kSlotItem : kBigSlotItem);
      if (!slot) break;
      const signinBean& row = rows[static_cast<size_t>(firstRow + i)];
      metaui::SetChildText(slot, "dayTxt", metaui::Format(1602, i + 1));
      const std::vector<RewardItemBean> rewards = metaui::RewardRows(row.rewardIds());
      if (i < 6) {
        // An ordinary day shows only its first reward, though Take pays all of the row's; the big
        // slot lists them all.
        if (!rewards.empty()) ShowReward(slot, rewards.front(), "countTxt");
      } else if (auto* inner = dynamic_cast<engine::ui::UIList*>(metaui::Child(slot, "itemList"))) {
        inner->RemoveChildrenToPool();
        for (const RewardItemBean& reward : rewards)
          if (engine::ui::UIObject* cell = inner->AddItemFromPool()) ShowReward(cell, reward, "title");
      }
      // Once today is signed, the count has moved on and todaySlot is the next day's slot, so it
      // shows as "future" until it can be claimed.
      const char* page = i < todaySlot ? "have" : i == todaySlot && can ? "canGet" : "future";
      metaui::SetPage(slot, "get", page);
      if (i == todaySlot) {
        curCanGetItem = slot;
        curCfg = &row;
      }
    }
  }
  if (uis.todayGetStateCtr) uis.todayGetStateCtr->SetSelectedPage(can ? "canGet" : "get", false);
  metaui::SetClick(uis.getBtn, [this] { onGet(); });
  metaui::SetClick(uis.doubleBtn, [this] { onDouble(); });
  if (can) ScreenEvents::AdButtonShow(AdSceneId::signIn);
}

void SignWindow::onGet() {
  if (!Archive::CanSign()) return;
  Take(false);
}

void SignWindow::onDouble() {
  if (!Archive::CanSign()) return;
  // The window may be closed while the video plays, so the callback reaches it through a reference
  // that can come back empty.
  engine::ui::UIRef<SignWindow> self(this);
  RewardedVideo::Show(
      AdSceneId::signIn,
      [self] {
        // A video that ends after today was signed, or after the window went, pays nothing twice.
        SignWindow* w = self.Get();
        if (w && Archive::CanSign()) w->Take(true);
      },
      nullptr);
}

void SignWindow::Take(bool doubled) {
  // curCfg and curCanGetItem are set together, so this one check covers the slot used below too.
  if (!curCfg) return;
  std::vector<RewardItemBean> rewards;
  // Doubling repeats each row next to itself: rewards A and B become A, A, B, B.
  for (const RewardItemBean& row : metaui::RewardRows(curCfg->rewardIds())) {
    rewards.push_back(row);
    if (doubled) rewards.push_back(row);  // each copy draws its own amount
  }
  metaui::SetPage(curCanGetItem, "get", "have");
  {
    // The signed mark, the day count and the rewards go in one group, so that a day is not marked
    // without its pay or paid without its mark.
    Archive::Group claim;
    Archive::SetSign();
    Archive::AddSignDayCount();
    UIManagerExtension::ShowRewards(UIManager::Singleton(), rewards, doubled ? uis.doubleBtn : uis.getBtn,
                                    "signIn");
  }
  if (uis.todayGetStateCtr) uis.todayGetStateCtr->SetSelectedPage("get", false);
  CloseSelf();
}

}  // namespace game
