#pragma once
// Coins earned while away (message 1, payload: minutes away): 2 a minute for at most a day, plus 500;
// five times as many for a video. Paid once, by either button; the leave time is moved to the
// payment in the same save, so a restart does not offer the same absence again.
#include <any>
#include <memory>

#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_OfflineRewardWindowUis.h"

namespace game {

class OfflineRewardWindow : public BoundWindow<Main_OfflineRewardWindowUis> {
 public:
  static constexpr int kMsgShow = 1;
  static constexpr int kMaxMinutes = 1440;
  static constexpr int kVideoMultiplier = 5;

  OfflineRewardWindow() : BoundWindow("OfflineRewardWindow", WinResConfig::OfflineRewardWindow) {}

  int offlineTime = 0;
  int baseRewad = 0;
  int multRewad = 0;

  static int BaseReward(int minutes);

  void HandleMessage(int msgId, const std::any& para) override;
  void OnShown() override;
  void TakeBase();
  void TakeMultiplied();

 protected:
  void OnBound() override;

 private:
  // Pays `coins` once for this absence; false when it was paid already.
  bool Pay(int coins, const char* method);
  std::shared_ptr<bool> paid_ = std::make_shared<bool>(false);
};

}  // namespace game
