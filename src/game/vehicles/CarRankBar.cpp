/*
 * Keeps a number above a car: OnRank rewrites the text when the car's callback fires, and
 * LateUpdate moves the node along.
 */
#include "game/vehicles/CarRankBar.h"

#include <string>

#include "game/level/LevelRuntime.h"
#include "game/vehicles/Car.h"
#include "platform/core/Quaternion.h"
#include "platform/render/Camera.h"

namespace game {

void CarRankBar::Start() {
  CarProps::Start();
  if (engine::Camera* camera = engine::Camera::main()) mainCameraTrans = camera->transform();
}

void CarRankBar::OnRank() {
  if (textObj && car) textObj->text = std::to_string(car->rank());
}

void CarRankBar::LateUpdate() {
  if (!car) return;
  const float height = car->isRobot() ? kRobotHeight : kCarHeight;
  const engine::Vector3 over = car->transform()->position() + engine::Vector3{0, height, 0};
  // The height is added before the curve conversion, so the raised point itself is bent; without a
  // level the straight position is used.
  transform()->SetPosition(LevelRuntime::Instance ? LevelRuntime::Instance->ConvertToCurvePos(over) : over);
  transform()->SetRotation(engine::Quaternion::LookRotation(engine::Vector3::back));
}

}  // namespace game
