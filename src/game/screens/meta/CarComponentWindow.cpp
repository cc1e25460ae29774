/*
 * Lists a car's modules and raises their levels for coins or for a watched video. A message sets
 * the car and builds the rows through refresh(true); while the window is shown, coin changes call
 * refresh() to redraw the existing rows. Each redraw rereads the archive and rewires the row
 * buttons, and the two upgrade methods check the level again before changing it. The video
 * callback may outlive the window, which is what life_ is for.
 */
#include "game/screens/meta/CarComponentWindow.h"

#include <cmath>
#include <string>

#include "game/archive/Archive.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/data/GameDataManager.h"
#include "game/data/RewardItem.h"
#include "game/screens/meta/MetaUi.h"
#include "game/services/AdSceneId.h"
#include "game/services/RewardedVideo.h"
#include "game/services/ScreenEvents.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIProgressBar.h"
#include "ui/Main_CarComUpgradeItemUis.h"

namespace game {

namespace {

// Levels count from 0 and index the module's level ids. An out-of-range level is clamped: with 5
// ids, -1 gives the first row and 9 the fifth. A module without levels gives null.
const WeaponLevelBean* LevelRow(const WeaponBean& weapon, int level) {
  const auto& ids = weapon.levelIds();
  if (ids.empty()) return nullptr;
  const size_t index = static_cast<size_t>(std::clamp(level, 0, static_cast<int>(ids.size()) - 1));
  return GameDataManager::Instance().WeaponLevelContainer.GetBean(ids[index]);
}

}  // namespace

CarComponentWindow::~CarComponentWindow() { Subscribe(false); }

void CarComponentWindow::OnBound() {
  closeOnBackKey = true;
  closeOnMaskTap = true;
}

void CarComponentWindow::Subscribe(bool on) {
  // Repeated calls change nothing: OnHide and the destructor can both unsubscribe, and the
  // listener is still added and removed in pairs.
  if (on == subscribed_) return;
  subscribed_ = on;
  using Refresh = void (CarComponentWindow::*)();
  // refresh is overloaded; the typed pointer picks the version without arguments, and removal
  // names the same method as registration.
  const Refresh method = &CarComponentWindow::refresh;
  if (on) {
    EventDispatcher::Singleton().AddListener(EventID::CoinChange, this, method);
  } else {
    EventDispatcher::Singleton().RemoveListener(EventID::CoinChange, this, method);
  }
}

void CarComponentWindow::OnShown() {
  Subscribe(true);
  ScreenEvents::ButtonClick("module");
}

void CarComponentWindow::OnHide() { Subscribe(false); }

void CarComponentWindow::HandleMessage(int msgId, const std::any& para) {
  if (msgId != kMsgShow) return;
  const auto* car = std::any_cast<const CarBean*>(&para);
  if (!car || !*car) return;
  curCarCfg = *car;
  refresh(true);
}

void CarComponentWindow::refresh(bool reInit) {
  engine::ui::UIList* list = uis.itemList;
  if (!curCarCfg || !list) return;
  const CarBean& car = *curCarCfg;
  if (reInit) {
    list->RemoveChildrenToPool();
    for (int weaponId : car.weaponIds()) {
      if (weaponId == 0) continue;
      engine::ui::UIObject* item = list->AddItemFromPool();
      if (!item) break;
      // The row carries its module id as text; redraws read it back from here instead of counting
      // positions, which skipped ids would shift.
      item->SetData(std::to_string(weaponId));
      item->SetName(std::to_string(weaponId));
      metaui::ApplyItemLanguage<Main_CarComUpgradeItemUis>(item);
    }
  }
  const int coins = Archive::GetCoin();
  const GameDataManager& data = GameDataManager::Instance();
  for (int i = 0; i < list->numChildren(); ++i) {
    auto* component = dynamic_cast<engine::ui::UIComponent*>(list->GetChildAt(i));
    if (!component) continue;
    Main_CarComUpgradeItemUis item(component);
    const int weaponId = std::atoi(component->data().c_str());
    const WeaponBean* weapon = data.WeaponContainer.GetBean(weaponId);
    if (!weapon) continue;
    metaui::SetChildIcon(item.item, "bgLoader", weapon->qualityIcon());
    metaui::SetChildIcon(item.item, "icon", weapon->icon());
    const int level = Archive::GetPlayerWeaponLevel(car.id(), weaponId);
    const WeaponLevelBean* row = LevelRow(*weapon, level);
    const WeaponLevelBean* last = LevelRow(*weapon, static_cast<int>(weapon->levelIds().size()) - 1);
    if (!row) continue;
    metaui::SetChildVisible(item.item, "levelImage", true);
    const int count = static_cast<int>(weapon->levelIds().size());
    // The last index is count - 1, so with 5 ids levels 0 to 3 can still be upgraded and 4 takes
    // the maxLevel branch.
    if (level < count - 1) {
      const char* state = "upgrade";
      if (coins < row->upgradeCoin()) {
        state = "moreCoin";
        metaui::SetChildVisible(item.item, "levelImage", false);
        ScreenEvents::AdButtonShow(AdSceneId::CarModuleUpgrade);
      }
      // Checked after the coins so that a missing car improvement wins over moreCoin. A required
      // level of 0 means no requirement.
      if (row->needGaiLiangLevel() != 0 && Archive::GetCarGaiLiangLevel(car.id()) < row->needGaiLiangLevel())
        state = "needGaiLiang";
      if (item.stateCtr) item.stateCtr->SetSelectedPage(state, false);
      const WeaponLevelBean* next = LevelRow(*weapon, level + 1);
      const float step = next ? next->effectValue() - row->effectValue() : 0.0f;
      // Value and step are scaled and rounded up separately: effects 10 and 12.5 with scale 2 show
      // 20 and 5, with scale 1 they show 10 and 3.
      metaui::SetText(item.valueTxt,
                      metaui::Format(626, static_cast<int>(std::ceil(row->effectValue() * row->showScale())),
                                     static_cast<int>(std::ceil(step * row->showScale()))));
      metaui::SetText(item.needCoinTxt, std::to_string(row->upgradeCoin()));
    } else {
      metaui::SetChildVisible(item.item, "levelImage", false);
      if (item.stateCtr) item.stateCtr->SetSelectedPage("maxLevel", false);
      metaui::SetText(item.valueTxt, TableExtension::ArgumentText(row->effectValue()));
    }
    if (engine::ui::UIProgressBar* bar = item.attributeProgress) {
      bar->SetMax(last ? last->effectValue() : row->effectValue());
      bar->TweenValue(row->effectValue(), 0.3f);
    }
    metaui::SetText(item.infoTxt, metaui::Format(weapon->description(), level + 1));
    metaui::SetClick(item.upgradeBtn, [this, weaponId] { UpgradeWithCoins(weaponId); });
    metaui::SetClick(item.adUpgradeBtn, [this, weaponId] { UpgradeWithVideo(weaponId); });
    metaui::SetClick(item.gailiangBtn, [this] {
      CloseSelf();
      UIManager::Singleton().SendWindowMessage("MainWindow", 1, {});
    });
  }
}

void CarComponentWindow::UpgradeWithCoins(int weaponId) {
  if (!curCarCfg) return;
  const CarBean& car = *curCarCfg;
  const WeaponBean* weapon = GameDataManager::Instance().WeaponContainer.GetBean(weaponId);
  if (!weapon) return;
  const int level = Archive::GetPlayerWeaponLevel(car.id(), weaponId);
  if (level >= static_cast<int>(weapon->levelIds().size()) - 1) return;
  const WeaponLevelBean* row = LevelRow(*weapon, level);
  if (!row) return;
  // The price belongs to the row of the level being left, so it is read before the upgrade.
  const int cost = row->upgradeCoin();
  if (Archive::GetCoin() < cost) {
    UIManagerExtension::ShowTip(UIManager::Singleton(), 1202);
    return;
  }
  {
    // Level and coins change inside one group, which the braces end before the spending is
    // reported. The level goes first, so a redraw set off by the coin change reads the new one.
    Archive::Group purchase;
    Archive::SetPlayerWeaponUpgrade(car.id(), weaponId);
    Archive::SubCoin(cost);
  }
  ScreenEvents::CostCoins(RewardItem::kCoinItemId, cost, "car_weapon_upgrade");
  ScreenEvents::CarGrowUp(car);
}

void CarComponentWindow::UpgradeWithVideo(int weaponId) {
  if (!curCarCfg) return;
  const CarBean* car = curCarCfg;
  // The callback can run after the window is gone. It therefore holds the car itself, upgrades
  // without touching this, and redraws only if life_ still exists.
  std::weak_ptr<int> alive = life_;
  RewardedVideo::Show(
      AdSceneId::CarModuleUpgrade,
      [this, alive, car, weaponId] {
        const WeaponBean* weapon = GameDataManager::Instance().WeaponContainer.GetBean(weaponId);
        if (!weapon) return;
        if (Archive::GetPlayerWeaponLevel(car->id(), weaponId) >=
            static_cast<int>(weapon->levelIds().size()) - 1)
          return;
        {
          Archive::Group upgrade;
          Archive::SetPlayerWeaponUpgrade(car->id(), weaponId);
        }
        // No coins are spent on this path, so it asks for the redraw itself instead of waiting for
        // a coin change.
        if (!alive.expired()) refresh(false);
      },
      nullptr);
}

}  // namespace game
