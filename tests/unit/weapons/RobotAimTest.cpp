// The robot gun raises the hand on its target's side and turns the head there while it attacks, and
// lets go of the robot's IK pass when the attack is over.
#include "game/vehicles/AnimatorIKHolder.h"
#include "game/weapons/RemoteWeapon.h"
#include "platform/anim/Animator.h"
#include "support/CarTestAccess.h"
#include "unit/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

using engine::AvatarIKGoal;

TEST_F(WeaponsTest, RobotGunAimsHeadAndTheHandOnTheTargetsSideThroughTheIkPass) {
  game::WeaponBean w = AddWeapon(30, game::WeaponType::Ranged, 10);
  w.m_inRobotPrefabPath = "W/Robot";
  w.m_robotLeftConnectPoint = "L";
  w.m_robotRightConnectPoint = "R";
  w.m_bulletIds = {kShotId};
  w.m_bulletFirePoints = {"gun"};
  Store(w);
  engine::Resources::RegisterTemplate("W/Robot", [](engine::Transform* parent) {
    engine::GameObject* g = engine::GameObject::Create("model", parent);
    engine::GameObject::Create("gun", g->transform());
    return g;
  });
  MakeRuntime();
  float x = 0;
  // One counter per side, declared outside the loop because the first car and its listener are
  // still running during the second pass and would otherwise write to a variable that is gone.
  int calls[2] = {0, 0};
  for (const float side : {-6.0f, 6.0f}) {
    SCOPED_TRACE(side);
    x += 50;  // far apart, one shooter and one target each
    game::Car* car = MakeCar<StillHost>({x, 0, 0});
    engine::GameObject* robot = engine::GameObject::Create("robot", car->transform());
    engine::GameObject::Create("L", robot->transform())->transform()->SetLocalPosition({-1, 1, 0});
    engine::GameObject::Create("R", robot->transform())->transform()->SetLocalPosition({1, 1, 0});
    game::CarTestAccess::robotTruck(*car) = robot->transform();
    auto* animator = robot->AddComponent<engine::Animator>();
    engine::AnimatorLayer layer;
    // The animator calls its IK callback only for layers with this switched on; without it neither
    // the gun nor the other listener would run.
    layer.ikPass = true;
    layer.states = {{"idle", nullptr, 1.0f, true}};
    animator->SetLayers({layer});
    game::CarTestAccess::robotAnimator(*car) = animator;
    auto* holder = robot->AddComponent<game::AnimatorIKHolder>();
    game::CarTestAccess::robotIkHolder(*car) = holder;
    // Someone else already listening keeps being called (the car stays for the whole test).
    int& otherCalls = calls[side > 0];
    // This listener is in place before the gun attacks, so the gun has to pass calls on to it
    // while it uses the slot. The captured reference leads to the array element, not to the loop's
    // local name.
    holder->onIkCall = [&otherCalls](int) { ++otherCalls; };
    auto* ai = MakeCar<StillAI>({x + side, 0, 15});
    car->AddWeapon(30, 1);
    auto* gun = static_cast<game::RemoteWeapon*>(game::CarTestAccess::robotWeapons(*car)[30].Get());
    ASSERT_NE(gun, nullptr);
    gun->target = ai->transform();
    gun->holdTime = 5;

    Steps(1);
    ASSERT_TRUE(gun->isUse);
    // Head and hand share one aim point, 1.2 above the target's origin.
    const engine::Vector3 aim = ai->transform()->position() + engine::Vector3(0, 1.2f, 0);
    // A target at x - 6 calls for the left hand and one at x + 6 for the right. The other hand
    // must keep weight 0, so that its animation is left alone.
    const AvatarIKGoal raised = side < 0 ? AvatarIKGoal::LeftHand : AvatarIKGoal::RightHand;
    const AvatarIKGoal other = side < 0 ? AvatarIKGoal::RightHand : AvatarIKGoal::LeftHand;
    EXPECT_EQ(gun->targetIsLeft, side < 0);
    EXPECT_FLOAT_EQ(animator->GetLookAtWeight(), 1.0f);
    EXPECT_EQ(animator->GetLookAtPosition(), aim);
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(raised), 1.0f);
    EXPECT_EQ(animator->GetIKPosition(raised), aim);
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(other), 0.0f);
    Steps(1);
    // Two steps have run since the listener was set, with one IK call in each, so a gun that
    // replaced the listener instead of chaining it would leave this at 0.
    EXPECT_EQ(otherCalls, 2);

    gun->Break();
    // The weights are read after one more pass, which shows that the gun no longer sets them once
    // its attack is broken off. The same pass brings the other listener's count from 2 to 3.
    Steps(1);
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(raised), 0.0f);
    EXPECT_FLOAT_EQ(animator->GetLookAtWeight(), 0.0f);
    EXPECT_EQ(otherCalls, 3) << "the earlier listener is handed back its slot";
  }
}

}  // namespace
}  // namespace weaponstest
