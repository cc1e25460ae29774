/*
 * Steps an animator by hand or through whole engine frames and checks the pose it writes, its
 * state info and its parameters. Many tests use a shared graph of sliding clips in which the arm's
 * x position gives away the clip and its time, so blends and speeds can be checked as plain
 * numbers. The others build their own layers for IK order, reversed playback and root motion.
 * Play, CrossFade and parameter writes only set things up; the pose is written by the next
 * Evaluate, which is why some tests evaluate with a step of zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AnimFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace engine;
using animtest::AnimTest;
using animtest::SlideClip;
using Mode = AnimatorCondition::Mode;

namespace {

// Idle holds Arm_L at x = 0..0 (a flat clip), Run slides it 0 -> 10 over 1 s.
Animator* MakeAnimator(GameObject* rig) {
  auto* a = rig->AddComponent<Animator>();
  AnimatorLayer base;
  // The last flag is looping: Idle and Run repeat, while Jump plays once so that it can end.
  base.states = {{"Idle", SlideClip("Idle", 0.0f), 1.0f, true},
                 {"Run", SlideClip("Run", 10.0f), 1.0f, true},
                 {"Jump", SlideClip("Jump", -10.0f), 1.0f, false}};
  // The number after the conditions is the fade length in seconds. An empty source name lets Jump
  // start without naming the state it leaves, and Jump returns to Idle with no condition once it
  // has played through, at exit time 1.0.
  base.transitions = {{"Idle", "Run", {{"Run", Mode::True}}, 0.5f},
                      {"Run", "Idle", {{"Run", Mode::False}}, 0.5f},
                      {"", "Jump", {{"Jump", Mode::Trigger}}, 0.0f},
                      {"Jump", "Idle", {}, 0.0f, true, 1.0f}};
  a->SetLayers({base});
  a->AddParameter("Run", AnimatorControllerParameterType::Bool);
  a->AddParameter("Jump", AnimatorControllerParameterType::Trigger);
  a->AddParameter("Speed", AnimatorControllerParameterType::Float, 1.5f);
  return a;
}

}  // namespace

TEST_F(AnimTest, PlayAtNormalizedTimeAndStateInfo) {
  auto* rig = MakeRig();
  Animator* a = MakeAnimator(rig);
  a->SetBool("Run", true);  // else Run fades back to Idle
  a->Play("Run", 0, 0.25f);
  // A zero step writes the pose without moving time on, so x is 10 * 0.25 = 2.5.
  a->Evaluate(0.0f);
  EXPECT_NEAR(Arm(rig)->localPosition().x, 2.5f, 1e-4f);
  auto info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Run"));
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Run"));
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-5f);

  a->speed = 2.0f;
  a->Evaluate(0.25f);  // 0.5 s of state time
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
  EXPECT_NEAR(Arm(rig)->localPosition().x, 7.5f, 1e-4f);

  // An unknown state or a layer that does not exist leaves the current state alone, and asking
  // about such a layer gives an info that matches no played state.
  LogCapture cap;
  a->Play("Nope");
  a->Play("Run", 3);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
  EXPECT_TRUE(cap.Contains("Nope"));
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(3).IsName("Run"));
}

TEST_F(AnimTest, BoolTransitionCrossFadesIntoTheNewState) {
  auto* rig = MakeRig();
  Animator* a = MakeAnimator(rig);
  a->Evaluate(0.1f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  a->SetBool("Run", true);
  EXPECT_TRUE(a->GetBool("Run"));
  a->Evaluate(0.25f);  // halfway through the 0.5 s fade; Run is at 0.25 s -> x 2.5, Idle at 0
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Run"));
  EXPECT_NEAR(Arm(rig)->localPosition().x, 1.25f, 1e-3f);
  // The fade ends here, but Run has been playing since the fade began, so it stands at 0.5 s and x
  // is 5, not at its start.
  a->Evaluate(0.25f);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
  EXPECT_NEAR(Arm(rig)->localPosition().x, 5.0f, 1e-3f);

  a->CrossFade("Idle", 0.0f);
  a->Evaluate(0.0f);
  // Run is still true, so Idle goes straight back towards Run.
  EXPECT_TRUE(a->IsInTransition(0));
}

TEST_F(AnimTest, TriggerIsConsumedOnceAndParametersAreTyped) {
  auto* rig = MakeRig();
  Animator* a = MakeAnimator(rig);
  a->SetTrigger("Jump");
  a->Evaluate(0.1f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
  EXPECT_FALSE(a->GetBool("Jump")) << "consumed by the transition";
  // A full second takes Jump past its exit time. The further step below gives a trigger that was
  // still set the chance to fire again.
  a->Evaluate(1.0f);  // Jump ends (exit time), back to Idle; the trigger does not fire again
  a->Evaluate(0.1f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

  LogCapture cap;
  // A write of the wrong type is dropped, not converted, so the default of 1.5 stays. Names and
  // their hashes reach the same parameter.
  a->SetInteger("Speed", 3);  // Speed is a float
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.5f);
  a->SetFloat(Animator::StringToHash("Speed"), 4.0f);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 4.0f);
  a->SetBool("Missing", true);
  EXPECT_FALSE(a->GetBool("Missing"));
  EXPECT_TRUE(cap.Contains("does not exist"));
}

namespace {
// Notes the layer of each IK callback and the arm position at that moment, which shows both the
// call order and that the pose was already written.
class IkProbe : public Component {
 public:
  std::vector<int> calls;
  float armXAtIk = -1.0f;
  void OnAnimatorIK(int layer) override {
    calls.push_back(layer);
    armXAtIk = transform()->Find("Body/Arm_L")->localPosition().x;
  }
};
// Reads the arm in LateUpdate, where game code expects to see this frame's pose. The start value
// of -1 is one that the clips used here never produce.
class LateProbe : public Component {
 public:
  float seen = -1.0f;
  void LateUpdate() override { seen = transform()->Find("Body/Arm_L")->localPosition().x; }
};
}  // namespace

TEST_F(AnimTest, FrameDriverEvaluatesBeforeLateUpdateAndRunsIkPerLayer) {
  auto* rig = MakeRig();
  auto* a = rig->AddComponent<Animator>();
  AnimatorLayer base, upper, plain;
  base.ikPass = true;
  base.states = {{"Run", SlideClip("Run", 10.0f), 1.0f, true}};
  upper.name = "Upper";
  upper.ikPass = true;
  upper.weight = 0.5f;
  upper.states = {{"Reach", SlideClip("Reach", 0.0f), 1.0f, true}};
  // A layer with neither an IK pass nor a clip must cause no callback and leave the blend below it
  // as it is.
  plain.name = "NoIk";
  plain.states = {{"Empty", nullptr, 1.0f, true}};
  a->SetLayers({base, upper, plain});
  auto* ik = rig->AddComponent<IkProbe>();
  auto* late = rig->AddComponent<LateProbe>();

  Engine::RunFrame(0.25f);
  // Two frames put the base clip at 0.5 s and x at 5; the upper layer pulls it to 5 * 0.5 + 0 *
  // 0.5 = 2.5.
  Engine::RunFrame(0.25f);
  // Base puts x at 5, the half-weight upper layer (x 0) overrides halfway.
  EXPECT_NEAR(late->seen, 2.5f, 1e-3f);
  EXPECT_EQ(ik->calls, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_NEAR(ik->armXAtIk, 2.5f, 1e-3f) << "IK runs after the pose is written";

  // While the component is off, a frame neither calls IK nor advances the state, so time stays at
  // 0.5.
  a->SetEnabled(false);
  Engine::RunFrame(0.25f);
  EXPECT_EQ(ik->calls.size(), 4u);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);

  a->SetEnabled(true);
  a->updateMode = AnimatorUpdateMode::UnscaledTime;
  // With the time scale at zero, scaled time stands still. Unscaled mode still gets the 0.25 s,
  // taking the state from 0.5 to 0.75.
  Time::SetTimeScale(0.0f);
  Engine::RunFrame(0.25f);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-4f);
}

TEST_F(AnimTest, SpeedParameterPlaysAStateBackwardsFromItsEnd) {
  auto* rig = MakeRig();
  auto* a = rig->AddComponent<Animator>();
  AnimatorLayer base;
  AnimatorState fade{"Fade", SlideClip("Fade", 10.0f), 1.0f, false};
  fade.speedParameter = "MultSpeed";
  base.states = {fade};
  a->SetLayers({base});
  a->AddParameter("MultSpeed", AnimatorControllerParameterType::Float, 1.0f);
  a->SetFloat("MultSpeed", -1.0f);
  // Playback starts at the clip's end, x 10, because at speed -1 time runs down: 0.25 s later it
  // is at 0.75 and x is 7.5.
  a->Play("Fade", 0, 1.0f);
  a->Evaluate(0.25f);
  EXPECT_NEAR(Arm(rig)->localPosition().x, 7.5f, 1e-4f);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).speed, -1.0f);
  // Five seconds would run far below zero; a state that does not loop stops at its first frame
  // instead.
  a->Evaluate(5.0f);
  EXPECT_NEAR(Arm(rig)->localPosition().x, 0.0f, 1e-4f) << "clamped at the start";
}

TEST_F(AnimTest, RootMotionMovesTheObjectAlongItsAxesAcrossLoops) {
  auto* rig = MakeRig();
  rig->transform()->SetLocalEulerAngles({0, 90, 0});  // forward is world +x
  auto* a = rig->AddComponent<Animator>();
  // The empty path names the animated object itself, so this curve moves the root 2 along its own
  // z in each 1 s loop.
  nlohmann::json j = {
      {"name", "walk"},
      {"loop", true},
      {"curves", {{{"path", ""}, {"property", "localPosition.z"}, {"keys", {{0, 0}, {1, 2}}}}}}};
  std::string error;
  auto clip = AnimationClip::FromJson(j, error);
  ASSERT_TRUE(clip) << error;
  AnimatorLayer base;
  base.states = {{"walk", std::make_shared<AnimationClip>(*clip), 1.0f, true}};
  a->SetLayers({base});
  a->applyRootMotion = true;
  // Ten steps of 0.25 s give 2.5 loops, hence 5 along world x. At each wrap the curve drops from 2
  // to 0, and that drop must not pull the object back.
  for (int i = 0; i < 10; ++i) a->Evaluate(0.25f);  // 2.5 loops of 2 m each
  EXPECT_NEAR(rig->transform()->position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(rig->transform()->position().z, 0.0f, 1e-3f);

  // Off, the clip plays in place: the object stays where it is, also through a cross-fade into and
  // out of the walk.
  a->applyRootMotion = false;
  a->Evaluate(0.25f);
  EXPECT_NEAR(rig->transform()->position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(rig->transform()->localPosition().z, 0.0f, 1e-3f);
  AnimatorLayer withIdle = base;
  // Put first, the idle state becomes the one the layer starts in, so the fade blends from a state
  // without a clip.
  withIdle.states.insert(withIdle.states.begin(), AnimatorState{"idle", nullptr, 1.0f, true});
  a->SetLayers({withIdle});
  a->CrossFade("walk", 1.0f);
  // Six steps cover 1.5 s, past the 1 s fade, so both blended frames and pure walk frames are
  // checked.
  for (int i = 0; i < 6; ++i) {
    a->Evaluate(0.25f);
    EXPECT_NEAR(rig->transform()->position().x, 5.0f, 1e-3f) << i;
    EXPECT_NEAR(rig->transform()->position().z, 0.0f, 1e-3f) << i;
  }
}

TEST_F(AnimTest, DeactivatingTheObjectResetsStateButDisablingTheComponentKeepsIt) {
  auto* rig = MakeRig();
  Animator* a = MakeAnimator(rig);
  a->SetBool("Run", true);
  a->Play("Run");
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
  EXPECT_TRUE(a->GetBool("Run"));

  // Switching the whole object off returns the layer to its first state and the parameters to
  // their defaults, unlike switching off the component above. The keepAnimatorStateOnDisable flag
  // set below turns this reset off.
  rig->SetActive(false);
  rig->SetActive(true);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_FALSE(a->GetBool("Run"));
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.5f);

  a->keepAnimatorStateOnDisable = true;
  a->Play("Jump");
  rig->SetActive(false);
  rig->SetActive(true);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
}
