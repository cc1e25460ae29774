#pragma once
// Draws the local network's ads as the AdVideoWindow overlay: opens it when an ad starts, keeps its
// seconds up to date and closes it when the ad ends. An ad that cannot get its window (no window
// manager yet, no package) fails to show.
#include "platform/sdk/AdNetwork.h"

namespace game {

class AdVideoPresenter : public engine::AdPresenter {
 public:
  static AdVideoPresenter& Instance();

  bool Present(engine::AdFormat format, double seconds) override;
  void Progress(double secondsLeft) override;
  void Dismiss() override;
};

}  // namespace game
