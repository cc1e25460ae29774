#include "game/autoplay/MetaPilot.h"

#include <algorithm>
#include <vector>

#include "game/archive/Archive.h"
#include "game/battle/MainScene.h"
#include "game/data/GameDataManager.h"
#include "game/screens/meta/CarsPage.h"
#include "game/screens/meta/MainWindow.h"
#include "game/screens/meta/RedPointDataFilter.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIController.h"
#include "platform/ui/UIList.h"

namespace game {

namespace {

constexpr float kVisitLimit = 240.0f;  // seconds a visit may take before the race starts anyway
constexpr float kPatience = 6.0f;  // seconds a window may stay after a tap before the player gives up on it
const std::string kHome = "MainWindow/";
const std::string kBattle = kHome + "BattlePage/";
const std::string kGarage = kHome + "CarsPage/";
const std::string kShop = kHome + "ShopPage/";

engine::ui::UIObject* At(const std::string& path) {
  return UIManager::Singleton().GetWindowChildByPath(path);
}

MainWindow* Home() { return dynamic_cast<MainWindow*>(UIManager::Singleton().GetWindow("MainWindow")); }

bool Chance(float p) { return engine::Random::value() < p; }

std::string ItemPath(const std::string& list, int index) { return list + "/@" + std::to_string(index); }

// The item of a list whose data is `data`; -1 when none.
int ItemIndex(const std::string& list, const std::string& data) {
  auto* l = dynamic_cast<engine::ui::UIList*>(At(list));
  if (!l) return -1;
  for (int i = 0; i < l->numChildren(); ++i)
    if (l->GetChildAt(i)->data() == data) return i;
  return -1;
}

}  // namespace

MetaPilot::MetaPilot(Press press) : press_(std::move(press)) {}

bool MetaPilot::IsShown(const std::string& path) {
  engine::ui::UIObject* o = At(path);
  if (!o || !o->IsShownInHierarchy() || !o->touchable() || o->grayed()) return false;
  for (engine::ui::UIObject* p = o; p; p = p->parent())
    if (p->alpha() <= 0.0f) return false;
  return true;
}

std::string MetaPilot::PageOf(const std::string& path, const std::string& controller) {
  auto* c = dynamic_cast<engine::ui::UIComponent*>(At(path));
  engine::ui::UIController* ctrl = c ? c->GetController(controller) : nullptr;
  return ctrl ? ctrl->selectedPage() : std::string();
}

void MetaPilot::NewVisit() {
  visiting_ = true;
  stage_ = Stage::Battle;
  visitSeconds_ = 0;
  garageDone_ = shopDone_ = chestDone_ = videoUnlockDone_ = bigServiceDone_ = buyLooked_ = buildDone_ = false;
  moduleUpgrades_ = 0;
  deadButtons_.clear();
  lastVideoTap_.clear();
}

bool MetaPilot::Tap(const std::string& path) {
  if (!IsShown(path) || !press_(path)) return false;
  wait_ = engine::Random::Range(0.5f, 1.2f);  // a player looks at what the tap did
  return true;
}

bool MetaPilot::Thinking(float frameTime) {
  if (wait_ <= 0) return false;
  wait_ -= frameTime;
  return true;
}

bool MetaPilot::PlayHome(float frameTime) {
  if (!visiting_ || racesOnly) return false;
  // A new player has nothing to do at home yet: the first race comes first.
  if (Archive::TotalPassLevelCount() == 0) {
    visiting_ = false;
    return false;
  }
  visitSeconds_ += frameTime;
  if (lastTop_ != "MainWindow") {
    lastTop_ = "MainWindow";
    wait_ = engine::Random::Range(0.6f, 1.4f);
  }
  if (visitSeconds_ > kVisitLimit) {
    engine::Log::Info("autoplay: the visit between races takes too long; racing");
    stage_ = Stage::Done;
  }
  if (Thinking(frameTime)) return true;
  MainWindow* home = Home();
  if (!home) return false;
  const std::string page = home->SelectedPage();
  switch (stage_) {
    case Stage::Battle:
      if (page != MainWindow::kBattlePage) return Tap(kHome + "battleBtn") || true;
      if (BattlePage()) return true;
      stage_ = Stage::Done;
      visiting_ = false;
      return false;
    case Stage::Garage:
      if (page != MainWindow::kCarPage) return Tap(kHome + "carBtn") || true;
      if (Garage()) return true;
      garageDone_ = true;
      stage_ = Stage::Battle;
      return Tap(kHome + "battleBtn") || true;
    case Stage::Shop:
      if (page != MainWindow::kShopPage) return Tap(kHome + "shopBtn") || true;
      if (Shop()) return true;
      shopDone_ = true;
      stage_ = Stage::Battle;
      return Tap(kHome + "battleBtn") || true;
    case Stage::Done:
      if (page != MainWindow::kBattlePage) return Tap(kHome + "battleBtn") || true;
      visiting_ = false;
      return false;
  }
  return false;
}

bool MetaPilot::BattlePage() {
  if (IsShown(kBattle + "signBtn/RedPot") && Tap(kBattle + "signBtn")) return true;
  if (IsShown(kBattle + "watchAdRewardBtn/RedPot") && Tap(kBattle + "watchAdRewardBtn")) return true;
  if (!chestDone_ && PageOf(kBattle + "baoxiangBtn", "state") == "canGet" && Tap(kBattle + "baoxiangBtn")) {
    chestDone_ = true;
    return true;
  }
  if (PageOf(kBattle + "duanweiBtn", "haveReward") == "true" && Tap(kBattle + "duanweiBtn")) return true;
  // A car taken for a try-out races this level; another page would hand it back (the battle scene
  // forgets it when it is left).
  if (MainScene::Instance && MainScene::Instance->tryOutCarId != 0) return false;
  if (!garageDone_) {
    stage_ = Stage::Garage;
    return Tap(kHome + "carBtn") || true;
  }
  if (!shopDone_) {
    shopDone_ = true;
    // A box the shop can still open today, about every second visit.
    const auto& boxes = GameDataManager::Instance().dayFreeContainer.getList();
    const bool boxLeft = std::any_of(boxes.begin(), boxes.end(), [](const dayFreeBean& b) {
      return Archive::GetDayFreeAdCount(b.id()) < b.dayLimitCount();
    });
    if (boxLeft && Chance(0.5f)) {
      stage_ = Stage::Shop;
      return Tap(kHome + "shopBtn") || true;
    }
  }
  return false;
}

namespace {

bool Maxed(const CarBean& car) {
  return Archive::GetCarLevel(car.id()) + 1 >= static_cast<int>(car.attribute().size());
}

}  // namespace

const CarBean* MetaPilot::CarToRace() {
  const GameDataManager& data = GameDataManager::Instance();
  const AnythingBean* order = data.AnythingContainer.GetBean(RedPointDataFilter::kGarageOrderRow);
  if (!order) return nullptr;
  const CarBean* best = nullptr;
  int bestPower = -1;
  for (int id : order->intArray())
    if (const CarBean* car = data.CarContainer.GetBean(id); car && Archive::HaveCar(id))
      if (const int power = CarsPage::GetCurZhanLi(*car); power > bestPower) {
        best = car;
        bestPower = power;
      }
  return best;
}

const CarBean* MetaPilot::CarToBuild() {
  const CarBean* racer = CarToRace();
  if (!racer || !Maxed(*racer)) return racer;
  // The strongest car has no levels left: the owned car that can grow past it, with the most room.
  const GameDataManager& data = GameDataManager::Instance();
  const AnythingBean* order = data.AnythingContainer.GetBean(RedPointDataFilter::kGarageOrderRow);
  const CarBean* best = nullptr;
  int bestPotential = CarsPage::GetCurZhanLi(*racer);
  for (int id : order->intArray())
    if (const CarBean* car = data.CarContainer.GetBean(id); car && Archive::HaveCar(id) && !Maxed(*car))
      if (const int potential = CarsPage::GetMaxZhanLi(*car); potential > bestPotential) {
        best = car;
        bestPotential = potential;
      }
  return best;
}

bool MetaPilot::ShowCar(const CarBean& car) {
  const int index = ItemIndex(kGarage + "carList", std::to_string(car.id()));
  return index >= 0 && Tap(ItemPath(kGarage + "carList", index));
}

bool MetaPilot::Upkeep() {
  // Service, the big service for a video about half the time, improvement, then a couple of modules.
  if (IsShown(kGarage + "baoyangRedPot") && Tap(kGarage + "baoyangBtn")) return true;
  if (!bigServiceDone_ && PageOf("MainWindow/CarsPage", "baoyangState") == "big") {
    bigServiceDone_ = true;
    if (Chance(0.5f) && Tap(kGarage + "bigBaoyangBtn")) return true;
  }
  if (IsShown(kGarage + "gailiangRedPot") && Tap(kGarage + "gailiangBtn")) return true;
  if (moduleUpgrades_ < 2) {
    auto* modules = dynamic_cast<engine::ui::UIList*>(At(kGarage + "weaponList"));
    for (int i = 0; modules && i < modules->numChildren(); ++i)
      if (IsShown(ItemPath(kGarage + "weaponList", i) + "/levelImage") &&
          Tap(ItemPath(kGarage + "weaponList", i))) {
        ++moduleUpgrades_;
        return true;
      }
  }
  return false;
}

bool MetaPilot::Garage() {
  MainWindow* home = Home();
  const CarsPage* page = home ? home->carsPage.get() : nullptr;
  if (!page || !page->curCarCfg) return false;
  const CarBean& shown = *page->curCarCfg;
  const bool owned = Archive::HaveCar(shown.id());
  // Shards enough for a car: merge it.
  if (!owned && IsShown(kGarage + "hechengRedPot") && Tap(kGarage + "hechengBtn")) return true;
  auto* cars = dynamic_cast<engine::ui::UIList*>(At(kGarage + "carList"));
  for (int i = 0; cars && i < cars->numChildren(); ++i) {
    const int id = std::atoi(cars->GetChildAt(i)->data().c_str());
    if (id != shown.id() && RedPointDataFilter::IsCarCanMerge(id) && Tap(ItemPath(kGarage + "carList", i)))
      return true;
  }
  // Now and then a video toward a car that videos unlock; every visit once no owned car can grow
  // past the strongest (the coins have nothing left to buy).
  if (!videoUnlockDone_) {
    const bool needsCar = CarToBuild() == nullptr;
    for (const char* way : {"way1AdBtn", "way2AdBtn"})
      if (!owned && IsShown(kGarage + way)) {
        videoUnlockDone_ = true;
        if ((needsCar || Chance(0.35f)) && Tap(kGarage + way)) return true;
      }
    if (!videoUnlockDone_ && (needsCar || Chance(0.2f))) {
      videoUnlockDone_ = true;
      for (int i = 0; cars && i < cars->numChildren(); ++i) {
        const int id = std::atoi(cars->GetChildAt(i)->data().c_str());
        const CarBean* car = GameDataManager::Instance().CarContainer.GetBean(id);
        if (!car || Archive::HaveCar(id)) continue;
        if (car->unlockWay1() != CarUnlockWay::WatchAd && car->unlockWay2() != CarUnlockWay::WatchAd)
          continue;
        if (Tap(ItemPath(kGarage + "carList", i))) {
          videoUnlockDone_ = false;  // the next look is at its video button
          return true;
        }
      }
    }
  }
  // Diamonds enough for a car: buy it.
  if (!owned) {
    for (const char* way : {"way1DiamondBtn", "way2DiamondBtn"}) {
      auto* button = dynamic_cast<engine::ui::UIButton*>(At(kGarage + way));
      if (IsShown(kGarage + way) && button && Archive::GetDiamond() >= std::atoi(button->title().c_str()) &&
          Tap(kGarage + way))
        return true;
    }
  }
  for (int i = 0; cars && !buyLooked_ && i < cars->numChildren(); ++i) {
    const int id = std::atoi(cars->GetChildAt(i)->data().c_str());
    const CarBean* car = GameDataManager::Instance().CarContainer.GetBean(id);
    if (!car || Archive::HaveCar(id) || id == shown.id()) continue;
    const bool affordable =
        (car->unlockWay1() == CarUnlockWay::Diamond && Archive::GetDiamond() >= car->way1Value()) ||
        (car->unlockWay2() == CarUnlockWay::Diamond && Archive::GetDiamond() >= car->way2Value());
    if (affordable && Tap(ItemPath(kGarage + "carList", i))) {
      buyLooked_ = true;
      return true;
    }
  }
  // Coins go into the car with the most to grow into; the strongest car races (the garage keeps the
  // car shown last).
  if (!buildDone_) {
    const CarBean* build = CarToBuild();
    if (build && build != &shown && ShowCar(*build)) return true;
    if (build == &shown && Upkeep()) return true;
    buildDone_ = true;
  }
  const CarBean* racer = CarToRace();
  if (racer && racer != &shown) return ShowCar(*racer);
  return owned && Upkeep();
}

bool MetaPilot::VideoWorked(const std::string& button) {
  if (std::find(deadButtons_.begin(), deadButtons_.end(), button) != deadButtons_.end()) return false;
  // Its last tap brought no video (today's count stands where it was): the player leaves it be.
  if (button == lastVideoTap_ && Archive::GetDayAdCount() == adCountAtTap_) {
    deadButtons_.push_back(button);
    return false;
  }
  return true;
}

bool MetaPilot::TapVideo(const std::string& button) {
  if (!Tap(button)) return false;
  lastVideoTap_ = button;
  adCountAtTap_ = Archive::GetDayAdCount();
  return true;
}

bool MetaPilot::Shop() {
  auto* boxes = dynamic_cast<engine::ui::UIList*>(At(kShop + "dayFreeList"));
  for (int i = 0; boxes && i < boxes->numChildren(); ++i) {
    const std::string button = ItemPath(kShop + "dayFreeList", i) + "/adBtn";
    if (IsShown(button) && VideoWorked(button) && Chance(0.6f) && TapVideo(button)) return true;
  }
  auto* offers = dynamic_cast<engine::ui::UIList*>(At(kShop + "limitTimeList"));
  for (int i = 0; offers && i < offers->numChildren(); ++i) {
    const std::string button = ItemPath(kShop + "limitTimeList", i) + "/adBtn";
    if (IsShown(button) && VideoWorked(button) && Chance(0.3f) && TapVideo(button)) return true;
  }
  return false;
}

bool MetaPilot::UpgradeModule() {
  auto* list = dynamic_cast<engine::ui::UIList*>(At("CarComponentWindow/itemList"));
  for (int i = 0; list && i < list->numChildren(); ++i)
    if (Tap(ItemPath("CarComponentWindow/itemList", i) + "/upgradeBtn")) return true;
  return false;
}

bool MetaPilot::ClaimLadder() {
  auto* groups = dynamic_cast<engine::ui::UIList*>(At("DuanWeiWindow/content/allList"));
  if (!groups) return false;
  for (int g = 0; g < groups->numChildren(); ++g) {
    auto* group = dynamic_cast<engine::ui::UIComponent*>(groups->GetChildAt(g));
    auto* tiers = group ? dynamic_cast<engine::ui::UIList*>(group->GetChild("itemList")) : nullptr;
    for (int t = 0; tiers && t < tiers->numChildren(); ++t) {
      engine::ui::UIObject* tier = tiers->GetChildAt(t);
      if (tier->onClick().empty() || !tier->touchable()) continue;
      // Drag the ladder until the tier is in the middle of the view, then tap it.
      const float at = group->y() + tiers->y() + tier->y() + tier->height() * 0.5f;
      groups->SetScrollPosition(0, at - groups->height() * 0.5f);
      const std::string path =
          "DuanWeiWindow/content/allList/@" + std::to_string(g) + "/itemList/@" + std::to_string(t);
      if (Tap(path)) return true;
    }
  }
  return false;
}

bool MetaPilot::ActOnWindow(const std::string& top, float frameTime) {
  static const char* const kWindows[] = {"TryOutWindow",       "SignWindow",          "OfflineRewardWindow",
                                         "OpenBaoXiangWindow", "WatchAdRewardWindow", "DuanWeiWindow",
                                         "CarComponentWindow"};
  if (std::find(std::begin(kWindows), std::end(kWindows), top) == std::end(kWindows)) return false;
  // Each opening of a window is a new one to answer, even when one of the same name was on top before.
  const BaseWindow* window = UIManager::Singleton().GetWindow(top);
  const std::uint64_t windowId = window ? window->id() : 0;
  if (top != lastTop_ || windowId != lastWindowId_) {
    lastTop_ = top;
    lastWindowId_ = windowId;
    windowTaps_ = 0;
    windowSeconds_ = 0;
    sinceTap_ = 0;
    wait_ = engine::Random::Range(0.8f, 1.8f);  // a player reads the window first
  }
  windowSeconds_ += frameTime;
  sinceTap_ += frameTime;
  if (Thinking(frameTime)) return true;
  // The window is still there a while after the last tap (a video that never came, a button that did
  // nothing): the player takes the way out instead of waiting. The time an ad runs does not count,
  // the autopilot does not ask here then.
  const bool unanswered = windowTaps_ > 0 && sinceTap_ > kPatience;
  const std::string w = top + "/";
  bool tapped = false;
  if (top == "TryOutWindow") {
    // The first offer ever is free and cannot be closed; later ones cost a video, taken now and then.
    const bool free = !IsShown(w + "closeBtn");
    if (windowTaps_ == 0)
      tapped = Tap(free || (!racesOnly && Chance(0.3f)) ? w + "adBtn" : w + "closeBtn");
    else if (unanswered)
      tapped = Tap(w + "closeBtn") || Tap(w + "adBtn");
  } else if (top == "SignWindow" || top == "OfflineRewardWindow") {
    // The video for the multiplied reward half the time; when it did not come, the plain reward.
    if (windowTaps_ == 0)
      tapped = Tap(w + (Chance(0.5f) ? "doubleBtn" : "getBtn")) || Tap(w + "getBtn");
    else if (unanswered)
      tapped = Tap(w + "getBtn") || Tap(w + "closeBtn");
    if (!tapped && windowTaps_ == 0) tapped = Tap(w + "closeBtn");
  } else if (top == "OpenBaoXiangWindow") {
    // The rewards fly out for a few seconds; a second box now and then.
    if (windowSeconds_ < 3.5f) return true;
    tapped = (IsShown(w + "againBtn") && Chance(0.3f) && Tap(w + "againBtn")) || Tap(w + "okBtn");
  } else if (top == "WatchAdRewardWindow") {
    auto* slots = dynamic_cast<engine::ui::UIList*>(At(w + "itemList"));
    for (int k = 0; slots && k < slots->numChildren() && !tapped && !unanswered; ++k)
      tapped = Tap(w + "itemList/@" + std::to_string(k) + "/getBtn");
    if (!tapped) tapped = Tap(w + "closeBtn");
  } else if (top == "DuanWeiWindow") {
    tapped = (!unanswered && ClaimLadder()) || Tap(w + "backBtn");
  } else if (top == "CarComponentWindow") {
    tapped = (windowTaps_ == 0 && UpgradeModule()) || Tap(w + "closeBtn");
  }
  if (tapped) {
    ++windowTaps_;
    sinceTap_ = 0;
  }
  return true;
}

}  // namespace game
