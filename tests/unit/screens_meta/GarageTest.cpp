// The garage page: the turning car on its stage, service, the big service, improvement, merging,
// unlocking, modules, the power figure and the red dots; every purchase paid once and logged.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "game/screens/meta/CarsPage.h"
#include "game/screens/meta/RedPointDataFilter.h"
#include "game/vehicles/CarShow.h"
#include "platform/anim/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/UIController.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIProgressBar.h"

namespace game::metatest {
namespace {

// Opens the garage from the main window, selects cars in its list and presses its buttons, then
// compares the page with Archive and the logged events. The tests move two separate times:
// AdvanceClock shifts the clock that waits are measured on, and Seconds or Frames run the page so
// that it can react. Video answers are given by hand, which lets them arrive doubled or late.
class GarageTest : public MetaTest {
 protected:
  // Goes through the main window's own button, as a player does, and runs one frame before the
  // page is used.
  CarsPage& OpenGarage() {
    MainWindow* w = OpenHome();
    EXPECT_NE(w, nullptr);
    Click("MainWindow/carBtn");
    Frames(1);
    return *w->carsPage;
  }
  // Looks the page up on every call, so the tests do not hold on to its controls across window
  // changes.
  Main_CarsPageUis& page() { return home()->carsPage->uis; }
  // Finds the car by the id stored as text in each item, then fires the list's click. An id that
  // is not listed fires nothing and the former selection stays.
  void Select(int carId) {
    engine::ui::UIList* list = page().carList;
    for (int i = 0; i < list->numChildren(); ++i)
      if (list->GetChildAt(i)->data() == std::to_string(carId)) list->FireClickItem(i);
    Frames(1);
  }
  // Searches only the direct children of the car root and returns the first one with a CarShow.
  // Null means that the stage is gone or holds no car.
  static CarShow* ShowCar(CarsPage& p) {
    engine::Transform* root = p.sceneCarRoot.Get();
    if (!root) return nullptr;
    for (int i = 0; i < root->childCount(); ++i)
      if (auto* car = root->GetChild(i)->gameObject()->GetComponent<CarShow>()) return car;
    return nullptr;
  }
  std::string Tip() { return ui().IsWindowOpen("TipsWindow") ? "shown" : "none"; }
};

TEST_F(GarageTest, TheSelectedCarTurnsOnTheFarStageUnderItsOwnCameraWithoutFog) {
  CarsPage& garage = OpenGarage();
  ASSERT_TRUE(garage.sceneRoot);
  EXPECT_FALSE(engine::RenderSettings::fog());
  const engine::Vector3 stage = garage.sceneRoot->position();
  // Far from the origin, so the stage stands apart from anything placed around it.
  EXPECT_EQ(stage, engine::Vector3(500, -500, -500));
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->transform()->IsChildOf(garage.sceneRoot.Get()));

  CarShow* car = ShowCar(garage);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->gameObject()->name(), "Entities/Car/Scrapper");
  EXPECT_EQ(garage.curCarCfg->id(), kOwnedCar);
  auto* turn = garage.sceneRoot->gameObject()->GetComponent<engine::Animation>();
  ASSERT_NE(turn, nullptr);
  EXPECT_FLOAT_EQ(turn->speed, 0);  // settling on its wheels first
  // Taken while the turntable still stands, as the start for measuring the turn.
  const engine::Quaternion before = car->transform()->rotation();
  // Long enough for the settling to end; only then does the animation's speed go from 0 to 1.
  Seconds(2.5f);
  EXPECT_FLOAT_EQ(turn->speed, 1);
  Seconds(1.0f);
  EXPECT_GT(engine::Quaternion::Angle(before, car->transform()->rotation()), 10.0f);
  EXPECT_LT((car->transform()->position() - stage).magnitude(), 2.0f);  // it stays on the turntable

