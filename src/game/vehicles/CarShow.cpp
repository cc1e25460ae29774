#include "game/vehicles/CarShow.h"

#include "game/res/ResHelper.h"
#include "game/vehicles/IWheels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace game {

CarShow* CarShow::Create(const CarBean& cfg, engine::Transform* parent) {
  engine::GameObject* go = ResHelper::Instantiate(cfg.prefabPath(), parent);
  if (!go) return nullptr;
  go->SetName(cfg.prefabPath());
  auto* car = go->AddComponent<CarShow>();
  car->SetCfg(&cfg);
  car->SetAttribute(1);
  car->Init();
  go->transform()->SetLocalRotation(engine::Quaternion::identity);
  return car;
}

void CarShow::Init() {
  isShowCase_ = true;
  Car::Init();
  if (!_isInit) return;
  // Init's Stop left the body kinematic; the display car rests on its braked wheels instead.
  if (engine::Rigidbody* rb = body()) rb->SetIsKinematic(false);
  if (engine::Animator* animator = robotAnimator()) animator->speed = 1;
  engine::Tweens::DelayedCall(gameObject(), kFirstChangeDelay, [this] { ChangeForm(); });
}

void CarShow::ChangeForm() {
  engine::Tweens::Kill(gameObject());
  // Between the forms neither body is there to stand on (the old one goes at once, the new one comes
  // after the transform effect): the car is held where it is until the new form stands on its wheels,
  // or it would fall through the stage.
  if (engine::Rigidbody* rb = body()) {
    rb->SetIsKinematic(true);
    holdingForm_ = true;
  }
  // The energy is 0, so the robot form starts no drain and stays until the next switch.
  if (isRobot_)
    TransformToCar(false);
  else
    TransformToRobot(false);
  engine::Tweens::DelayedCall(gameObject(), kChangeInterval, [this] { ChangeForm(); });
}

void CarShow::Update() {
  if (!_isInit) return;
  if (holdingForm_) {
    engine::Transform* form = isRobot() ? robotTruck() : carTruck();
    if (form && form->gameObject()->activeSelf()) {
      holdingForm_ = false;
      if (engine::Rigidbody* rb = body()) rb->SetIsKinematic(false);
    }
  }
  if (IWheels* set = wheels()) set->SyncWheelModel(engine::Time::deltaTime(), false);
}

void CarShow::OnDestroy() {
  Car::OnDestroy();
  // The trail space was never parented to the car, so it does not go with it.
  if (engine::Transform* trace = particleTraceNode()) engine::Destroy(trace->gameObject());
}

}  // namespace game
