/*
 * Turns one car's saved levels into five attribute lines, each a text and a two-part bar. A
 * message carrying a car leads to Show, which reads the level row, the improvement row and the
 * rows of the car's modules, sums the modules by type and hands each attribute to UpdateBar.
 * Nothing is stored between calls, so another message simply recomputes the lot.
 */
#include "game/screens/meta/CarAttributeWindow.h"

#include <algorithm>

#include "game/archive/Archive.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableExtension.h"
#include "game/screens/meta/MetaUi.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITextField.h"

namespace game {

void CarAttributeWindow::OnBound() {
  closeOnBackKey = true;
  closeOnMaskTap = true;
}

void CarAttributeWindow::HandleMessage(int msgId, const std::any& para) {
  if (msgId != kMsgShow) return;
  if (const auto* car = std::any_cast<const CarBean*>(&para); car && *car) Show(**car);
}

void CarAttributeWindow::Show(const CarBean& car) {
  const CarAttributeBean* level = TableExtension::GetCarAttribute(car, Archive::GetCarLevel(car.id()));
  const CarRemouldBean* remould =
      TableExtension::GetCarGaiLiangAttribute(car, Archive::GetCarGaiLiangLevel(car.id()));
  // Without a level or improvement row the sums below use a value-initialized bean, so the code
  // after this needs no null checks.
  const CarAttributeBean noLevel{};
  const CarRemouldBean noRemould{};
  const CarAttributeBean& L = level ? *level : noLevel;
  const CarRemouldBean& G = remould ? *remould : noRemould;

  // Effect values of modules of one type add up, while the scale is taken from the last module of
  // that type. A scale stays 1 when the car has no such module.
  float defense = 0, ranged = 0, melee = 0, speed = 0, motor = 0, speedScale = 1, motorScale = 1;
  const GameDataManager& data = GameDataManager::Instance();
  for (int weaponId : car.weaponIds()) {
    const WeaponBean* weapon = data.WeaponContainer.GetBean(weaponId);
    if (!weapon) continue;
    const WeaponLevelBean* row =
        TableExtension::GetWeaponLevelBean(weaponId, Archive::GetPlayerWeaponLevel(car.id(), weaponId));
    if (!row) continue;
    switch (weapon->type()) {
      case WeaponType::Defence:
        defense += row->effectValue();
        break;
      case WeaponType::Ranged:
        ranged += row->effectValue();
        break;
      case WeaponType::Melee:
        melee += row->effectValue();
        break;
      case WeaponType::AddSpeed:
        speed += row->effectValue();
        speedScale = row->showScale();
        break;
      case WeaponType::AddPower:
        motor += row->effectValue();
        motorScale = row->showScale();
        break;
    }
  }
  auto show = [](engine::ui::UITextField* text, engine::ui::UIProgressBar* bar, int lang, float max,
                 float base, float part) {
    // The casts cut the fraction for the text only, so 12.9 reads as 12 while the bar still uses
    // 12.9.
    metaui::SetText(text, metaui::Format(lang, static_cast<int>(base), static_cast<int>(part)));
    if (bar) bar->SetMax(max);
    UpdateBar(bar, max, base, part);
  };
  // The scale multiplies maximum, car part and module part alike, so it changes the numbers shown
  // but not the proportions of the bar.
  show(uis.speedTxt, uis.speedProgress, 603, speedScale * static_cast<float>(car.maxSpeed()),
       (L.maxRPM() + static_cast<float>(G.speed())) * speedScale, speedScale * speed);
  show(uis.accTxt, uis.accProgress, 604, motorScale * static_cast<float>(car.maxAcceleration()),
       (L.maxMotorTorque() + static_cast<float>(G.acceleration())) * motorScale, motorScale * motor);
  show(uis.fanghuliTxt, uis.fanghuliProgress, 605, static_cast<float>(car.maxHp()),
       static_cast<float>(L.HP() + G.hp()), defense);
  show(uis.meleeHurtTxt, uis.meleeProgress, 606, static_cast<float>(car.maxKnockDamage()),
       static_cast<float>(L.KnockDamage() + G.knockDamage()), melee);
  show(uis.longRangeHurtTxt, uis.longrangeProgress, 607, static_cast<float>(car.maxRomoteDamage()),
       static_cast<float>(L.romoteDamage() + G.romoteDamage()), ranged);
}

void CarAttributeWindow::UpdateBar(engine::ui::UIProgressBar* bar, float max, float levelValue,
                                   float weaponValue) {
  if (!bar) return;
  engine::ui::UIObject* levelPart = bar->GetChild("bar2Image");
  engine::ui::UIObject* weaponPart = bar->GetChild("bar1Image");
  if (!levelPart || !weaponPart) return;
  // A maximum of nearly zero or below empties both parts before anything is divided by it.
  if (max <= 0.01f) {
    levelPart->SetWidth(0);
    weaponPart->SetWidth(0);
    return;
  }
  // k is the overshoot, at least 1. With max 100 and parts 90 and 30 it is 1.2, giving 75% and 25%
  // of the width; with parts 50 and 20 it stays 1 and 30% remains empty.
  const float k = std::max((levelValue + weaponValue) / max, 1.0f);
  // The parts start inside the bar's frame, as far in from its left edge as from its right.
  const float width = bar->width() - 2 * levelPart->x();
  levelPart->SetWidth(width * levelValue / (k * max));
  weaponPart->SetWidth(width * weaponValue / (k * max));
}

}  // namespace game