  Select(kVideoCar);  // another car replaces the model
  Frames(1);
  CarShow* other = ShowCar(garage);
  ASSERT_NE(other, nullptr);
  // Only the addresses are compared. The first car may already be destroyed, so it must not be
  // read here.
  EXPECT_NE(other, car);
  // A count of 1 shows that the old model was taken off the root and not merely covered by the new
  // one.
  EXPECT_EQ(garage.sceneCarRoot->childCount(), 1);
}

TEST_F(GarageTest, ServiceAtExactlyItsCostLevelsUpToZeroCoinsAndIsLogged) {
  // One coin below the price of 150.
  Archive::AddCoin(149);
  CarsPage& garage = OpenGarage();
  EXPECT_FALSE(page().baoyangRedPot->visible());
  EXPECT_EQ(page().baoyangStateCtr->selectedPage(), "normal");
  EXPECT_EQ(ChildText(page().baoyangBtn, "coinCount"), "150");
  Click(page().baoyangBtn);
  EXPECT_EQ(Archive::GetCarLevel(kOwnedCar), 0);  // one short: a tip, nothing else
  EXPECT_EQ(Archive::GetCoin(), 149);
  EXPECT_EQ(Tip(), "shown");

  // The page is neither reopened nor selected again, so the red dot has to follow the change in
  // coins by itself.
  Archive::AddCoin(1);
  EXPECT_TRUE(page().baoyangRedPot->visible());
  EXPECT_TRUE(RedPointDataFilter::IsCarCanBaoYang(kOwnedCar));
  Click(page().baoyangBtn);
  EXPECT_EQ(Archive::GetCarLevel(kOwnedCar), 1);
  EXPECT_EQ(Archive::GetCoin(), 0);
  // The stored level counts from 0 and the display from 1, so level 1 reads "Lv.2". The growth
  // event below reports the displayed number too.
  EXPECT_EQ(page().carLevelTxt->text(), "Lv.2");
  // The next row is the big service: no red dot, whatever the coins.
  Archive::AddCoin(100000);
  EXPECT_EQ(page().baoyangStateCtr->selectedPage(), "big");
  EXPECT_FALSE(page().baoyangRedPot->visible());
  const auto cost = Events("gt_cost_coins");
  // One event for two clicks: the refused attempt must not be logged as a purchase.
  ASSERT_EQ(cost.size(), 1u);
  EXPECT_EQ(cost[0]["item_num"], "150");
  EXPECT_EQ(cost[0]["item_left"], "0");
  EXPECT_EQ(cost[0]["method"], "car_upgrade");
  const auto grow = Events("gt_car_growup");
  ASSERT_EQ(grow.size(), 1u);
  EXPECT_EQ(grow[0]["car_lev"], "2");
  EXPECT_EQ(grow[0]["car_weapon1_lev"], "1");
  EXPECT_EQ(grow[0]["car_weapon3_lev"], "0");  // the car has two modules
  (void)garage;
}

TEST_F(GarageTest, TheBigServiceWaitsItsTimeOrAVideoAndLevelsUpOnce) {
  Archive::SetCurSelectCarId(kOwnedCar);
  // One level puts the car in front of the big service row, which takes time instead of coins.
  for (int i = 0; i < 1; ++i) Archive::AddCarLevel(kOwnedCar);  // next: the big service
  OpenGarage();
  EXPECT_EQ(page().baoyangStateCtr->selectedPage(), "big");
  EXPECT_EQ(ChildText(page().bigBaoyangBtn, "timeTxt"), "00:30:00");
  AdvanceClock(10min);
  // AdvanceClock only moves the clock; these frames let the page write the remaining time, 30 - 10
  // = 20 minutes.
  Seconds(1.1f);
  EXPECT_EQ(ChildText(page().bigBaoyangBtn, "timeTxt"), "00:20:00");

  // A video skips the rest; a doubled answer and the timer's own end do not add a second level.
  Click(page().bigBaoyangBtn);
  ASSERT_EQ(ads->requests.size(), 1u);
  EXPECT_EQ(ads->requests[0].placeId, ads->placementIdRewardvideo());
  ads->Answer({"success", "success"});
  EXPECT_EQ(Archive::GetCarLevel(kOwnedCar), 2);
  // An hour is well past the 20 minutes that were left, so a wait that the video had not ended
  // would add a level here.
  AdvanceClock(1h);
  Seconds(2);
  ads->Answer({"success"});
  EXPECT_EQ(Archive::GetCarLevel(kOwnedCar), 2);
  EXPECT_EQ(Events("gt_cost_coins").size(), 0u);  // it costs nothing
}

