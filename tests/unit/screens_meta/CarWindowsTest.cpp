// The car attribute window, the module upgrade window and the storage.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "game/screens/meta/CarAttributeWindow.h"
#include "game/screens/meta/CarComponentWindow.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITextField.h"

namespace game::metatest {
namespace {

// Opens the car windows with a table row as payload and compares their texts, bar widths and
// controller pages with figures worked out from the tables. The player's coins, levels and items
// live in Archive, which the tests change directly to reach a state and read again after a click.
// AddSpeedCar has to run before a window is opened for car 105.
class CarWindowsTest : public MetaTest {
 protected:
  // Returns a pointer to const, and that exact type goes into the std::any below. any_cast matches
  // types exactly, so a plain CarBean pointer would not be the same payload.
  static const CarBean* Car(int id) { return GameDataManager::Instance().CarContainer.GetBean(id); }

  // Car 105: level row maxRPM 50, remould +10 speed, one speed module of 20 shown at scale 2, and
  // module 204 whose last level is worth 12.5.
  static void AddSpeedCar() {
    // Module 204 refers to level rows 20100 and 20101, which are not added here and so have to be
    // in the tables already.
    GameDataManager& data = GameDataManager::Instance();
    data.CarAttributeContainer.Add(CarAttributeBean{.m_id = 700, .m_HP = 10, .m_maxRPM = 50});
    data.CarRemouldContainer.Add(CarRemouldBean{.m_id = 701, .m_speed = 10});
    data.WeaponLevelContainer.Add(WeaponLevelBean{.m_id = 20300, .m_effectValue = 20, .m_showScale = 2});
    data.WeaponContainer.Add(WeaponBean{.m_id = 203, .m_type = WeaponType::AddSpeed, .m_levelIds = {20300}});
    data.WeaponContainer.Add(WeaponBean{
        .m_id = 204, .m_type = WeaponType::Ranged, .m_description = 20201, .m_levelIds = {20100, 20101}});
    CarBean car{.m_id = 105, .m_maxSpeed = 100, .m_maxHp = 5};
    car.m_attribute = {700};
    car.m_gailiangIds = {701};
    // The 0 in the middle stands between two real modules, so the lists are tested for skipping it
    // and carrying on.
    car.m_weaponIds = {203, 0, 204};
    data.CarContainer.Add(car);
  }

