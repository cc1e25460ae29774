#pragma once
// Scenery whose animation waits for its moment: at once, when the camera comes within a distance of
// it, or once the camera has passed it. Its animation may outlast the host's passing, so it is never
// removed by distance.
#include "game/level/MapProps.h"
#include "platform/core/Handle.h"

namespace engine {
class Animation;
class Animator;
class Transform;
}  // namespace engine

namespace game {

class MapPropsAnimated : public MapProps {
 public:
  enum LaunchMode { immediate = 0, offscreen = 1, distance = 2 };
  static constexpr float kNeverRemovedZ = 999999.0f;

  int launchMode = offscreen;  // a LaunchMode, as an int for content
  engine::Handle<engine::Transform> cameraTrans;
  engine::Handle<engine::Animation> anim;
  engine::Handle<engine::Animator> animator;
  float distanceWithCamera = 80;
  bool isActive = false;  // launched

  MapPropsType type() const override { return MapPropsType::Animated; }
  float localZ() const override { return kNeverRemovedZ; }
  void Enter() override;

  // Holds the animation still and remembers the main camera.
  void Awake() override;
  void Update() override;

 private:
  void LaunchTest();
  void Launch();
};

}  // namespace game
