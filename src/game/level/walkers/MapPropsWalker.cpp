/*
 * Runs a roadside figure as a small state machine and turns it into a rag doll when a body strikes
 * it. Enter collects the components, sizes the look-ahead box and starts in "idle"; Update then
 * ticks the machine, which moves between "idle", "walk" and "turn" on what ObstacleInView reports.
 * OnTriggerEnter ends this: it works out how square the hit was, slows the striking body, calls
 * Death and then raises onBeStriked. The running flag gates both Update and the trigger, so a dead
 * walker neither moves nor is struck again.
 */
#include "game/level/walkers/MapPropsWalker.h"

#include <cmath>
#include <vector>

#include "game/res/ResHelper.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

namespace game {

// Only the angle matters, not the speed. With the walker 45 degrees off the body's path the dot
// product is about 0.71 and the result about 0.35. Because of fabs, a body moving away from the
// walker scores the same as one moving towards it.
float MapPropsWalker::StrikeFraction(const engine::Vector3& walkerPosition,
                                     const engine::Vector3& bodyPosition,
                                     const engine::Vector3& bodyVelocity) {
  const engine::Vector3 toWalker = (walkerPosition - bodyPosition).normalized();
  return 0.5f * std::fabs(engine::Vector3::Dot(toWalker, bodyVelocity.normalized()));
}

float MapPropsWalker::localZ() const {
  // The pelvis handle is filled in Enter, so from then on its world z is used while the walker
  // still stands as well as after the throw. Without a pelvis the base value applies.
  if (engine::Transform* pelvis = mRagdollTrans.Get()) return pelvis->position().z;
  return MapProps::localZ();
}

void MapPropsWalker::Enter() {
  SetRunning(true);
  mSelfTrans = transform();
  engine::Animator* animator = GetComponent<engine::Animator>();
  if (animator == nullptr) animator = GetComponentInChildren<engine::Animator>(true);
  mMainAnimator = animator;
  engine::Collider* collider = GetComponent<engine::Collider>();
  mMainCollider = collider;
  // As a trigger the walker gives no physical push, so a hit arrives in OnTriggerEnter and the
  // striker's loss of speed is applied there by hand.
  if (collider) collider->SetIsTrigger(true);
  SetRootMotion(false);
  if (engine::GameObject* pelvis = ResHelper::FindGameObjectByNameInAllChildren(gameObject(), kPelvisName))
    mRagdollTrans = pelvis->transform();

  if (collider) {
    engine::Bounds bounds = collider->bounds();
    // A collider added this frame has no shape until the world catches up.
    if (bounds.extents == engine::Vector3::zero) {
      engine::PhysicsWorld::Instance().Sync();
      bounds = collider->bounds();
    }
    const engine::Vector3 size = bounds.size();
    // Half the collider's size plus a margin. A collider of 0.6 x 1.8 x 0.4 gives half extents of
    // 0.35, 1.9 and 0.25.
    mBoxCastSize = {0.05f + 0.5f * size.x, 1.0f + 0.5f * size.y, 0.05f + 0.5f * size.z};
  } else {
    engine::Log::Errorf("MapPropsWalker {}: no collider on the walker; it never looks ahead or is struck",
                        name());
  }

  BuildStates();
  mGameFSM.NextState("idle");
  mAnimatorWalkingID = engine::Animator::StringToHash("walking");
  hasWalkingParameter_ = animator != nullptr && animator->HasParameter("walking");
}

// Clearing first lets Enter run again without leaving earlier states behind. The callbacks of each
// state are given in the order enter, tick, leave.
void MapPropsWalker::BuildStates() {
  mGameFSM.Clear();
  // Root motion is on only in this state, so the walking animation carries the figure forward here
  // and not while it stands or turns.
  mGameFSM.Add(
      "walk",
      [this](State&) {
        SetIsWalking(true);
        SetRootMotion(true);
      },
      [this](State&) {
        if (ObstacleInView()) mGameFSM.NextState("idle");
      },
      [this](State&) { SetRootMotion(false); });
  mGameFSM.Add(
      "idle",
      [this](State&) {
        SetIsWalking(false);
        // Drawn anew on every entry. With a draw of 1.2 the walker looks ahead on the first tick
        // after 1.2 seconds, then turns if blocked or walks if free.
        mNextCheckTickTime = engine::Random::Range(0.5f, 2.5f);
      },
      [this](State& state) {
        if (state.TickTime > mNextCheckTickTime) mGameFSM.NextState(ObstacleInView() ? "turn" : "walk");
      },
      nullptr);
  mGameFSM.Add(
      "turn",
      [this](State&) {
        SetIsWalking(true);
        engine::Transform* self = mSelfTrans.Get();
        if (self == nullptr) return;
        // This state has no tick, so the tween's completion is its way out. If the way is still
        // blocked the walker goes back to "idle", waits again and then turns another quarter. The
        // handle keeps the callback from touching a walker that no longer exists.
        turnTween_ = engine::Tweens::LocalRotateBy(self, engine::Vector3(0, kTurnDegrees, 0), kTurnSeconds)
                         .SetEase(engine::Ease::InOutSine)
                         .OnComplete([self = engine::Handle<MapPropsWalker>(this)] {
                           if (MapPropsWalker* walker = self.Get())
                             walker->mGameFSM.NextState(walker->ObstacleInView() ? "idle" : "walk");
                         });
      },
      nullptr, nullptr);
}

bool MapPropsWalker::isWalking() const {
  const engine::Animator* animator = mMainAnimator.Get();
  return animator && hasWalkingParameter_ && animator->GetBool(mAnimatorWalkingID);
}

void MapPropsWalker::SetIsWalking(bool walking) {
  engine::Animator* animator = mMainAnimator.Get();
  if (animator && hasWalkingParameter_) animator->SetBool(mAnimatorWalkingID, walking);
}

void MapPropsWalker::SetRootMotion(bool on) {
  if (engine::Animator* animator = mMainAnimator.Get()) animator->applyRootMotion = on;
}

bool MapPropsWalker::ObstacleInView() const {
  const engine::Collider* collider = mMainCollider.Get();
  const engine::Transform* self = mSelfTrans.Get();
  // Without a collider nothing counts as an obstacle, so such a walker never turns.
  if (collider == nullptr || self == nullptr) return false;
  engine::RaycastHit hit;
  return engine::Physics::BoxCast(collider->bounds().center, mBoxCastSize, self->forward(), hit,
                                  self->rotation(), cBoxCastDistance, engine::Physics::AllLayers);
}

std::string MapPropsWalker::currentStateName() const {
  const State* state = mGameFSM.CurState();
  return state ? state->Name : std::string();
}

void MapPropsWalker::Update() {
  if (isRunning()) mGameFSM.Update(engine::Time::deltaTime());
}

void MapPropsWalker::OnTriggerEnter(engine::Collider* other) {
  if (!isRunning() || other == nullptr) return;
  engine::Rigidbody* body = other->GetComponentInParent<engine::Rigidbody>();
  if (body == nullptr) return;
  const engine::Vector3 velocity = body->velocity();
  const float h = StrikeFraction(transform()->position(), body->position(), velocity);
  // The fraction is half the cosine, so the limit of 0.15 drops hits more than about 72 degrees
  // off the line to the walker.
  if (h < kGlancingLimit) return;
  // Uses the velocity read before the body is slowed. At speed 20, fraction 0.4 and mass 120 the
  // throw is 20 * 0.4 * 120 / 60 = 16, and the body goes on at 12.
  const engine::Vector3 throwVelocity = velocity * (h * body->mass() / kThrowMassDivisor);
  body->SetVelocity(velocity * (1.0f - h));
  Death(throwVelocity);
  onBeStriked.Invoke(this, other);
}

void MapPropsWalker::Death(const engine::Vector3& throwVelocity) {
  SetEnabled(false);
  SetRunning(false);
  // A turn under way would otherwise go on rotating the fallen figure.
  turnTween_.Kill();
  if (engine::Collider* collider = mMainCollider.Get()) collider->SetEnabled(false);
  // A running animator would keep posing the bones against the physics.
  if (engine::Animator* animator = mMainAnimator.Get()) animator->SetEnabled(false);
  if (engine::Transform* warning = mWarning.Get()) engine::Destroy(warning->gameObject());
  engine::Transform* skeleton = transform()->Find(kSkeletonName);
  if (skeleton == nullptr) return;
  skeleton->gameObject()->SetActive(true);
  // Our figures are rigid meshes beside the skeleton rather than a skin bound to its bones, so the
  // standing figure goes away when the rag doll takes over.
  const std::vector<engine::Transform*> parts = transform()->children();
  for (engine::Transform* part : parts)
    if (part != skeleton) part->gameObject()->SetActive(false);
  // Higher bones fly faster: at a world height of 1.6 a bone gets 0.8 of the throw velocity, at
  // ground level none, so the figure topples.
  for (engine::Rigidbody* bone : skeleton->GetComponentsInChildren<engine::Rigidbody>(true))
    bone->SetVelocity(throwVelocity * (0.5f * bone->transform()->position().y));
}

}  // namespace game
