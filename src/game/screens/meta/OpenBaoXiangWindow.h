#pragma once
// The chest-opening show of the home chest and the shop boxes (message 1, payload
// UIManagerExtension::BaoXiangPayload: the rewards, already paid, and an optional "again" action).
// The chest shakes open and the rewards spin out of it into their slots one after another; closing
// early only cuts the show short.
#include <any>
#include <functional>
#include <vector>

#include "game/data/RewardItem.h"
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_OpenBaoXiangWindowUis.h"

namespace game {

class OpenBaoXiangWindow : public BoundWindow<Main_OpenBaoXiangWindowUis> {
 public:
  static constexpr int kMsgShow = 1;
  static constexpr float kOpenDelay = 1.75f;  // seconds from the chest's shake to the first reward
  static constexpr float kRewardGap = 0.5f;   // seconds between rewards
  static constexpr float kFlySeconds = 1.0f;  // a reward's flight into its slot
  static constexpr float kStartBelowChest = 40;
  static constexpr const char* kRewardItem = "CommonReward3";

  OpenBaoXiangWindow() : BoundWindow("OpenBaoXiangWindow", WinResConfig::OpenBaoXiangWindow) {}

  void HandleMessage(int msgId, const std::any& para) override;
  // Cancels the show and closes.
  void Finish();

 protected:
  void OnBound() override;

 private:
  void Present(const std::vector<RewardItem>& rewards);
  void FlyReward(const RewardItem& reward, int slot);

  std::function<void()> again_;
};

}  // namespace game
