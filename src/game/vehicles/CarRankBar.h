#pragma once
// The floating running-order number over a racing car, drawn where the bent world shows the car.
#include "game/vehicles/CarProps.h"
#include "platform/anim/TextMesh.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/res/Material.h"

namespace game {

class CarRankBar : public CarProps {
 public:
  static constexpr float kCarHeight = 3.2f;
  static constexpr float kRobotHeight = 4.5f;

  engine::Handle<engine::TextMesh> textObj;
  engine::Handle<engine::Transform> mainCameraTrans;
  float targetScale = 1;      // kept for content; the number does not scale
  engine::Material material;  // kept for content; the text mesh draws itself

  void Start() override;
  void OnRank() override;
  void LateUpdate() override;
};

}  // namespace game