  CarAttributeWindow* OpenAttributes(int carId) {
    return dynamic_cast<CarAttributeWindow*>(
        ui().OpenWindowWithMsg("CarAttributeWindow", UILayer::HUD1, 1, std::any(Car(carId))));
  }
  CarComponentWindow* OpenModules(int carId) {
    return dynamic_cast<CarComponentWindow*>(
        ui().OpenWindowWithMsg("CarComponentWindow", UILayer::HUD1, 1, std::any(Car(carId))));
  }
  // The list items are named after their weapon id, so a module is found whatever its position. An
  // id without an item gives null.
  static engine::ui::UIComponent* Module(CarComponentWindow& w, int weaponId) {
    return dynamic_cast<engine::ui::UIComponent*>(w.uis.itemList->GetChild(std::to_string(weaponId)));
  }
};

TEST_F(CarWindowsTest, AttributesAddTheCarAndItsModulesAndScaleTheSpeedBar) {
  AddSpeedCar();
  CarAttributeWindow* w = OpenAttributes(105);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->uis.speedTxt->text(), "120 + 40");  // (50 + 10) x 2 and 20 x 2
  // The car's maximum of 100 times the module's show scale of 2, the same scale as in the text.
  EXPECT_FLOAT_EQ(w->uis.speedProgress->max(), 200);
  // Protection 10 of a maximum of 5: the car's part alone fills the bar.
  engine::ui::UIProgressBar* armour = w->uis.fanghuliProgress;
  // The width the two parts can fill: the bar without the car part's left margin, taken off on
  // both sides.
  const float inner = armour->width() - 2 * armour->GetChild("bar2Image")->x();
  EXPECT_FLOAT_EQ(armour->GetChild("bar2Image")->width(), inner);
  // 10 of 5 is cut to a full bar, which leaves the modules' part no room.
  EXPECT_FLOAT_EQ(armour->GetChild("bar1Image")->width(), 0);
  // No melee figure at all: two empty parts.
  EXPECT_FLOAT_EQ(w->uis.meleeProgress->GetChild("bar2Image")->width(), 0);
  EXPECT_FLOAT_EQ(w->uis.meleeProgress->GetChild("bar1Image")->width(), 0);
}

TEST_F(CarWindowsTest, BarPartsShareTheBarAndTwiceTheMaximumHalvesThem) {
  CarAttributeWindow* w = OpenAttributes(kOwnedCar);
  ASSERT_NE(w, nullptr);
  engine::ui::UIProgressBar* bar = w->uis.speedProgress;
  engine::ui::UIObject* car = bar->GetChild("bar2Image");
  engine::ui::UIObject* modules = bar->GetChild("bar1Image");
  const float inner = bar->width() - 2 * car->x();
  // The arguments are the maximum, the car's share and the modules' share: 30 and 20 of 100 fill
  // 0.3 and 0.2 of the inner width.
  CarAttributeWindow::UpdateBar(bar, 100, 30, 20);
  EXPECT_FLOAT_EQ(car->width(), inner * 0.3f);
  EXPECT_FLOAT_EQ(modules->width(), inner * 0.2f);
  EXPECT_FLOAT_EQ(modules->x(), car->x() + car->width());  // the modules' part follows the car's
  // 120 + 80 = 200 is over the maximum, so both shares are measured against their sum: 120/200 =
  // 0.6 and 80/200 = 0.4. The bar is full and the proportion is kept.
  CarAttributeWindow::UpdateBar(bar, 100, 120, 80);        // twice the maximum
  EXPECT_FLOAT_EQ(car->width(), inner * 0.6f);
  EXPECT_FLOAT_EQ(modules->width(), inner * 0.4f);
  // A maximum of 0 must leave both parts empty instead of dividing by it.
  CarAttributeWindow::UpdateBar(bar, 0, 30, 20);
  EXPECT_FLOAT_EQ(car->width() + modules->width(), 0);
}

TEST_F(CarWindowsTest, ModulesUpgradeWithExactCoinsOrAVideoAndStopAtTheirLastLevel) {
  // Exactly the price of the first upgrade, so the test also shows that having just enough is
  // accepted.
  Archive::AddCoin(50);
  CarComponentWindow* w = OpenModules(kOwnedCar);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->uis.itemList->numChildren(), 2);
  engine::ui::UIComponent* gun = Module(*w, 201);
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(Page(gun, "state"), "upgrade");
  EXPECT_EQ(ChildText(gun, "valueTxt"), "10 (+3)");
  EXPECT_EQ(ChildText(gun, "needCoinTxt"), "50");
  EXPECT_EQ(ChildText(gun, "infoTxt"), "Machine gun Lv.1");
  Click(gun->GetChild("upgradeBtn"));
  // The stored level counts upgrades from 0, so the module shown as Lv.1 above had level 0 in the
  // archive.
  EXPECT_EQ(Archive::GetPlayerWeaponLevel(kOwnedCar, 201), 1);
  EXPECT_EQ(Archive::GetCoin(), 0);
  // Level 2 asks for improvement level 1 first; its button goes to the shop.
  EXPECT_EQ(Page(gun, "state"), "needGaiLiang");
  // The button leads to a page of the main window, so that has to be open first. The module window
  // is then opened again so that its button can be clicked.
  MainWindow* home = OpenHome();
  ASSERT_NE(home, nullptr);
  ui().OpenWindow("CarComponentWindow", UILayer::HUD1, false);
  Click(gun->GetChild("gailiangBtn"));
  EXPECT_EQ(ui().GetWindow("CarComponentWindow"), nullptr);
  EXPECT_EQ(home->SelectedPage(), "shop");

