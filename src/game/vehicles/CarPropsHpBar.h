#pragma once
// The floating hit-point bar over a car: hidden until the car is hit, then shown for 3 s after the
// last hit while its fill eases to the car's remaining share of hit points.
#include "game/vehicles/CarProps.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace game {

class CarPropsHpBar : public CarProps {
 public:
  static constexpr float kShowTime = 3.0f;
  static constexpr float kFillTime = 0.3f;
  static constexpr float kCarHeight = 2.5f;
  static constexpr float kRobotHeight = 3.5f;

  engine::Handle<engine::Transform> bar;  // its first child carries the bar's mesh renderer
  // Optional back plate (the full length the fill shrinks along); shown and hidden with the bar, so
  // that a car not yet hit carries no empty bar.
  engine::Handle<engine::Transform> plate;
  engine::Handle<engine::Transform> mainCameraTrans;
  float targetScale = 1;  // fill fraction

  void Start() override;
  void OnGetHurt(int v) override;
  void LateUpdate() override;

 private:
  void SetShown(bool shown);
};

}  // namespace game
