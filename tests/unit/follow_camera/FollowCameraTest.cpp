/*
 * Checks how FollowCamera chases a car, eases in, parks at the end of a level and takes its
 * settings from content. MakeRig builds the rig and its chain of child nodes, MakeCar supplies a
 * target, and Frames advances the engine in fixed steps, so expected positions and times can be
 * worked out by hand. The usual order is to create the rig, pass the level's offset and angles to
 * SetFollowPara, set the target and call StartRun, which begins the following. The rigs share
 * FollowCamera::Instance, which points to the newest one, and the engine is reset around each
 * test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "game/battle/BattleComponents.h"
#include "game/battle/FollowCamera.h"
#include "game/level/CameraRig.h"
#include "game/vehicles/CarHost.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/res/Prefab.h"

using namespace engine;
using game::FollowCamera;

namespace {

// Sixty steps make one second, so Frames(30) stands for 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

// A short, non-looping clip that moves localPosition.x from 0 to 0.2 in half a second. The tests
// need it only so that an Animation has something to play.
ClipPtr WiggleClip(const std::string& name) {
  nlohmann::json j = {
      {"name", name},
      {"loop", false},
      {"curves", {{{"path", ""}, {"property", "localPosition.x"}, {"keys", {{0, 0}, {0.5, 0.2}}}}}}};
  std::string error;
  auto clip = AnimationClip::FromJson(j, error);
  EXPECT_TRUE(clip) << error;
  // If parsing fails, the error has been reported and an empty clip stands in, so the null result
  // is never dereferenced.
  return std::make_shared<AnimationClip>(clip ? *clip : AnimationClip{});
}

// Compares each component with an absolute tolerance. Angle checks mostly pass a looser 1e-2, as
// they go through rotations and back.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class FollowCameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }

  // Rig at `pos` with the angles `euler`: Rig / BreathCamera / ShakeCamera / Camera.
  FollowCamera* MakeRig(Vector3 pos = {0, 6, -9}, Vector3 euler = {20, 0, 0}) {
    auto* rig = GameObject::Create("CameraRoot");
    rig->transform()->SetPosition(pos);
    rig->transform()->SetEulerAngles(euler);
    auto* breath = GameObject::Create("BreathCamera", rig->transform());
    auto* breathAnim = breath->AddComponent<Animation>();
    breathAnim->AddClip(WiggleClip("breath"));
    breathAnim->Play();  // the showcase breathing
    auto* shake = GameObject::Create("ShakeCamera", breath->transform());
    // Shakes must start on request alone, otherwise the isPlaying checks would prove nothing.
    shake->AddComponent<Animation>()->playAutomatically = false;
    shake->GetComponent<Animation>()->AddClip(WiggleClip("shake"));
    auto* cam = GameObject::Create("Camera", shake->transform());
    // The camera gets an offset and a tilt of its own, so that keeping its pose or gliding it to
    // zero is visible.
    cam->transform()->SetLocalPosition({0, 1, -2});
    cam->transform()->SetLocalEulerAngles({5, 0, 0});
    // Added once the pose is set and the children exist, because on creation the component takes
    // over the rig's position and angles and finds the ShakeCamera animation. The two fields below
    // are assigned after that.
    auto* fc = rig->AddComponent<FollowCamera>();
    fc->cameraTransform = cam;
    fc->breathAnim = breath;
    return fc;
  }

  static game::CarHost* MakeCar(Vector3 pos) {
    auto* go = GameObject::Create("Host");
    go->transform()->SetPosition(pos);
    return go->AddComponent<game::CarHost>();
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::RunFrame(kFrame);
  }
};

TEST_F(FollowCameraTest, CreationTakesTheRigPoseAndTheNewestRigIsTheInstance) {
  FollowCamera* first = MakeRig({1, 6, -9}, {20, 10, 0});
  EXPECT_EQ(FollowCamera::Instance.Get(), first);
  ExpectNear(first->posOffset, {1, 6, -9});
  ExpectNear(first->eulerAngles, {20, 10, 0}, 1e-2f);
  ASSERT_TRUE(first->shakeCamAnim);
  EXPECT_EQ(first->shakeCamAnim->gameObject()->name(), "ShakeCamera");
  EXPECT_FLOAT_EQ(first->horizontalFactor, 0.1f);
  EXPECT_FLOAT_EQ(first->smoothness, 0.1f);

  // The next level's rig appears while the old one waits for its end-of-frame destruction.
  Handle<FollowCamera> old = first;
  // Destroy takes effect at the end of the frame, so both rigs exist when the second is created.
  // The old one's late destruction must not clear Instance.
  Destroy(first->gameObject());
  FollowCamera* second = MakeRig();
  EXPECT_EQ(FollowCamera::Instance.Get(), second);
  Frames(1);
  EXPECT_FALSE(old);
  EXPECT_EQ(FollowCamera::Instance.Get(), second);
}

TEST_F(FollowCameraTest, SetFollowParaTurnsTheRigButKeepsTheCameraWhereItIs) {
  FollowCamera* fc = MakeRig({0, 6, -9}, {20, 0, 0});
  Transform* cam = fc->cameraNode();
  // The world pose is recorded before the rig turns. To keep it, the camera's local pose has to
  // absorb the change from (20, 0, 0) to (30, 15, 0).
  const Vector3 camPos = cam->position();
  const Vector3 camForward = cam->forward();

  fc->SetFollowPara(std::nullopt, Vector3{30, 15, 0});
  ExpectNear(fc->transform()->eulerAngles(), {30, 15, 0}, 1e-2f);
  ExpectNear(cam->position(), camPos);
  ExpectNear(cam->forward(), camForward);
  // No offset: the rig's own start position stays the offset and the ease-in is skipped.
  ExpectNear(fc->posOffset, {0, 6, -9});
  EXPECT_FLOAT_EQ(fc->yFollowSpeedScale, 1);

  FollowCamera* other = MakeRig();
  other->SetFollowPara(Vector3{0, 4, -7}, std::nullopt);
  ExpectNear(other->posOffset, {0, 4, -7});
  ExpectNear(other->eulerAngles, {20, 0, 0}, 1e-2f);
  // Giving an offset starts the ease-in at 0, whereas leaving it out sets the scale straight to 1.
  EXPECT_FLOAT_EQ(other->yFollowSpeedScale, 0);
}

TEST_F(FollowCameraTest, FollowsTheCarWithDampedSidewaysMotionAndTheLevelAngles) {
  FollowCamera* fc = MakeRig();
  fc->SetFollowPara(Vector3{0, 5, -8}, Vector3{25, 0, 0});
  game::CarHost* car = MakeCar({-2, 0, 30});
  fc->target = car;

  Frames(3);
  ExpectNear(fc->transform()->position(), {0, 6, -9}, 1e-4f);  // no following in the showcase view

  fc->StartRun();
  Frames(1);
  // x = -2 * (1 - 0.1): a car 2 units left is followed at 1.8.
  ExpectNear(fc->targetPosCache, {-1.8f, 5, 22});
  // Four seconds, enough for the damped motion to settle within the tolerance.
  Frames(240);
  ExpectNear(fc->transform()->position(), {-1.8f, 5, 22}, 1e-2f);
  ExpectNear(fc->transform()->eulerAngles(), {25, 0, 0}, 1e-2f);

  fc->horizontalFactor = 0.5f;
  car->transform()->SetPosition({4, 1, 50});
  Frames(1);
  // With the factor at 0.5, x = 4 * (1 - 0.5) = 2; y = 1 + 5 and z = 50 - 8 come from the offset
  // without damping.
  ExpectNear(fc->targetPosCache, {2, 6, 42});
}

TEST_F(FollowCameraTest, EaseInGrowsOverOneAndTwoThirdSecondsOncePerLevel) {
  FollowCamera* fc = MakeRig();
  fc->SetFollowPara(Vector3{0, 5, -8}, std::nullopt);
  fc->target = MakeCar({0, 0, 0});
  fc->StartRun();
  Frames(30);
  // The scale grows by 0.6 per second, so half a second gives 0.3 and the full 1.0 takes 1 / 0.6 =
  // 1.67 s.
  EXPECT_NEAR(fc->yFollowSpeedScale, 0.3f, 1e-3f);
  fc->StartShowPlayer();
  Frames(30);
  EXPECT_NEAR(fc->yFollowSpeedScale, 0.3f, 1e-3f) << "not growing while not following";
  fc->StartRun();  // a rebirth: no reset
  Frames(90);
  // A further 1.5 s would add 0.9 to the kept 0.3; the scale stops at 1 instead of reaching 1.2.
  EXPECT_FLOAT_EQ(fc->yFollowSpeedScale, 1.0f);
}

TEST_F(FollowCameraTest, FirstFollowStepIsDampedByTheEaseIn) {
  // Two identical rigs chasing the same jump; the one still easing in moves less in the first frame.
  FollowCamera* easing = MakeRig({0, 0, 0}, {0, 0, 0});
  FollowCamera* full = MakeRig({0, 0, 0}, {0, 0, 0});
  easing->SetFollowPara(Vector3{0, 0, 0}, std::nullopt);
  full->SetFollowPara(std::nullopt, std::nullopt);
  // Without an offset the rig's start position is used; setting it here keeps both rigs on the
  // same target, so the ease-in is their one difference.
  full->posOffset = {0, 0, 0};
  game::CarHost* car = MakeCar({0, 0, 10});
  for (FollowCamera* fc : {easing, full}) {
    fc->target = car;
    // Sets the flag and steps by hand instead of calling StartRun, which keeps the camera glide
    // and the frame loop out of the comparison.
    fc->startFollow = true;
    fc->curVel = {0, 0, 50};
    fc->FollowStep(kFrame);
  }
  EXPECT_LT(easing->transform()->position().z, full->transform()->position().z);
}

TEST_F(FollowCameraTest, WreckIsFollowedSlowerAndNeverBelowTheFloor) {
  FollowCamera* fc = MakeRig({0, 0, 0}, {0, 0, 0});
  fc->SetFollowPara(Vector3{0, 5, -8}, std::nullopt);
  game::CarHost* car = MakeCar({0, 0, 20});
  auto* wreck = GameObject::Create("Wreck");
  wreck->transform()->SetPosition({3, -50, 20});
  fc->target = car;
  // Both targets are set, and the car wins as long as it exists.
  fc->targetTrans = wreck->transform();
  fc->startFollow = true;

  // The same step with the car and with the wreck: the wreck's smoothing time is 0.03 / 0.013 longer.
  fc->FollowStep(kFrame);
  const float carStep = fc->transform()->position().z;
  // Immediate destruction empties the target handle without running a frame, which would move the
  // rig.
  DestroyImmediate(car->gameObject());  // a destroyed car counts as none
  // Position and velocity go back to the start, so the two steps differ only in what is followed.
  fc->transform()->SetPosition({0, 0, 0});
  fc->curVel = {};
  fc->FollowStep(kFrame);
  // The wreck's height of -50 is raised to the floor of -3 before the offset of 5 is added, giving
  // 2. Its x of 3 is taken whole, without the sideways factor used for the car.
  ExpectNear(fc->targetPosCache, {3, -3 + 5, 12});
  Vector3 vel;
  // The smoothing time is the default smoothness 0.1 times 0.03, or 0.003 s, with no speed limit.
  const Vector3 expected = Vector3::SmoothDamp({0, 0, 0}, {3, 2, 12}, vel, 0.1f * 0.03f,
                                               std::numeric_limits<float>::infinity(), kFrame);
  ExpectNear(fc->transform()->position(), expected);
  EXPECT_LT(fc->transform()->position().z, carStep);
}

TEST_F(FollowCameraTest, WithNothingToFollowTheRigStaysAndKeepsItsRotation) {
  FollowCamera* fc = MakeRig({1, 2, 3}, {10, 0, 0});
  // Differs from the rig's real pitch of 10, so turning without a target would show as a drift
  // towards 40.
  fc->eulerAngles = {40, 0, 0};
  fc->StartRun();
  Frames(10);
  ExpectNear(fc->transform()->position(), {1, 2, 3});
  ExpectNear(fc->transform()->eulerAngles(), {10, 0, 0}, 1e-2f);
}

TEST_F(FollowCameraTest, StartRunGlidesTheCameraIntoTheChasePoseAndStopsBreathing) {
  FollowCamera* fc = MakeRig();
  Animation* breath = fc->breathAnimation();
  ASSERT_TRUE(breath);
  EXPECT_TRUE(breath->isPlaying());
  fc->StartRun();
  EXPECT_FALSE(breath->isPlaying());
  Frames(30);
  EXPECT_GT(fc->cameraNode()->localPosition().magnitude(), 1e-3f) << "half way";
  // 65 frames in all, about 1.08 s: the glide is still under way at 0.5 s and must be finished
  // here.
  Frames(35);
  ExpectNear(fc->cameraNode()->localPosition(), {0, 0, 0});
  // A pitch of -12 degrees, read back in the 0 to 360 range.
  ExpectNear(fc->cameraNode()->localEulerAngles(), {348, 0, 0}, 1e-2f);
}

TEST_F(FollowCameraTest, EndViewParksTheRigAfterTheDelayAndSilencesShakes) {
  FollowCamera* fc = MakeRig({0, 6, -9}, {0, 0, 0});
  fc->SetFollowPara(Vector3{0, 5, -8}, std::nullopt);
  fc->target = MakeCar({2, 0, 100});
  fc->StartRun();
  Frames(10);

  fc->Shake();
  EXPECT_TRUE(fc->shakeCamAnim->isPlaying());
  // Stopped by hand, so the last check of the test starts from a silent animation.
  fc->shakeCamAnim->Stop();

  fc->ChangeToEndView(500);
  Frames(30);  // 0.5 s: a second call within the delay replaces the first
  EXPECT_FALSE(fc->isEnd);
  // Restarts the delay. After the next 30 frames the first call is a full second old, and would
  // have fired if it were still pending.
  fc->ChangeToEndView(700);
  Frames(30);
  EXPECT_FALSE(fc->isEnd) << "the replaced call must not fire";
  // 38 frames after the second call, about 0.63 s, so the delay must end between 0.5 s and that
  // point.
  Frames(8);
  ASSERT_TRUE(fc->isEnd);
  EXPECT_FALSE(fc->target);
  const Vector3 parked = fc->transform()->position();
  // The parked rig is centred on x = 0 although the car was at x = 2. Its z is the argument of the
  // second call, and its height is that of the last follow target.
  EXPECT_FLOAT_EQ(parked.x, 0);
  EXPECT_FLOAT_EQ(parked.z, 700);
  EXPECT_FLOAT_EQ(parked.y, fc->targetPosCache.y);
  Frames(5);
  // Child 0 is the BreathCamera node; the end view moves it to a fixed place inside the parked
  // rig.
  Transform* view = fc->transform()->GetChild(0);
  ExpectNear(view->localPosition(), {9.15f, 35.13f, 38.92f});
  ExpectNear(fc->transform()->position(), parked);  // nothing to follow any more

  fc->Shake();
  EXPECT_FALSE(fc->shakeCamAnim->isPlaying());
}

// The level, the cars and the weapons reach the rig without knowing it: their calls go to the newest
// rig, and to nothing once it is gone.
TEST_F(FollowCameraTest, LevelSideCallsReachTheNewestRigOnly) {
  // Created first, so Instance moves on to the second rig, and this one must stay untouched by the
  // calls below.
  FollowCamera* old = MakeRig();
  FollowCamera* fc = MakeRig({0, 6, -9}, {0, 0, 0});
  fc->target = MakeCar({2, 0, 100});
  fc->StartRun();
  Frames(10);

  game::CameraRig::Shake();
  EXPECT_TRUE(fc->shakeCamAnim->isPlaying());
  EXPECT_FALSE(old->shakeCamAnim->isPlaying());
  game::CameraRig::ChangeToEndView(640);
  Frames(40);
  ASSERT_TRUE(fc->isEnd);
  EXPECT_FLOAT_EQ(fc->transform()->position().z, 640);
  EXPECT_FALSE(old->isEnd);

  Destroy(fc->gameObject());
  Destroy(old->gameObject());
  // One frame carries out both deferred destructions, so the calls below find no rig.
  Frames(1);
  game::CameraRig::Shake();  // no rig: nothing happens
  game::CameraRig::ChangeToEndView(700);
  // Runs past the end-view delay, so a call that had been scheduled would show itself; finishing
  // without a crash is the whole check.
  Frames(40);
}

TEST_F(FollowCameraTest, HideAndShowSwitchTheWholeRig) {
  FollowCamera* fc = MakeRig();
  fc->HideCamera();
  EXPECT_FALSE(fc->gameObject()->activeSelf());
  // The camera's own flag is not what changes: it is off because its ancestor, the rig, is
  // inactive.
  EXPECT_FALSE(fc->cameraTransform->activeInHierarchy());
  fc->ShowCamera();
  EXPECT_TRUE(fc->cameraTransform->activeInHierarchy());
}

TEST_F(FollowCameraTest, ContentSetsTheRigFields) {
  RegisterAnimComponents();
  game::RegisterBattleComponents();
  // Repeated on purpose: a second registration must do no harm.
  game::RegisterBattleComponents();
  // The node paths in the fields are relative to the rig and name children listed later in the
  // JSON, so they can be resolved only once the whole tree exists.
  auto tpl = PrefabTemplate::Parse(R"({"name": "CameraRoot", "position": [0, 7, -10],
      "components": [{"type": "FollowCamera", "fields": {"horizontalFactor": 0.25, "smoothness": 0.2,
        "cameraTransform": "BreathCamera/ShakeCamera/Main Camera", "breathAnim": "BreathCamera"}}],
      "children": [{"name": "BreathCamera", "components": [{"type": "Animation"}],
        "children": [{"name": "ShakeCamera", "components": [{"type": "Animation"}],
          "children": [{"name": "Main Camera"}]}]}]})",
                                   "rig.prefab.json");
  ASSERT_TRUE(tpl);
  // The template refers to nothing outside itself, so a lookup that finds nothing is enough.
  GameObject* go = tpl->Instantiate(nullptr, [](std::string_view) { return nullptr; });
  ASSERT_TRUE(go);
  auto* fc = go->GetComponent<FollowCamera>();
  ASSERT_TRUE(fc);
  EXPECT_FLOAT_EQ(fc->horizontalFactor, 0.25f);
  EXPECT_FLOAT_EQ(fc->smoothness, 0.2f);
  ASSERT_TRUE(fc->cameraNode());
  EXPECT_EQ(fc->cameraNode()->gameObject()->name(), "Main Camera");
  EXPECT_TRUE(fc->breathAnimation());
  // No field in the content names this animation; the rig has to find it among its children.
  EXPECT_TRUE(fc->shakeCamAnim);
  ExpectNear(fc->posOffset, {0, 7, -10});
}

}  // namespace
