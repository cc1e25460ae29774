/*
 * Shows a car's remaining hit points as a fill scaled along x. Start hides the bar and colours it,
 * a hit restarts the fill tween and the hide timer, and LateUpdate places the node over the car.
 * Tween and timer are both bound to the bar node, so one Kill clears them together.
 */
#include "game/vehicles/CarPropsHpBar.h"

#include <algorithm>

#include "game/vehicles/Car.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/res/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace game {

void CarPropsHpBar::Start() {
  CarProps::Start();
  if (!bar) {
    engine::Log::Errorf("CarPropsHpBar: \"{}\" has no bar node", gameObject()->name());
    return;
  }
  SetShown(false);
  if (engine::Camera* camera = engine::Camera::main()) mainCameraTrans = camera->transform();
  if (bar->childCount() > 0)
    if (auto* renderer = bar->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>())
      renderer->material.color = car && car->isHost() ? engine::Color::green : engine::Color::red;
}

void CarPropsHpBar::OnGetHurt(int v) {
  (void)v;
  if (!bar || !car) return;
  engine::Transform* node = bar.Get();
  engine::Vector3 scale = node->localScale();
  // The previous tween may be cut short, so the fill first jumps to where it was heading: after a
  // hit to 0.7, a second one to 0.4 eases from 0.7.
  scale.x = targetScale;
  node->SetLocalScale(scale);
  engine::Tweens::Kill(node);
  SetShown(true);
  engine::Tweens::DelayedCall(node, kShowTime, [self = engine::Handle<CarPropsHpBar>(this)] {
    if (CarPropsHpBar* me = self.Get()) me->SetShown(false);
  });
  // A killing blow leaves the hit points below zero; a negative width would mirror the bar.
  targetScale =
      std::clamp(static_cast<float>(car->hp()) / static_cast<float>(std::max(1, car->maxHP())), 0.0f, 1.0f);
  engine::Tweens::ScaleX(node, targetScale, kFillTime);
}

void CarPropsHpBar::SetShown(bool shown) {
  if (engine::Transform* node = bar.Get()) node->gameObject()->SetActive(shown);
  if (engine::Transform* back = plate.Get()) back->gameObject()->SetActive(shown);
}

void CarPropsHpBar::LateUpdate() {
  if (!car) return;
  // Chosen anew on every call, because the car can change form while the bar is up.
  const float height = car->isRobot() ? kRobotHeight : kCarHeight;
  transform()->SetPosition(car->transform()->position() + engine::Vector3{0, height, 0});
  transform()->SetRotation(engine::Quaternion::LookRotation(engine::Vector3::back));
}

}  // namespace game
