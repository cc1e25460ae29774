/*
 * Runs the garage: a list of cars, the details of the one chosen, and the ways to upgrade, improve
 * or unlock it. OnInit fills the list and wires the fixed buttons; OnShow finds the scene nodes,
 * subscribes to coin and diamond changes and clicks the selected car. Drawing goes through
 * OnUpdateSelect, which rereads the archive, while Refresh repeats it for curCarCfg without
 * placing the model again. Red points are refreshed apart from it. The countdown on bigBaoyangBtn
 * is stopped on each selection and on hiding.
 */
#include "game/screens/meta/CarsPage.h"

#include <algorithm>
#include <string>

#include "game/archive/Archive.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/core/LogicSceneManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableExtension.h"
#include "game/res/ResHelper.h"
#include "game/screens/meta/MetaUi.h"
#include "game/screens/meta/RedPointDataFilter.h"
#include "game/screens/meta/ShowCarStage.h"
#include "game/services/AdSceneId.h"
#include "game/services/ScreenEvents.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIController.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIProgressBar.h"

namespace game {

namespace {

const CarBean* CarRow(int id) { return GameDataManager::Instance().CarContainer.GetBean(id); }

const itemBean* Item(int id) { return GameDataManager::Instance().itemContainer.GetBean(id); }

// The next level row: the row at index (archive level + 1), while there is one.
const CarAttributeBean* NextLevelRow(const CarBean& car) {
  const int next = Archive::GetCarLevel(car.id()) + 1;
  const auto& ids = car.attribute();
  // With 10 ids, archive level 8 gives the last row and 9 gives null, which the page shows as max.
  if (next < 0 || next >= static_cast<int>(ids.size())) return nullptr;
  return GameDataManager::Instance().CarAttributeContainer.GetBean(ids[static_cast<size_t>(next)]);
}

void ShowShardIcon(engine::ui::UIObject* icon, const itemBean* shard) {
  if (!shard) return;
  metaui::SetChildIcon(icon, "iconLoader", shard->icon());
  metaui::SetChildIcon(icon, "bgLoader", shard->bgIcon());
}

}  // namespace

CarsPage::CarsPage(const Main_CarsPageUis& bindings) : uis(bindings) {}

// The page's UI objects may be gone already (their timers went with them); only the events are left.
CarsPage::~CarsPage() { Subscribe(false); }

void CarsPage::Subscribe(bool on) {
  // Repeated calls change nothing, so showing twice adds no second listener and the destructor may
  // follow OnHide.
  if (on == subscribed_) return;
  subscribed_ = on;
  EventDispatcher& events = EventDispatcher::Singleton();
  if (on) {
    events.AddListener(EventID::CoinChange, this, &CarsPage::Refresh);
    events.AddListener(EventID::DiamondChange, this, &CarsPage::Refresh);
  } else {
    events.RemoveListener(EventID::CoinChange, this, &CarsPage::Refresh);
    events.RemoveListener(EventID::DiamondChange, this, &CarsPage::Refresh);
  }
}

void CarsPage::OnInit() {
  if (engine::ui::UIList* list = uis.carList) {
    list->RemoveChildrenToPool();
    // The tuning array decides the order of the cars; an id without a table row gets no item.
    for (int id : metaui::TuningArray(RedPointDataFilter::kGarageOrderRow)) {
      const CarBean* car = CarRow(id);
      if (!car) continue;
      engine::ui::UIObject* item = list->AddItemFromPool();
      if (!item) break;
      metaui::SetPage(item, "quality", car->quality());
      metaui::SetChildIcon(item, "carIconLoader", car->icon());
      // Selection, ownership marks and red points read the car id back from this text.
      item->SetData(std::to_string(id));
      // A tap is the case that places the model. OnUpdateSelect does not touch the red points, so
      // they follow separately.
      metaui::SetClick(item, [this, car] {
        OnUpdateSelect(*car, true);
        RefreshRedPoints();
      });
    }
  }
  UIManager& ui = UIManager::Singleton();
  metaui::SetClick(uis.attributeBtn, [this, &ui] {
    // curCarCfg is read at the click, so the window gets the car on display then. The payload must
    // be exactly a const CarBean*, the type the window casts to.
    if (curCarCfg) ui.OpenWindowWithMsg("CarAttributeWindow", UILayer::HUD1, 1, std::any(curCarCfg));
  });
  metaui::SetClick(uis.baoyangBtn, [this] { baoYang(); });
  metaui::SetClick(uis.bigBaoyangBtn, [this] { bigBaoYangUseAd(); });
  metaui::SetClick(uis.cangkuBtn, [&ui] { ui.OpenWindow("PackWindow", UILayer::HUD1, true); });
  uis.SetLanguage(ui.curLanguage);
}

void CarsPage::OnShow() {
  LogicSceneBase* scene = LogicSceneManager::Singleton().GetCurScene();
  engine::Transform* root = scene ? scene->GetSceneRoot() : nullptr;
  sceneRoot = root;
  sceneCarRoot = root ? root->Find("CarRoot") : nullptr;
  LevelUpEftRoot = root ? root->Find("LevelUpEftRoot") : nullptr;
  Subscribe(true);

  engine::ui::UIList* list = uis.carList;
  if (!list || list->numChildren() == 0) return;
  const int selected = Archive::GetCurSelectCarId();
  // Stays 0, the first car, when the selected id is not in the list.
  int index = 0;
  for (int i = 0; i < list->numChildren(); ++i)
    if (list->GetChildAt(i)->data() == std::to_string(selected)) index = i;
  list->SetSelectedIndex(index);
  // OnShow draws nothing itself; the item's click handler does the first draw, with model and red
  // points.
  list->FireClickItem(index);
}

void CarsPage::OnHide() {
  Subscribe(false);
  // Ends the countdown, which would otherwise go on and could reach bigBaoYangDirect with the page
  // hidden.
  if (uis.bigBaoyangBtn) engine::Tweens::Kill(uis.bigBaoyangBtn->tweenOwner());
  // A car that is only looked at never becomes the selected one.
  if (curCarCfg && Archive::HaveCar(curCarCfg->id())) Archive::SetCurSelectCarId(curCarCfg->id());
}

void CarsPage::Refresh() {
  // Balances changed but the car did not, so the model is left in place.
  if (curCarCfg) OnUpdateSelect(*curCarCfg, false);
  RefreshRedPoints();
}

void CarsPage::ReloadModel(const CarBean& cfg) {
  ShowCarStage::Place(cfg, sceneRoot.Get(), sceneCarRoot.Get());
}

void CarsPage::DrawWeapons(const CarBean& cfg) {
  engine::ui::UIList* list = uis.weaponList;
  if (!list) return;
  const int coins = Archive::GetCoin();
  list->RemoveChildrenToPool();
  const GameDataManager& data = GameDataManager::Instance();
  for (int weaponId : cfg.weaponIds()) {
    const WeaponBean* weapon = data.WeaponContainer.GetBean(weaponId);
    if (!weapon) {
      engine::Log::Error("不能发现武器配置:" + std::to_string(weaponId));
      continue;
    }
    engine::ui::UIObject* item = list->AddItemFromPool();
    if (!item) break;
    item->SetData(std::to_string(weaponId));
    metaui::SetChildIcon(item, "bgLoader", weapon->qualityIcon());
    metaui::SetChildIcon(item, "icon", weapon->icon());
    const int level = Archive::GetPlayerWeaponLevel(cfg.id(), weaponId);
    const auto& levels = weapon->levelIds();
    metaui::SetChildVisible(item, "levelImage", true);
    // Levels count from 0: with 4 ids, level 2 reads lv.3 and level 3 is the last, which shows
    // text 620 and no levelImage.
    if (level >= static_cast<int>(levels.size()) - 1 || levels.size() == 1) {
      metaui::SetChildVisible(item, "levelImage", false);
      metaui::SetChildText(item, "title", metaui::Text(620));
    } else {
      metaui::SetChildText(item, "title", "lv." + std::to_string(level + 1));
      const int index = std::max(level, 0);
      const WeaponLevelBean* row = data.WeaponLevelContainer.GetBean(levels[static_cast<size_t>(index)]);
      // levelImage marks an affordable upgrade: with a price of 500 it is hidden at 499 coins and
      // stays at 500.
      if (!row || coins < row->upgradeCoin()) metaui::SetChildVisible(item, "levelImage", false);
    }
    // The click handler keeps this address, so cfg must be a table row that outlives the slot, not
    // a local copy.
    const CarBean* car = &cfg;
    metaui::SetClick(item, [car] {
      UIManager::Singleton().OpenWindowWithMsg("CarComponentWindow", UILayer::HUD1, 1, std::any(car));
    });
  }
}

void CarsPage::OnUpdateSelect(const CarBean& cfg, bool reloadModel) {
  // The countdown belongs to the car shown before. Stopping it first leaves at most one running,
  // as a new one is started at the end if needed.
  if (uis.bigBaoyangBtn) engine::Tweens::Kill(uis.bigBaoyangBtn->tweenOwner());
  curCarCfg = &cfg;
  const bool owned = Archive::HaveCar(cfg.id());
  if (uis.haveCtr) uis.haveCtr->SetSelectedPage(owned ? "true" : "false", false);
  if (reloadModel) ReloadModel(cfg);
  DrawWeapons(cfg);

  metaui::SetText(uis.carNameTxt, metaui::Text(cfg.name()));
  const int displayed = Archive::GetCarLevel(cfg.id()) + 1;
  metaui::SetText(uis.carLevelTxt, metaui::Format(601, displayed));

  const CarAttributeBean* next = NextLevelRow(cfg);
  if (next) {
    if (uis.baoyangStateCtr)
      uis.baoyangStateCtr->SetSelectedPage(next->bigBaoYang() ? "big" : "normal", false);
    metaui::SetChildText(uis.baoyangBtn, "coinCount", std::to_string(next->upgradeCoinCost()));
  } else if (uis.baoyangStateCtr) {
    uis.baoyangStateCtr->SetSelectedPage("max", false);
  }

  const int shards = Archive::GetItemCount(cfg.suiPianId());
  const int improve = Archive::GetCarGaiLiangLevel(cfg.id());
  const itemBean* shard = Item(cfg.suiPianId());
  engine::ui::UIButton* improveBtn = uis.gailiangBtn;
  // Cleared first because the full state sets no handler; the one from an earlier draw would
  // otherwise remain.
  metaui::ClearClick(improveBtn);
  const auto& remoulds = cfg.gailiangIds();
  // The cost sits in the row of the current improvement level, unlike the car level, whose cost is
  // in the next row. With 4 ids, levels 0 to 2 look up a row and 3 counts as full.
  const CarRemouldBean* remould =
      improve >= 0 && improve < static_cast<int>(remoulds.size()) - 1
          ? GameDataManager::Instance().CarRemouldContainer.GetBean(remoulds[static_cast<size_t>(improve)])
          : nullptr;
  if (remould) {
    metaui::SetPage(improveBtn, "state", "normal");
    metaui::SetChildText(improveBtn, "title1", metaui::Format(608, remould->needLevel()));
    metaui::SetChildText(improveBtn, "title2",
                         std::to_string(shards) + "/" + std::to_string(remould->remouldCostNum()));
    ShowShardIcon(metaui::Child(improveBtn, "suipianItem"), shard);
    metaui::SetClick(improveBtn, [this] { gailiang(); });
  } else {
    metaui::SetChildText(improveBtn, "title3", metaui::Text(609));
    metaui::SetPage(improveBtn, "state", "full");
  }

  metaui::SetPage(uis.attributeBtn, "quality", cfg.quality());
  metaui::SetChildText(uis.attributeBtn, "value", metaui::Format(627, GetCurZhanLi(cfg), GetMaxZhanLi(cfg)));

  if (!owned) {
    // The button reacts only with enough shards: 30 of 50 leaves it without a handler, 50 of 50
    // wires hecheng.
    metaui::ClearClick(uis.hechengBtn);
    const bool full = shards >= cfg.unlockSuiPianCount();
    if (uis.suiPianStateCtr) uis.suiPianStateCtr->SetSelectedPage(full ? "full" : "notfull", false);
    if (full) metaui::SetClick(uis.hechengBtn, [this] { hecheng(); });
    if (engine::ui::UIProgressBar* bar = uis.suipianProgress) {
      bar->SetMax(static_cast<float>(cfg.unlockSuiPianCount()));
      bar->TweenValue(static_cast<float>(shards), 0.1f);
      ShowShardIcon(bar->GetChild("iconItem"), shard);
    }
    // Each way wires at most one of its three buttons, so all six are cleared to drop handlers of
    // the car or unlock kind drawn before.
    for (engine::ui::UIButton* b : {uis.way1DiamondBtn, uis.way1AdBtn, uis.OpenBox1Btn, uis.way2DiamondBtn,
                                    uis.way2AdBtn, uis.OpenBox2Btn})
      metaui::ClearClick(b);
    DrawUnlockWay(cfg, 1);
    DrawUnlockWay(cfg, 2);
  }

  // The whole list is gone through, as the earlier selection has to lose its mark and ownership
  // may have changed.
  if (engine::ui::UIList* list = uis.carList) {
    for (int i = 0; i < list->numChildren(); ++i) {
      engine::ui::UIObject* item = list->GetChildAt(i);
      const int id = std::atoi(item->data().c_str());
      metaui::SetPage(item, "have", Archive::HaveCar(id) ? "true" : "false");
      metaui::SetPage(item, "select", id == cfg.id() ? "true" : "false");
    }
  }

  // Kept last: when the wait is already over this runs bigBaoYangDirect at once, and the draw
  // above should be finished by then. Cars not owned get no countdown.
  if (owned && next && next->bigBaoYang()) StartBigBaoYang(cfg, next->bigBaoYangAutoTime());
}

void CarsPage::DrawUnlockWay(const CarBean& cfg, int way) {
  // A way other than 1 is read as the second. What value means depends on the kind: videos to
  // watch or a price in diamonds.
  const CarUnlockWay kind = way == 1 ? cfg.unlockWay1() : cfg.unlockWay2();
  const int value = way == 1 ? cfg.way1Value() : cfg.way2Value();
  engine::ui::UIController* ctrl = way == 1 ? uis.unlockWay1Ctr : uis.unlockWay2Ctr;
  engine::ui::UIButton* adBtn = way == 1 ? uis.way1AdBtn : uis.way2AdBtn;
  engine::ui::UIButton* boxBtn = way == 1 ? uis.OpenBox1Btn : uis.OpenBox2Btn;
  engine::ui::UIButton* diamondBtn = way == 1 ? uis.way1DiamondBtn : uis.way2DiamondBtn;
  auto page = [ctrl](const char* name) {
    if (ctrl) ctrl->SetSelectedPage(name, false);
  };
  switch (kind) {
    case CarUnlockWay::None:
      page("None");
      break;
    case CarUnlockWay::WatchAd: {
      page("AD");
      const int watched = Archive::GetCarUnlockAdCount(cfg.id());
      if (adBtn) adBtn->SetTitle(std::to_string(watched) + "/" + std::to_string(value));
      ScreenEvents::AdButtonShow(AdSceneId::CarPurchase);
      // The handler holds the count as drawn; a newer count reaches it through the next draw.
      metaui::SetClick(adBtn, [this, watched, value] { UnlockByVideo(watched, value); });
      break;
    }
    case CarUnlockWay::OpenChest:
      page("OpenBox");
      metaui::SetClick(boxBtn, [] { UIManager::Singleton().SendWindowMessage("MainWindow", 1, {}); });
      break;
    case CarUnlockWay::Diamond:
      page("Diamond");
      if (diamondBtn) diamondBtn->SetTitle(std::to_string(value));
      metaui::SetClick(diamondBtn, [this, value] { BuyWithDiamonds(value); });
      break;
  }
}

void CarsPage::StartBigBaoYang(const CarBean& cfg, int nextLevelMinutes) {
  ScreenEvents::AdButtonShow(AdSceneId::CarBigUpgrade);
  const int id = cfg.id();
  const int displayed = Archive::GetCarLevel(id) + 1;
  // The table gives minutes, the countdown runs in seconds: 5 becomes 300.
  const int total = nextLevelMinutes * 60;
  if (Archive::GetCarBigBaoYangLastTime(id, displayed, total) < 1) {
    bigBaoYangDirect();
    return;
  }
  engine::ui::UIButton* button = uis.bigBaoyangBtn;
  if (!button) return;
  // Captures by value because the timer calls it after this method has returned. The result tells
  // the timer whether to go on; false ends it once the time is up.
  auto tick = [this, id, displayed, total] {
    const int left = Archive::GetCarBigBaoYangLastTime(id, displayed, total);
    if (left <= 0) {
      bigBaoYangDirect();
      return false;
    }
    metaui::SetChildText(uis.bigBaoyangBtn, "timeTxt", metaui::Clock(left));
    return true;
  };
  // Sets the label at once rather than leaving the first text to the timer.
  tick();
  engine::Tweens::RepeatWhile(button->tweenOwner(), 1.0f, tick);
}

void CarsPage::PlayLevelUpEffect() {
  if (engine::Transform* root = LevelUpEftRoot.Get())
    ResHelper::PlayEffect(kLevelUpEffect, root, kLevelUpEffectSeconds);
}

void CarsPage::RefreshRedPoints() {
  if (curCarCfg) {
    const int id = curCarCfg->id();
    metaui::SetVisible(uis.baoyangRedPot, RedPointDataFilter::IsCarCanBaoYang(id));
    metaui::SetVisible(uis.hechengRedPot, RedPointDataFilter::IsCarCanMerge(id));
    metaui::SetVisible(uis.gailiangRedPot, RedPointDataFilter::IsCarCanGaiLiang(id));
  }
  if (engine::ui::UIList* list = uis.carList)
    for (int i = 0; i < list->numChildren(); ++i) {
      engine::ui::UIObject* item = list->GetChildAt(i);
      metaui::SetChildVisible(item, "redDot",
                              RedPointDataFilter::HaveCarRedPoint(std::atoi(item->data().c_str())));
    }
  // Sent even when no car is chosen. Refresh must not listen to this event, since it ends here and
  // would set itself off again.
  EventDispatcher::Singleton().DispatchEvent(EventID::RedDotDataChange);
}

// Adds the weighted figures of the car's level row to the weighted effects of its modules. A
// missing row on either side adds nothing, and improvement levels are not read here.
int CarsPage::GetCurZhanLi(const CarBean& car) {
  const CarAttributeBean* row = TableExtension::GetCarAttribute(car, Archive::GetCarLevel(car.id()));
  float base = 0;
  if (row)
    base = row->maxRPM() * zlSpeedMult + row->maxMotorTorque() * zlMotorMult +
           static_cast<float>(row->HP()) * zlDefenseMult +
           static_cast<float>(row->KnockDamage()) * zlMeleeMult +
           static_cast<float>(row->romoteDamage()) * zlLongRangMult;
  double total = base;
  const GameDataManager& data = GameDataManager::Instance();
  for (int weaponId : car.weaponIds()) {
    const WeaponBean* weapon = data.WeaponContainer.GetBean(weaponId);
    if (!weapon) continue;
    const WeaponLevelBean* level =
        TableExtension::GetWeaponLevelBean(weaponId, Archive::GetPlayerWeaponLevel(car.id(), weaponId));
    if (!level) continue;
    // A type not listed below keeps factor 0 and adds nothing. Effect 10 adds 200 as Ranged, 50 as
    // Melee, 10 as Defence and 1 as AddSpeed.
    double factor = 0;
    switch (weapon->type()) {
      case WeaponType::Defence:
        factor = 1.0;
        break;
      case WeaponType::Ranged:
        factor = 20.0;
        break;
      case WeaponType::Melee:
        factor = 5.0;
        break;
      case WeaponType::AddSpeed:
        factor = 0.1;
        break;
      case WeaponType::AddPower:
        factor = 0.033333335f;
        break;
    }
    total += static_cast<double>(level->effectValue()) * factor;
  }
  // The fraction is cut once, after the sum, so parts of 10.6 and 10.6 give 21, not 20.
  return static_cast<int>(total);
}

// Weighs the car's maximum figures with the same factors GetCurZhanLi uses for modules; change
// both together, or the two numbers shown side by side stop being comparable. Speed 200,
// acceleration 300, HP 100, knock damage 10 and ranged damage 5 give 20 + 10 + 100 + 50 + 100 =
// 280.
int CarsPage::GetMaxZhanLi(const CarBean& car) {
  const float power = static_cast<float>(car.maxSpeed()) * 0.1f +
                      static_cast<float>(car.maxAcceleration()) * 0.033333335f +
                      static_cast<float>(car.maxHp()) + static_cast<float>(car.maxKnockDamage()) * 5.0f +
                      static_cast<float>(car.maxRomoteDamage()) * 20.0f;
  return static_cast<int>(power);
}

}  // namespace game
