#pragma once
// Today's three video rewards: each row of the watch-ad table unlocks after a number of videos
// watched today and is claimed once. Three slots a day, three rows further on each login day,
// cycling through the table. The videos count read when it opens.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_WatchAdRewardWindowUis.h"

namespace game {

class WatchAdRewardWindow : public BoundWindow<Main_WatchAdRewardWindowUis> {
 public:
  static constexpr int kSlots = 3;

  WatchAdRewardWindow() : BoundWindow("WatchAdRewardWindow", WinResConfig::WatchAdRewardWindow) {}

  // Videos watched today when the window was built.
  int watched = 0;

  void Claim(int slot);

 protected:
  void OnBound() override;
};

}  // namespace game
