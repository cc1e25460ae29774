/*
 * Turns a weapon id and level into live components on a car. The config row decides the path: a
 * support type becomes one component on the car object, while other types get a copy at each body
 * node found and then one in the robot's hand. The results are kept in the car's two maps under
 * the config id, and mirroring walks the robot map.
 */
#include "game/weapons/WeaponMount.h"

#include <string>

#include "game/data/GameDataManager.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/Car.h"
#include "game/weapons/Weapon.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {
namespace {

engine::GameObject* MountAt(const std::string& path, engine::GameObject* node) {
  engine::GameObject* g = ResHelper::Instantiate(path, node->transform());
  if (g) g->transform()->SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
  return g;
}

}  // namespace

void WeaponMount::AddWeapon(Car& car, int cfgId, int level) {
  if (cfgId == 0) return;
  const WeaponBean* cfg = GameDataManager::Instance().WeaponContainer.GetBean(cfgId);
  if (!cfg) {
    engine::Log::Error("不能发现武器配置," + std::to_string(cfgId));
    return;
  }
  // NewWeapon takes the level counted from 0, so level 3 is passed as 2.
  const int index = level - 1;
  if (cfg->type() == WeaponType::AddSpeed || cfg->type() == WeaponType::AddPower) {
    Weapon* weapon = Weapon::NewWeapon(car.gameObject(), &car, false, *cfg, index, 0);
    car.carWeapons_[cfgId] = {engine::Handle<Weapon>(weapon)};
    return;
  }
  std::vector<engine::Handle<Weapon>> mounted;
  engine::Transform* trunk = car.carTruck();
  const std::vector<std::string>& points = cfg->carConnectPoints();
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    engine::GameObject* node =
        trunk ? ResHelper::FindGameObjectByNameInAllChildren(trunk->gameObject(), points[i]) : nullptr;
    if (!node) {
      engine::Log::Error("车辆挂载点为空," + points[i]);
      continue;
    }
    // i is the place in the config's list, not in mounted: with the second of three nodes missing,
    // the two weapons still carry 0 and 2.
    if (engine::GameObject* g = MountAt(cfg->inCarPrefabPath(), node))
      mounted.emplace_back(Weapon::NewWeapon(g, &car, false, *cfg, index, i));
  }
  // Stored before the robot's hand is looked up, so a missing hand node still leaves the body
  // copies in place.
  car.carWeapons_[cfgId] = std::move(mounted);

  // The left point wins when both are named; the right one counts only when the left is empty.
  const std::string& mountName =
      cfg->robotLeftConnectPoint().empty() ? cfg->robotRightConnectPoint() : cfg->robotLeftConnectPoint();
  engine::Transform* robot = car.robotTruck();
  engine::GameObject* mount =
      robot ? ResHelper::FindGameObjectByNameInAllChildren(robot->gameObject(), mountName) : nullptr;
  if (!mount) {
    engine::Log::Error("机甲挂载点为空," + mountName);
    return;
  }
  if (engine::GameObject* g = MountAt(cfg->inRobotPrefabPath(), mount))
    car.robotWeapons_[cfgId] = Weapon::NewWeapon(g, &car, true, *cfg, index, 0);
}

void WeaponMount::MirrorRobotAllWeapon(Car& car, bool right) {
  for (auto& [id, weapon] : car.robotWeapons_)
    if (weapon) weapon->MirrorRobotAllWeapon(right);
}

}  // namespace game
