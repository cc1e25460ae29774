#pragma once
// The display car of the garage and the try-out offer: it stands on its wheels, switches between car
// and robot form by itself (first after 4 s, then every 8 s) and lets its weapons attack a fixed
// virtual target in front of it. It never drives.
#include "game/vehicles/Car.h"

namespace game {

class CarShow : public Car {
 public:
  static constexpr float kFirstChangeDelay = 4.0f;
  static constexpr float kChangeInterval = 8.0f;

  // The display screens' way to show a car row: its resource under `parent` (the object named after
  // the resource path), built at level 1 and facing along the parent. Null when the resource is
  // missing (logged by the loader). The row must outlive the car (table rows do).
  static CarShow* Create(const CarBean& cfg, engine::Transform* parent);

  void Init() override;
  // Switches to the other form and schedules the next switch.
  void ChangeForm();

  void Update() override;
  void FixedUpdate() override {}
  void OnDestroy() override;

  // Held (kinematic) while the form changes.
  bool holdingForm() const { return holdingForm_; }

 private:
  bool holdingForm_ = false;
};

}  // namespace game
