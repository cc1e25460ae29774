#pragma once
// Shortcuts on top of the window manager that screens use again and again: a tip, granting and
// showing rewards (flying currency icons, the reward list window or the chest window), item URLs of
// the main package, and windows that open by themselves on the home screen.
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/RewardItem.h"
#include "game/data/RewardTables.h"
#include "platform/ui/UIRef.h"

namespace engine::ui {
class UIObject;
}

namespace game {

class UIManager;

class UIManagerExtension {
 public:
  // Messages and payloads of the windows the shortcuts open.
  static constexpr int kTipsMsgShow = 1;         // TipsWindow: std::string text
  static constexpr int kItemFlyMsgFly = 1;       // ItemFlyWindow: ItemFlyPayload
  static constexpr int kRewardMsgShow = 3;       // RewardWindow: std::vector<RewardItem>
  static constexpr int kBaoXiangMsgShow = 1;     // OpenBaoXiangWindow: BaoXiangPayload
  static constexpr int kMainWindowMsgPopup = 3;  // MainWindow: PopupWindowInfo
  using ItemFlyPayload = std::pair<engine::ui::UIRef<engine::ui::UIObject>, std::vector<RewardItem>>;
  using BaoXiangPayload = std::pair<std::vector<RewardItem>, std::function<void()>>;

  static void ShowTip(UIManager& uimgr, int textId);

  // Draws the counts (rows whose item is missing are dropped), then grants and shows.
  static void ShowRewards(UIManager& uimgr, const std::vector<RewardItemBean>& datas,
                          engine::ui::UIObject* startUIObj, std::string_view reason);
  // One row, drawn without checking the item table, granted without a reason.
  static void ShowRewards(UIManager& uimgr, const RewardItemBean& data, engine::ui::UIObject* startUIObj);
  static void ShowRewards(UIManager& uimgr, const RewardItem& data, engine::ui::UIObject* startUIObj);
  // Grants every reward whose item exists (logging "gt_get_coins" when there is a reason); then
  // only currencies fly from `startUIObj` to the balances, anything else opens the reward list.
  static void ShowRewards(UIManager& uimgr, const std::vector<RewardItem>& datas,
                          engine::ui::UIObject* startUIObj, std::string_view reason);

  static void ShowRewardsUseBaoXiang(UIManager& uimgr, const std::vector<RewardItemBean>& datas,
                                     std::string_view reason, std::function<void()> againCall);
  // Grants as ShowRewards and shows the rewards in the chest window, which may offer `againCall`.
  static void ShowRewardsUseBaoXiang(UIManager& uimgr, const std::vector<RewardItem>& datas,
                                     std::string_view reason, std::function<void()> againCall);

  static std::string GetItemUrl(UIManager& uimgr, std::string_view res);

  // Hands the request to the live home screen. The home screen is opened by the battle scene's
  // first level load; requests that come earlier wait in the window manager's popup queue, which
  // the home screen drains.
  static void RegisterPopup(UIManager& uimgr, std::string winName, int priority, int msgId, std::any para);

 private:
  static void Grant(const std::vector<RewardItem>& datas, std::string_view reason, bool* onlyCurrencies);
};

}  // namespace game
