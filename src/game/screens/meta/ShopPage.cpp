/*
 * Builds the shop's two lists from their tables and runs the video behind each button. Every item
 * carries its row id as text, and the Draw methods find it again by that id to show the count kept
 * in the archive. A finished video adds to that count, pays if a reward is due, and redraws the
 * item. The page may be destroyed while a video or the chest window is up, so callbacks hold a
 * weak pointer to life_ and touch the page only while it lives; the payment itself does not need
 * it.
 */
#include "game/screens/meta/ShopPage.h"

#include <string>
#include <vector>

#include "game/archive/Archive.h"
#include "game/data/GameDataManager.h"
#include "game/screens/meta/MetaUi.h"
#include "game/services/AdSceneId.h"
#include "game/services/RewardedVideo.h"
#include "game/services/ScreenEvents.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/core/Random.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIList.h"
#include "ui/Main_LiBaoItemUis.h"
#include "ui/Main_limitTimeItemUis.h"

namespace game {

namespace {

const dayFreeBean* DayFree(int id) { return GameDataManager::Instance().dayFreeContainer.GetBean(id); }
const limitTimeRewardBean* LimitTime(int id) {
  return GameDataManager::Instance().limitTimeRewardContainer.GetBean(id);
}

// Searches the list for the item whose data is this row id in decimal; null when the list is
// missing or no item has it.
engine::ui::UIObject* ItemOf(engine::ui::UIList* list, int rowId) {
  if (!list) return nullptr;
  for (int i = 0; i < list->numChildren(); ++i)
    if (list->GetChildAt(i)->data() == std::to_string(rowId)) return list->GetChildAt(i);
  return nullptr;
}

}  // namespace

ShopPage::ShopPage(const Main_ShopPageUis& bindings) : uis(bindings) {}

ShopPage::~ShopPage() = default;

void ShopPage::OnInit() {
  const GameDataManager& data = GameDataManager::Instance();
  if (engine::ui::UIList* list = uis.dayFreeList) {
    list->RemoveChildrenToPool();
    for (const dayFreeBean& row : data.dayFreeContainer.getList()) {
      engine::ui::UIObject* item = list->AddItemFromPool();
      if (!item) break;
      metaui::ApplyItemLanguage<Main_LiBaoItemUis>(item);
      // Must be set before DrawDayFree below, which looks the item up by this id.
      item->SetData(std::to_string(row.id()));
      metaui::SetChildIcon(item, "bgLoader", row.bgIcon());
      metaui::SetChildIcon(item, "iconLoader", row.Icon());
      metaui::SetChildText(item, "titleTxt", metaui::Text(row.name()));
      metaui::SetChildText(item, "descTxt", metaui::Text(row.descId()));
      const int id = row.id();
      metaui::SetClick(metaui::Child(item, "adBtn"), [this, id] { BuyDayFree(id); });
      DrawDayFree(id);
    }
    // The row is as wide as its boxes.
    if (list->numChildren() > 0) {
      const engine::ui::UIObject* first = list->GetChildAt(0);
      const int n = list->numChildren();
      // One gap fewer than boxes: three boxes 200 wide with a gap of 10 make 600 + 20 = 620.
      list->SetWidth(first->width() * static_cast<float>(n) + list->columnGap() * static_cast<float>(n - 1));
    }
  }
  if (engine::ui::UIList* list = uis.limitTimeList) {
    list->RemoveChildrenToPool();
    for (const limitTimeRewardBean& row : data.limitTimeRewardContainer.getList()) {
      engine::ui::UIObject* item = list->AddItemFromPool();
      if (!item) break;
      metaui::ApplyItemLanguage<Main_limitTimeItemUis>(item);
      item->SetData(std::to_string(row.id()));
      metaui::SetChildIcon(item, "bgLoader", row.bgIcon());
      metaui::SetChildIcon(item, "iconLoader", row.icon());
      metaui::SetChildText(item, "titleTxt", metaui::Text(row.name()));
      metaui::SetChildText(item, "descTxt", metaui::Text(row.desc()));
      const int id = row.id();
      metaui::SetClick(metaui::Child(item, "adBtn"), [this, id] { BuyLimitTime(id); });
      DrawLimitTime(id);
    }
  }
  // Runs after the items are drawn, because DrawLimitTime sets the buttons by the watched count
  // alone and would turn an expired offer's button on again.
  RefreshLimitTimeRewardLastTime();
}

void ShopPage::DrawDayFree(int rowId) {
  const dayFreeBean* row = DayFree(rowId);
  engine::ui::UIObject* item = ItemOf(uis.dayFreeList, rowId);
  if (!row || !item) return;
  // With a limit of 3 and one box opened, the text gets 2 left of 3 and the button stays on; at 3
  // opened it goes off.
  const int opened = Archive::GetDayFreeAdCount(rowId);
  metaui::SetChildText(item, "freeCountTxt",
                       metaui::Format(701, row->dayLimitCount() - opened, row->dayLimitCount()));
  metaui::SetEnabled(metaui::Child(item, "adBtn"), opened < row->dayLimitCount());
}

void ShopPage::DrawLimitTime(int rowId) {
  const limitTimeRewardBean* row = LimitTime(rowId);
  engine::ui::UIObject* item = ItemOf(uis.limitTimeList, rowId);
  if (!row || !item) return;
  const int watched = Archive::GetLimitTimeRewardAdCount(rowId);
  auto* button = dynamic_cast<engine::ui::UIButton*>(metaui::Child(item, "adBtn"));
  if (button) button->SetTitle(std::to_string(watched) + "/" + std::to_string(row->needAdCount()));
  metaui::SetEnabled(button, watched < row->needAdCount());
}

void ShopPage::RefreshLimitTimeRewardLastTime() {
  engine::ui::UIList* list = uis.limitTimeList;
  if (!list) return;
  const int now = Archive::GetMinuteStamp();
  for (int i = 0; i < list->numChildren(); ++i) {
    engine::ui::UIObject* item = list->GetChildAt(i);
    const limitTimeRewardBean* row = LimitTime(std::atoi(item->data().c_str()));
    if (!row) continue;
    // All in minutes. First entry at 1000, a limit of 4320 and now 2500 leave 2820: 2820 / 1440 =
    // 1 day and 47 % 24 = 23 hours.
    const int left = Archive::GetFirstEntryTime() - now + row->limitTime();
    // The text has no minutes, so an offer counts as over once less than a full hour is left: at
    // 59 it shows zeros and its button goes off.
    if (left >= 60) {
      metaui::SetChildText(item, "timeTxt", metaui::Format(704, left / 1440, (left / 60) % 24));
    } else {
      metaui::SetChildText(item, "timeTxt", metaui::Format(704, 0, 0));
      // Only ever turns the button off; turning it on is left to DrawLimitTime.
      metaui::SetEnabled(metaui::Child(item, "adBtn"), false);
    }
  }
}

void ShopPage::OnShow() {
  RefreshLimitTimeRewardLastTime();
  ScreenEvents::AdButtonShow(AdSceneId::ShopFree);
  ScreenEvents::AdButtonShow(AdSceneId::ShopDiscount);
}

void ShopPage::BuyDayFree(int rowId) {
  std::weak_ptr<int> alive = life_;
  RewardedVideo::Show(
      AdSceneId::ShopFree,
      [this, alive, rowId] {
        // The row is looked up again by id when the video ends, and a row that is not found pays
        // nothing.
        const dayFreeBean* row = DayFree(rowId);
        // A video that comes back after today's last box pays nothing more.
        if (!row || Archive::GetDayFreeAdCount(rowId) >= row->dayLimitCount()) return;
        std::function<void()> again;
        {
          Archive::Group box;
          // Counted before the test below, so the test includes this box: with a limit of 3, the
          // second box still offers another and the third does not.
          Archive::AddDayFreeAdCount(rowId);
          if (Archive::GetDayFreeAdCount(rowId) < row->dayLimitCount() && !alive.expired())
            again = [this, alive, rowId] {
              // Checked once more, since the page can go while the chest window is open.
              if (!alive.expired()) BuyDayFree(rowId);
            };
          UIManagerExtension::ShowRewardsUseBaoXiang(
              UIManager::Singleton(),
              metaui::RewardRows(metaui::DrawDistinct(row->rewardPoolIds(), row->randomCount())),
              "shop_dailyBox", std::move(again));
        }
        // By now the box is counted and paid; only the redraw depends on the page.
        if (!alive.expired()) DrawDayFree(rowId);
      },
      nullptr);
}

void ShopPage::BuyLimitTime(int rowId) {
  std::weak_ptr<int> alive = life_;
  RewardedVideo::Show(
      AdSceneId::ShopDiscount,
      [this, alive, rowId] {
        const limitTimeRewardBean* row = LimitTime(rowId);
        // An offer whose count is already full neither counts nor pays again.
        if (!row || Archive::GetLimitTimeRewardAdCount(rowId) >= row->needAdCount()) return;
        {
          Archive::Group offer;
          Archive::AddLimitTimeRewardAdCount(rowId);
          // Pays only on the video that fills the count: with 3 needed, the first two just add to
          // it and the third brings all the rewards.
          if (Archive::GetLimitTimeRewardAdCount(rowId) >= row->needAdCount())
            UIManagerExtension::ShowRewardsUseBaoXiang(UIManager::Singleton(),
                                                       metaui::RewardRows(row->rewardIds()),
                                                       "shop_limitTimeReward", nullptr);
        }
        if (!alive.expired()) DrawLimitTime(rowId);
      },
      nullptr);
}

}  // namespace game