TEST_F(GarageTest, AWaitThatRanOutWhileAwayLevelsUpTheMomentTheCarShowsAgain) {
  Archive::AddCarLevel(kOwnedCar);
  OpenGarage();
  Click("MainWindow/battleBtn");  // the wait started when the garage first showed the car
  // One minute more than the 30 minute wait, spent with the garage page left.
  AdvanceClock(31min);
  Click("MainWindow/carBtn");
  Frames(1);
  // From 1 to 2 just by showing the car: no button is pressed and no video is asked for.
  EXPECT_EQ(Archive::GetCarLevel(kOwnedCar), 2);
  EXPECT_TRUE(ads->requests.empty());
  // The last row: max, and never a red dot.
  Archive::AddCarLevel(kOwnedCar);
  Archive::AddCoin(100000);
  EXPECT_EQ(page().baoyangStateCtr->selectedPage(), "max");
  EXPECT_FALSE(RedPointDataFilter::IsCarCanBaoYang(kOwnedCar));
  Click(page().baoyangMaxBtn);
  // 100000 coins are at hand, so it is the end of the table and not the price that keeps the level
  // at 3.
  EXPECT_EQ(Archive::GetCarLevel(kOwnedCar), 3);
}

TEST_F(GarageTest, ImprovementPaysShardsAndStopsAtTheLastRow) {
  OpenGarage();
  EXPECT_EQ(Page(page().gailiangBtn, "state"), "normal");
  EXPECT_EQ(ChildText(page().gailiangBtn, "title1"), "Needs car Lv.2");  // shown, not enforced
  EXPECT_EQ(ChildText(page().gailiangBtn, "title2"), "0/10");
  Click(page().gailiangBtn);
  // With 0 of 10 shards the click changes nothing and only brings up the tip.
  EXPECT_EQ(Archive::GetCarGaiLiangLevel(kOwnedCar), 0);
  EXPECT_EQ(Tip(), "shown");

  // 35 shards cover both steps: 35 - 10 = 25, then 25 - 20 = 5. The car's level is not raised, so
  // the "Needs car Lv.2" text does not block them.
  Archive::AddItemCount(1101, 35);
  Click(page().gailiangBtn);
  EXPECT_EQ(Archive::GetCarGaiLiangLevel(kOwnedCar), 1);
  EXPECT_EQ(Archive::GetItemCount(1101), 25);
  EXPECT_EQ(ChildText(page().gailiangBtn, "title2"), "25/20");
  EXPECT_TRUE(page().gailiangRedPot->visible());
  Click(page().gailiangBtn);
  EXPECT_EQ(Archive::GetCarGaiLiangLevel(kOwnedCar), 2);
  EXPECT_EQ(Page(page().gailiangBtn, "state"), "full");
  EXPECT_EQ(ChildText(page().gailiangBtn, "title3"), "Fully improved");
  Click(page().gailiangBtn);  // no handler on the full button
  EXPECT_EQ(Archive::GetItemCount(1101), 5);
  const auto spent = Events("gt_cost_coins");
  ASSERT_EQ(spent.size(), 2u);
  EXPECT_EQ(spent[1]["item_id"], "1101");
  EXPECT_EQ(spent[1]["method"], "car_compound");
  // The 35 shards given through AddItemCount are not logged, so the balance holds only the two
  // payments, 10 + 20.
  EXPECT_EQ(LoggedBalance(1101), -30);
}

