/*
 * Turns short requests from screens into grants and window messages. Each reward call is reduced
 * to a list of drawn RewardItem values, which Grant books into the archive before a window is
 * opened to show them. The class keeps no state of its own: counts go to the archive, windows and
 * waiting popups belong to the UIManager passed in. Every message carries its payload in a
 * std::any, so the type put in must be exactly the one the window takes out.
 */
#include "game/ui/UIManagerExtension.h"

#include "game/archive/Archive.h"
#include "game/data/GameDataManager.h"
#include "game/data/RewardItem.h"
#include "game/data/TableExtension.h"
#include "game/services/ScreenEvents.h"
#include "game/ui/PopupWindowInfo.h"
#include "game/ui/UIManager.h"

namespace game {

void UIManagerExtension::ShowTip(UIManager& uimgr, int textId) {
  // The text is looked up now, in the current language, so the message carries a finished string
  // and not the id.
  uimgr.OpenWindowWithMsg("TipsWindow", UILayer::Notice, kTipsMsgShow,
                          std::any(TableExtension::GetLanguageText(uimgr, textId)));
}

void UIManagerExtension::ShowRewards(UIManager& uimgr, const std::vector<RewardItemBean>& datas,
                                     engine::ui::UIObject* startUIObj, std::string_view reason) {
  // Counts are drawn once, here, so the amounts granted and the amounts shown come from the same
  // list.
  ShowRewards(uimgr, TableExtension::DrawRewardItems(GameDataManager::Instance(), datas), startUIObj, reason);
}

void UIManagerExtension::ShowRewards(UIManager& uimgr, const RewardItemBean& data,
                                     engine::ui::UIObject* startUIObj) {
  const RewardItem item{data.itemId(), TableExtension::DrawRewardCount(data)};
  ShowRewards(uimgr, std::vector<RewardItem>{item}, startUIObj, {});
}

void UIManagerExtension::ShowRewards(UIManager& uimgr, const RewardItem& data,
                                     engine::ui::UIObject* startUIObj) {
  ShowRewards(uimgr, std::vector<RewardItem>{data}, startUIObj, {});
}

void UIManagerExtension::Grant(const std::vector<RewardItem>& datas, std::string_view reason,
                               bool* onlyCurrencies) {
  bool currencies = true;
  Archive::Group grant;  // every item of the reward, or none of them
  const auto& items = GameDataManager::Instance().itemContainer;
  for (const RewardItem& reward : datas) {
    // An unknown item is skipped before the currency test, so it is neither granted nor logged and
    // has no say in which window opens.
    if (!items.GetBean(reward.itemId)) continue;
    Archive::AddItemCount(reward.itemId, reward.count);
    if (reward.itemId != RewardItem::kDiamondItemId && reward.itemId != RewardItem::kCoinItemId)
      currencies = false;
    if (!reason.empty()) ScreenEvents::GetCoins(reward.itemId, reward.count, reason);
  }
  // Stays true for an empty list. Coins plus diamonds give true; one other known item among them
  // gives false. The chest path passes null because its window does not depend on this.
  if (onlyCurrencies) *onlyCurrencies = currencies;
}

void UIManagerExtension::ShowRewards(UIManager& uimgr, const std::vector<RewardItem>& datas,
                                     engine::ui::UIObject* startUIObj, std::string_view reason) {
  bool onlyCurrencies = true;
  Grant(datas, reason, &onlyCurrencies);
  if (onlyCurrencies) {
    // The start object travels as a UIRef, not as a raw pointer.
    uimgr.OpenWindowWithMsg(
        "ItemFlyWindow", UILayer::Notice, kItemFlyMsgFly,
        std::any(ItemFlyPayload(engine::ui::UIRef<engine::ui::UIObject>(startUIObj), datas)));
  } else {
    uimgr.OpenWindowWithMsg("RewardWindow", UILayer::HUD3, kRewardMsgShow, std::any(datas));
  }
}

void UIManagerExtension::ShowRewardsUseBaoXiang(UIManager& uimgr, const std::vector<RewardItemBean>& datas,
                                                std::string_view reason, std::function<void()> againCall) {
  ShowRewardsUseBaoXiang(uimgr, TableExtension::DrawRewardItems(GameDataManager::Instance(), datas), reason,
                         std::move(againCall));
}

void UIManagerExtension::ShowRewardsUseBaoXiang(UIManager& uimgr, const std::vector<RewardItem>& datas,
                                                std::string_view reason, std::function<void()> againCall) {
  Grant(datas, reason, nullptr);
  uimgr.OpenWindowWithMsg("OpenBaoXiangWindow", UILayer::HUD3, kBaoXiangMsgShow,
                          std::any(BaoXiangPayload(datas, std::move(againCall))));
}

std::string UIManagerExtension::GetItemUrl(UIManager& uimgr, std::string_view res) {
  return uimgr.GetItemUrl("Main", res);
}

void UIManagerExtension::RegisterPopup(UIManager& uimgr, std::string winName, int priority, int msgId,
                                       std::any para) {
  PopupWindowInfo info;
  info.winName = std::move(winName);
  info.para = std::move(para);
  info.msgId = msgId;
  info.priority = priority;
  // GetWindow also finds a hidden home screen, so a request reaches it even while it is not
  // showing.
  if (uimgr.GetWindow("MainWindow")) {
    uimgr.SendWindowMessage("MainWindow", kMainWindowMsgPopup, std::any(std::move(info)));
    // Must leave here, since info has been moved into the message.
    return;
  }
  uimgr.homePopups.Add(std::move(info), [&uimgr](std::string_view name) { return uimgr.IsWindowOpen(name); });
}

}  // namespace game
