#pragma once
// A stack of pieces on the road: static decoration until woken, then loose bodies that cars knock
// about. The pieces fly, so the prop is kept 150 units longer than others before removal.
#include "game/level/MapProps.h"

namespace game {

class MapPropsObstacle : public MapProps {
 public:
  static constexpr float kPieceMass = 4.0f;
  static constexpr float kExtraKeepDistance = 150.0f;

  float mRefz = 0;  // kept for content; nothing reads it

  MapPropsType type() const override { return MapPropsType::Obstacle; }
  float localZ() const override;
  // Every body below becomes dynamic with the piece mass, every collider below solid.
  void Enter() override;
};

}  // namespace game