TEST_F(GarageTest, ShardsMergeACarAndVideosUnlockOneWithOneSharedCounter) {
  OpenGarage();
  Select(kVideoCar);
  EXPECT_EQ(page().haveCtr->selectedPage(), "false");
  EXPECT_EQ(page().unlockWay1Ctr->selectedPage(), "AD");
  EXPECT_EQ(page().unlockWay2Ctr->selectedPage(), "OpenBox");
  EXPECT_EQ(page().way1AdBtn->title(), "0/3");
  EXPECT_EQ(page().suiPianStateCtr->selectedPage(), "notfull");
  EXPECT_FLOAT_EQ(page().suipianProgress->max(), 10);

  // Videos: late and doubled answers count each video once.
  Click(page().way1AdBtn);
  // Leaves two requests open at once, so each answer has to be credited to its own video.
  Click(page().way1AdBtn);  // a second tap before the first video ended
  ads->AnswerAt(0, {"success", "success"});
  ads->AnswerAt(1, {"success"});
  // Three success callbacks for two videos count as 2, one for each request.
  EXPECT_EQ(Archive::GetCarUnlockAdCount(kVideoCar), 2);
  EXPECT_EQ(page().way1AdBtn->title(), "2/3");
  EXPECT_FALSE(Archive::HaveCar(kVideoCar));
  Click(page().way1AdBtn);
  ads->Answer({"success"});
  EXPECT_TRUE(Archive::HaveCar(kVideoCar));
  EXPECT_EQ(page().haveCtr->selectedPage(), "true");
  ads->Answer({"success"});  // once more, after the car is owned
  // Stays at the 3 videos needed, and the single event below shows that the car was not granted a
  // second time.
  EXPECT_EQ(Archive::GetCarUnlockAdCount(kVideoCar), 3);
  ASSERT_EQ(Events("gt_get_car").size(), 1u);
  EXPECT_EQ(Events("gt_get_car")[0]["method"], "ads");

  // The box way sends the player to the shop.
  Select(kDiamondCar);
  EXPECT_EQ(page().unlockWay1Ctr->selectedPage(), "Diamond");
  EXPECT_EQ(page().unlockWay2Ctr->selectedPage(), "AD");
  EXPECT_EQ(page().way2AdBtn->title(), "0/5");

  // Merge: 30 shards (from the shop, say).
  Archive::AddItemCount(1103, 30);
  Select(kDiamondCar);
  EXPECT_EQ(page().suiPianStateCtr->selectedPage(), "full");
  EXPECT_TRUE(page().hechengRedPot->visible());
  Click(page().hechengBtn);
  EXPECT_TRUE(Archive::HaveCar(kDiamondCar));
  EXPECT_EQ(Archive::GetItemCount(1103), 0);
  // The second event belongs to this car; the first came from the videos above.
  ASSERT_EQ(Events("gt_get_car").size(), 2u);
  EXPECT_EQ(Events("gt_get_car")[1]["method"], "bluePrint");
}

TEST_F(GarageTest, DiamondsBuyACarOnlyWhenTheyReachThePrice) {
  // One diamond short of the price of 300, so the first click must neither take diamonds nor give
  // the car.
  Archive::AddDiamond(299);
  OpenGarage();
  Select(kDiamondCar);
  EXPECT_EQ(page().way1DiamondBtn->title(), "300");
  Click(page().way1DiamondBtn);
  EXPECT_FALSE(Archive::HaveCar(kDiamondCar));
  EXPECT_EQ(Archive::GetDiamond(), 299);
  EXPECT_EQ(Tip(), "shown");
  Archive::AddDiamond(1);
  Click(page().way1DiamondBtn);
  EXPECT_TRUE(Archive::HaveCar(kDiamondCar));
  EXPECT_EQ(Archive::GetDiamond(), 0);
  Click(page().way1DiamondBtn);  // cleared: an owned car is not bought twice
  EXPECT_EQ(Events("gt_cost_coins").size(), 1u);
  EXPECT_EQ(Events("gt_get_car")[0]["method"], "gem");
  // The diamonds added by the test are not logged, so a single purchase shows as -300.
  EXPECT_EQ(LoggedBalance(1), -300);
}

