#pragma once
// Coins earned while away (message 1, payload: minutes away): so many an hour for at most so many
// minutes, plus a base; a multiple for a video. The rates are tuning row 25 ([coins an hour, base
// coins, most minutes paid, video multiplier]); without the row, 120 an hour for at most a day, plus
// 500, five times as many for a video. Paid once, by either button; the leave time is moved to the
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
  static constexpr int kRatesRow = 25;

  struct Rates {
    int coinsPerHour = 120;
    int baseCoins = 500;
    int maxMinutes = 1440;
    int videoMultiplier = 5;
  };
  // The tuning row's rates; a missing or short row gives the defaults above, with a log line.
  static Rates CurrentRates();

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
