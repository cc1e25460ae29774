#pragma once
// The selected car's modules (message 1, payload const CarBean*): each with its level text, value and
// next step, a bar, and the one button its state allows: upgrade with coins, upgrade for a video when
// coins are short, improve the car first (to the shop), or nothing at the last level.
#include <any>
#include <memory>

#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_CarComponentWindowUis.h"

namespace game {

struct CarBean;

class CarComponentWindow : public BoundWindow<Main_CarComponentWindowUis> {
 public:
  static constexpr int kMsgShow = 1;

  CarComponentWindow() : BoundWindow("CarComponentWindow", WinResConfig::CarComponentWindow) {}
  ~CarComponentWindow() override;

  const CarBean* curCarCfg = nullptr;

  void HandleMessage(int msgId, const std::any& para) override;
  void OnShown() override;
  void OnHide() override;
  void refresh() { refresh(false); }
  void refresh(bool reInit);

  void UpgradeWithCoins(int weaponId);
  void UpgradeWithVideo(int weaponId);

 protected:
  void OnBound() override;

 private:
  void Subscribe(bool on);
  bool subscribed_ = false;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace game