TEST_F(GarageTest, OnlyAnOwnedCarBecomesTheSelectedOne) {
  OpenGarage();
  // A car with no way to unlock it can still be looked at in the list, but leaving the page must
  // not make it the selected one.
  Select(kLockedCar);
  EXPECT_EQ(page().unlockWay1Ctr->selectedPage(), "None");
  EXPECT_EQ(page().unlockWay2Ctr->selectedPage(), "None");
  Click("MainWindow/battleBtn");
  EXPECT_EQ(Archive::GetCurSelectCarId(), kOwnedCar);
  // Gives the player the car, on which the last check of this test depends.
  Archive::GetCar(kVideoCar);
  Click("MainWindow/carBtn");
  Select(kVideoCar);
  Click("MainWindow/battleBtn");
  EXPECT_EQ(Archive::GetCurSelectCarId(), kVideoCar);
}

TEST_F(GarageTest, ModulesShowTheirLevelAndAnUpgradeMarkOnlyWhenCoinsAllowIt) {
  OpenGarage();
  engine::ui::UIList* list = page().weaponList;
  ASSERT_EQ(list->numChildren(), 2);
  engine::ui::UIObject* gun = list->GetChildAt(0);
  engine::ui::UIObject* shield = list->GetChildAt(1);
  EXPECT_EQ(ChildText(gun, "title"), "lv.1");
  EXPECT_FALSE(ChildVisible(gun, "levelImage"));
  EXPECT_EQ(ChildText(shield, "title"), "MAX");  // one level row
  EXPECT_FALSE(ChildVisible(shield, "levelImage"));
  Archive::AddCoin(50);
  // The items are taken from the list again after the coins changed instead of through the earlier
  // pointers, which would matter if the list were refilled.
  EXPECT_TRUE(ChildVisible(list->GetChildAt(0), "levelImage"));
  EXPECT_FALSE(ChildVisible(list->GetChildAt(1), "levelImage"));
  Click(list->GetChildAt(0));
  EXPECT_TRUE(ui().IsWindowOpen("CarComponentWindow"));
}

TEST_F(GarageTest, PowerFiguresFollowTheLevelRowsAndModules) {
  const CarBean& car = *GameDataManager::Instance().CarContainer.GetBean(kOwnedCar);
  // 500 x 0.1 + 3000 x 0.0333 + 100 + 10 x 5 + 5 x 20 = 400, + gun 10 x 20 + shield 30 = 630.
  EXPECT_EQ(CarsPage::GetCurZhanLi(car), 630);
  Archive::AddCarLevel(kOwnedCar);
  Archive::SetPlayerWeaponUpgrade(kOwnedCar, 201);
  // The gun goes from 10 x 20 = 200 to 12.5 x 20 = 250, so 630 + 10 + 50 = 690.
  EXPECT_EQ(CarsPage::GetCurZhanLi(car), 690);  // hp +10, gun 12.5 x 20
  // 700 x 0.1 + 3600 x 0.0333 + 300 + 20 x 5 + 40 x 20 = 1390.
  EXPECT_EQ(CarsPage::GetMaxZhanLi(car), 1390);
  OpenGarage();
  // The button has to show the same two figures as the static functions, the current one first.
  EXPECT_EQ(ChildText(page().attributeBtn, "value"), "Power 690/1390");
  EXPECT_EQ(Page(page().attributeBtn, "quality"), "quality_common");
}

}  // namespace
}  // namespace game::metatest
