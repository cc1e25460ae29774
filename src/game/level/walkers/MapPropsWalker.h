#pragma once
// A pedestrian (or creature) that strolls along the roadside: it walks until something is in its
// way, stands a moment, turns a quarter to the left until the way is free, and walks on. A car that hits it
// squarely knocks it over as a rag doll and loses part of its own speed; a glancing touch does nothing.
#include <string>

#include "game/core/Callback.h"
#include "game/core/StateManager.h"
#include "game/level/MapProps.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"

namespace engine {
class Animator;
class Collider;
class Transform;
}  // namespace engine

namespace game {

class MapPropsWalker : public MapProps {
 public:
  // Raised with the walker and the striking collider whenever a walker is knocked over.
  static inline Callback<MapPropsWalker*, engine::Collider*> onBeStriked;

  static constexpr float cBoxCastDistance = 1.0f;
  static constexpr float kGlancingLimit = 0.15f;  // strike fractions below this are ignored
  static constexpr float kThrowMassDivisor = 60.0f;
  static constexpr float kTurnDegrees = -90.0f;
  static constexpr float kTurnSeconds = 0.5f;
  static constexpr const char* kPelvisName = "Bip001 Pelvis";
  static constexpr const char* kSkeletonName = "Bip001";

  StateManager mGameFSM;
  engine::Handle<engine::Collider> mMainCollider;
  engine::Handle<engine::Animator> mMainAnimator;
  engine::Handle<engine::Transform> mSelfTrans;
  engine::Handle<engine::Transform> mRagdollTrans;
  engine::Handle<engine::Transform> mWarning;  // optional warning marker, removed when struck
  engine::Vector3 mBoxCastSize;                // half extents of the look-ahead box
  int mAnimatorWalkingID = 0;
  bool hasWarning = true;
  float mNextCheckTickTime = 0;  // seconds to stand before looking again

  // The fraction of a body's speed a strike takes: half the alignment of the body's velocity with
  // the direction from the body to the walker (0 from the side, 0.5 head on).
  static float StrikeFraction(const engine::Vector3& walkerPosition, const engine::Vector3& bodyPosition,
                              const engine::Vector3& bodyVelocity);

  MapPropsType type() const override { return MapPropsType::Walker; }
  // While flying as a rag doll its pelvis decides when it is removed.
  float localZ() const override;
  void Enter() override;
  // Rag doll: every bone body gets throwVelocity scaled by half its height.
  void Death(const engine::Vector3& throwVelocity);

  bool isWalking() const;
  void SetIsWalking(bool walking);
  // Something within cBoxCastDistance ahead.
  bool ObstacleInView() const;
  // "walk", "idle", "turn"; empty before Enter.
  std::string currentStateName() const;

  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  void BuildStates();
  void SetRootMotion(bool on);

  engine::Tween turnTween_;
  bool hasWalkingParameter_ = false;
};

}  // namespace game