  Archive::AddCarGaiLiangLevel(kOwnedCar);
  // The click to the shop closed the window, so both pointers are fetched again. With the
  // improvement made, only the coins are lacking.
  w = OpenModules(kOwnedCar);
  gun = Module(*w, 201);
  EXPECT_EQ(Page(gun, "state"), "moreCoin");
  EXPECT_EQ(Events("ad_button_show").back()["ad_position"], "CarModuleUpgrade");
  w->UpgradeWithCoins(201);  // its button is hidden; the action still checks the coins
  EXPECT_EQ(Archive::GetPlayerWeaponLevel(kOwnedCar, 201), 1);
  EXPECT_TRUE(ui().IsWindowOpen("TipsWindow"));
  Click(gun->GetChild("adUpgradeBtn"));
  // Two success callbacks for a single video.
  ads->Answer({"success", "success"});
  EXPECT_EQ(Archive::GetPlayerWeaponLevel(kOwnedCar, 201), 2);
  EXPECT_EQ(Page(gun, "state"), "maxLevel");
  EXPECT_EQ(ChildText(gun, "valueTxt"), "15");
  // Clicked although the module is at its last level, to show that neither the tap nor a further
  // answer gets past it.
  Click(gun->GetChild("adUpgradeBtn"));
  ads->Answer({"success"});
  EXPECT_EQ(Archive::GetPlayerWeaponLevel(kOwnedCar, 201), 2);  // no level past the last
  // Coins given through AddCoin are not in the log, so the one paid upgrade leaves -50 and the
  // video adds nothing.
  EXPECT_EQ(LoggedBalance(2), -50);
  EXPECT_EQ(Events("gt_cost_coins")[0]["method"], "car_weapon_upgrade");
  EXPECT_EQ(Events("gt_car_growup").size(), 1u);  // videos log no growth
}

TEST_F(CarWindowsTest, ALastLevelShowsItsRawValueAndAZeroIdGetsNoModule) {
  AddSpeedCar();
  // Moves module 204 from row 20100 to 20101, its last one, so no next value is shown and 12.5
  // appears without rounding.
  Archive::SetPlayerWeaponUpgrade(105, 204);
  CarComponentWindow* w = OpenModules(105);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->uis.itemList->numChildren(), 2);  // 203 and 204; the 0 is left out
  engine::ui::UIComponent* last = Module(*w, 204);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(Page(last, "state"), "maxLevel");
  EXPECT_EQ(ChildText(last, "valueTxt"), "12.5");
  EXPECT_FALSE(ChildVisible(last->GetChildAs<engine::ui::UIComponent>("item"), "levelImage"));
}

TEST_F(CarWindowsTest, TheStorageListsMarkedItemsWithTheirCountsZeroIncluded) {
  Archive::AddItemCount(1101, 7);
  Archive::AddItemCount(1103, 9);  // not marked for the storage
  ui().OpenWindow("PackWindow", UILayer::HUD1, true);
  // Two items are marked for the storage. The second was never given to the player and still
  // appears with x0, while the 9 of item 1103 do not show.
  auto* list = dynamic_cast<engine::ui::UIList*>(Find("PackWindow/itemList"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->numChildren(), 2);
  EXPECT_EQ(ChildText(list->GetChildAt(0), "countTxt"), "x7");
  EXPECT_EQ(ChildText(list->GetChildAt(1), "countTxt"), "x0");
  Frames(30);  // the opening animation
  auto* pack = ui().GetWindow("PackWindow");
  ASSERT_NE(pack, nullptr);
  pack->OnSystemBackKey();
  EXPECT_EQ(ui().GetWindow("PackWindow"), nullptr);
}

}  // namespace
}  // namespace game::metatest
