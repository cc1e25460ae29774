#pragma once
// The camera rig of a level: a showcase view at the start, smooth following of the player's car
// during the race, a fixed end view at the finish, and a shake when the player's car dies.
//
// The rig is a small hierarchy set up with the level content: the rig object (moved and rotated
// here), its first child "BreathCamera" with the idle breathing animation, that child's child
// "ShakeCamera" with the shake animation, and the camera object (`cameraTransform`) below them.
// The rig lives on the level root, so each level makes a new one; the newest rig is the instance.
#include <optional>

#include "game/core/SingletonBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector3.h"

namespace engine {
class Animation;
class Transform;
}  // namespace engine

namespace game {

class Car;

class FollowCamera : public SingletonBehaviour<FollowCamera> {
 public:
  // Rig goal while following: offsets are added to the followed point, sideways motion is damped.
  static constexpr float kTargetSmoothFactor = 0.013f;
  static constexpr float kIdlingSmoothFactor = 0.01f;  // finger up: the camera keeps closer
  static constexpr float kWreckSmoothFactor = 0.03f;   // after death: a slower drift
  static constexpr float kWreckMinY = -3.0f;           // a wreck falling off the map is not followed down
  static constexpr float kEaseInPerSecond = 0.6f;      // follow ease-in reaches full strength in 1.67 s
  static constexpr float kEndViewDelay = 0.6f;

  float horizontalFactor = 0.1f;  // share of the target's x the rig does not follow
  float smoothness = 0.1f;        // base smoothing time, seconds
  engine::Handle<Car> target;
  engine::Handle<engine::Transform> targetTrans;  // followed when there is no target (the wreck)
  engine::Vector3 posOffset;
  engine::Vector3 curVel;
  engine::Handle<engine::Animation> shakeCamAnim;
  engine::Vector3 eulerAngles;  // degrees
  bool startFollow = false;
  engine::Handle<engine::GameObject> cameraTransform;  // the camera object inside the rig
  engine::Handle<engine::GameObject> breathAnim;       // the object whose Animation breathes
  float yFollowSpeedScale = 0;
  bool isEnd = false;  // end view reached; no more shakes
  engine::Vector3 targetPosCache;

  // Offset and angles of the level, each optional. Without an offset the following starts at full
  // strength. The rig turns to the angles while the camera object keeps its world pose.
  void SetFollowPara(const std::optional<engine::Vector3>& offset,
                     const std::optional<engine::Vector3>& angles);
  void StartShowPlayer();
  // Begins following; the camera object glides from the showcase pose into the chase pose.
  void StartRun();
  // Plays the shake animation unless the end view is reached.
  void Shake();
  // After a short delay the rig parks over x 0, z `endZ` and stops following; a second call within
  // the delay replaces the first.
  void ChangeToEndView(float endZ);
  void ShowCamera();
  void HideCamera();

  engine::Transform* cameraNode() const;
  engine::Animation* breathAnimation() const;

  void Awake() override;
  void LateUpdate() override;

  // One following step of `dt` seconds (the frame hook uses the frame time).
  void FollowStep(float dt);
};

}  // namespace game
