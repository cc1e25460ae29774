// The garage's purchases: service, the big service, improvement, merging, unlocking with diamonds
// or videos. Each checks what it needs again when it runs (a late video, a second tap), pays and
// grants as one group of archive writes, logs, and leaves the redraw to the balance events or does
// it itself when no balance changed.
#include <string>

#include "game/archive/Archive.h"
#include "game/data/GameDataManager.h"
#include "game/data/RewardItem.h"
#include "game/data/TableExtension.h"
#include "game/screens/meta/CarsPage.h"
#include "game/services/AdSceneId.h"
#include "game/services/RewardedVideo.h"
#include "game/services/ScreenEvents.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"

namespace game {

void CarsPage::baoYang() {
  if (!curCarCfg || !Archive::HaveCar(curCarCfg->id())) return;
  const CarBean& car = *curCarCfg;
  const int level = Archive::GetCarLevel(car.id());
  // The last row has no service after it.
  if (level + 1 >= static_cast<int>(car.attribute().size())) return;
  const CarAttributeBean* row = TableExtension::GetCarAttribute(car, level + 1);
  // A big service is not bought with coins (its button is another one).
  if (!row || row->bigBaoYang()) return;
  const int cost = row->upgradeCoinCost();
  if (Archive::GetCoin() < cost) {
    UIManagerExtension::ShowTip(UIManager::Singleton(), 1201);
    return;
  }
  {
    Archive::Group purchase;
    Archive::AddCarLevel(car.id());
    Archive::SubCoin(cost);
  }
  PlayLevelUpEffect();
  ScreenEvents::CostCoins(RewardItem::kCoinItemId, cost, "car_upgrade");
  ScreenEvents::CarGrowUp(car);
}

void CarsPage::bigBaoYangUseAd() {
  if (!curCarCfg) return;
  const int id = curCarCfg->id();
  const int level = Archive::GetCarLevel(id);
  std::weak_ptr<int> alive = life_;
  RewardedVideo::Show(
      AdSceneId::CarBigUpgrade,
      [this, alive, id, level] {
        // Only the service the video was for: the wait may have run out meanwhile.
        if (alive.expired() || !curCarCfg || curCarCfg->id() != id || Archive::GetCarLevel(id) != level)
          return;
        bigBaoYangDirect();
      },
      nullptr);
}

void CarsPage::bigBaoYangDirect() {
  if (!curCarCfg) return;
  const CarBean& car = *curCarCfg;
  if (Archive::GetCarLevel(car.id()) + 1 >= static_cast<int>(car.attribute().size())) return;
  {
    Archive::Group service;
    Archive::AddCarLevel(car.id());
  }
  PlayLevelUpEffect();
  OnUpdateSelect(car, false);
  RefreshRedPoints();
}

void CarsPage::gailiang() {
  if (!curCarCfg || !Archive::HaveCar(curCarCfg->id())) return;
  const CarBean& car = *curCarCfg;
  const int improve = Archive::GetCarGaiLiangLevel(car.id());
  const auto& ids = car.gailiangIds();
  if (improve < 0 || improve >= static_cast<int>(ids.size()) - 1) return;
  const CarRemouldBean* row =
      GameDataManager::Instance().CarRemouldContainer.GetBean(ids[static_cast<size_t>(improve)]);
  if (!row) return;
  const int cost = row->remouldCostNum();
  if (Archive::GetItemCount(car.suiPianId()) < cost) {
    UIManagerExtension::ShowTip(UIManager::Singleton(), 1200);
    return;
  }
  {
    Archive::Group purchase;
    Archive::SubItemCount(car.suiPianId(), cost);
    Archive::AddCarGaiLiangLevel(car.id());
  }
  PlayLevelUpEffect();
  ScreenEvents::CarGrowUp(car);
  ScreenEvents::CostCoins(car.suiPianId(), cost, "car_compound");
  Refresh();
}

void CarsPage::hecheng() {
  if (!curCarCfg) return;
  const CarBean& car = *curCarCfg;
  const int cost = car.unlockSuiPianCount();
  if (Archive::HaveCar(car.id()) || Archive::GetItemCount(car.suiPianId()) < cost) return;
  {
    Archive::Group purchase;
    Archive::SubItemCount(car.suiPianId(), cost);
    Archive::GetCar(car.id());
  }
  ScreenEvents::GetCar(car.id(), "bluePrint");
  ScreenEvents::CostCoins(car.suiPianId(), cost, "car_compound");
  Refresh();
}

void CarsPage::BuyWithDiamonds(int value) {
  if (!curCarCfg || Archive::HaveCar(curCarCfg->id())) return;
  const CarBean& car = *curCarCfg;
  if (Archive::GetDiamond() < value) {
    UIManagerExtension::ShowTip(UIManager::Singleton(), 1203);
    return;
  }
  {
    Archive::Group purchase;
    Archive::GetCar(car.id());
    Archive::SubDiamond(value);
  }
  ScreenEvents::CostCoins(RewardItem::kDiamondItemId, value, "car_purchase");
  ScreenEvents::GetCar(car.id(), "gem");
}

void CarsPage::UnlockByVideo(int watchedWhenDrawn, int needed) {
  if (!curCarCfg || watchedWhenDrawn >= needed) return;
  const int id = curCarCfg->id();
  std::weak_ptr<int> alive = life_;
  RewardedVideo::Show(
      AdSceneId::CarPurchase,
      [this, alive, id, needed] {
        // The video counts even when it ends late; a car owned meanwhile takes no more.
        if (Archive::HaveCar(id)) return;
        bool unlocked = false;
        {
          Archive::Group progress;
          Archive::AddCarUnlockAdCount(id);
          if (Archive::GetCarUnlockAdCount(id) >= needed) {
            Archive::GetCar(id);
            unlocked = true;
          }
        }
        if (unlocked) ScreenEvents::GetCar(id, "ads");
        if (!alive.expired()) Refresh();
      },
      nullptr);
}

}  // namespace game
