/*
 * Runs the legacy clip player, the particle system and the trail through engine frames of a fixed
 * length, and compares poses, counts and positions with what the elapsed time gives. Components
 * that start by themselves are set up on an inactive object, so that they wake with their final
 * settings. The last test covers creating components by type name.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animation.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using namespace engine;
using animtest::AnimTest;
using animtest::SlideClip;

TEST_F(AnimTest, LegacyAnimationPlaysStopsAndAutoPlaysOnEnable) {
  auto* rig = MakeRig();
  rig->SetActive(false);
  auto* anim = rig->AddComponent<Animation>();
  anim->AddClip(SlideClip("Open", 10.0f, 1.0f, false));
  // The slide reaches -4 after 2 s, so 0.5 s into a loop the arm is at -1.
  anim->AddClip(SlideClip("Spin", -4.0f, 2.0f, true));
  EXPECT_FALSE(anim->isPlaying());
  rig->SetActive(true);
  EXPECT_TRUE(anim->IsPlaying("Open")) << "the first clip is the default, played on enable";

  Engine::RunFrame(0.25f);
  EXPECT_NEAR(Arm(rig)->localPosition().x, 2.5f, 1e-4f);
  // These three frames bring the total to exactly 1 s, the clip's length, so it ends on its last
  // pose.
  for (int i = 0; i < 3; ++i) Engine::RunFrame(0.25f);
  EXPECT_NEAR(Arm(rig)->localPosition().x, 10.0f, 1e-4f);
  EXPECT_FALSE(anim->isPlaying()) << "a clip that does not loop ends";

  EXPECT_TRUE(anim->Play("Spin"));
  for (int i = 0; i < 10; ++i) Engine::RunFrame(0.25f);
  EXPECT_TRUE(anim->IsPlaying("Spin"));
  EXPECT_NEAR(Arm(rig)->localPosition().x, -1.0f, 1e-4f);  // 2.5 s wraps to 0.5 s
  anim->Stop();
  Engine::RunFrame(0.25f);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(Arm(rig)->localPosition().x, -1.0f, 1e-4f) << "stopping keeps the pose";

  LogCapture cap;
  EXPECT_FALSE(anim->Play("Missing"));
  EXPECT_TRUE(cap.Contains("Missing"));
}

TEST_F(AnimTest, NonLoopingParticlesPlayUntilDurationPlusLifetime) {
  // A fixed seed makes the random part of emission the same on each run.
  Random::InitState(7);
  auto* go = GameObject::Create("Sparks");
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->looping = false;
  ps->duration = 1.0f;
  ps->startLifetime = 0.5f;
  ps->emissionRate = 20.0f;
  ps->simulationSpace = ParticleSystemSimulationSpace::World;
  // The height tells the two spaces apart: a position stored relative to the emitter would stay
  // near zero instead of near 100.
  go->transform()->SetPosition({0, 100, 0});
  go->SetActive(true);  // plays on awake
  EXPECT_TRUE(ps->isPlaying());

  float t = 0.0f;
  int peak = 0;
  // The loop runs past the 1 s duration but stops short of 1.5 s, when the last particle can die.
  // In that gap nothing is emitted, yet the system still counts as playing.
  while (t < 1.3f) {
    Engine::RunFrame(0.05f);
    t += 0.05f;
    peak = std::max(peak, ps->particleCount());
    EXPECT_TRUE(ps->isPlaying()) << t;
  }
  EXPECT_GT(peak, 5);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_GT(ps->particles().front().position.y, 90.0f) << "world space particles start at the emitter";
  for (int i = 0; i < 6; ++i) Engine::RunFrame(0.05f);  // past 1.5 s
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);

  ps->Play();
  // At 20 particles a second this step is worth 2.5, enough for at least one to be alive when Stop
  // is called.
  Engine::RunFrame(0.125f);
  EXPECT_GT(ps->particleCount(), 0);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0) << "stop lets living particles finish";
  ps->Clear();
  EXPECT_TRUE(ps->isStopped());

  auto* space = GameObject::Create("TraceNode");
  space->transform()->SetPosition({0, 0, 50});
  ps->simulationSpace = ParticleSystemSimulationSpace::Custom;
  ps->customSimulationSpace = space->transform();
  // The emitter is at z 0 and the custom space at z 50, so the stored position is 0 - 50 = -50.
  ps->Emit(1);
  EXPECT_NEAR(ps->particles().back().position.z, -50.0f, 1e-3f) << "relative to the custom space";
}

TEST_F(AnimTest, TrailDropsPointsOlderThanItsTime) {
  auto* go = GameObject::Create("Car");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.375f;  // binary-exact steps keep the cut-off exact
  for (int i = 1; i <= 10; ++i) {
    go->transform()->SetPosition({static_cast<float>(i), 0, 0});
    Engine::RunFrame(0.125f);
  }
  // Points recorded at x = 7..10 are at most 0.375 s old.
  ASSERT_EQ(trail->positionCount(), 4);
  EXPECT_FLOAT_EQ(trail->GetPosition(0).x, 7.0f);
  EXPECT_FLOAT_EQ(trail->GetPosition(3).x, 10.0f);

  trail->emitting = false;
  // Points go on ageing while emission is off: 7 drops out and 8, 9 and 10 remain.
  Engine::RunFrame(0.125f);
  EXPECT_EQ(trail->positionCount(), 3);
  go->transform()->SetPosition({10.05f, 0, 0});
  trail->emitting = true;
  Engine::RunFrame(0.125f);
  ASSERT_EQ(trail->positionCount(), 2) << "one more point aged out, a move under minVertexDistance adds none";
  EXPECT_FLOAT_EQ(trail->GetPosition(1).x, 10.0f);

  // In a root node's space the recorded points travel with that node.
  auto* car = GameObject::Create("CarBody");
  // Clearing first leaves only points recorded in the new node's space.
  trail->Clear();
  trail->rootNode = car->transform();
  Engine::RunFrame(0.125f);
  // The point was recorded with this node at the origin. Moving the node by 5 moves the world
  // position that is read back, with no new frame needed.
  car->transform()->SetPosition({0, 0, 5});
  ASSERT_GE(trail->positionCount(), 1);
  EXPECT_NEAR(trail->GetPosition(0).z, 5.0f, 1e-4f);
  EXPECT_NEAR(trail->GetPosition(0).x, 10.05f, 1e-4f);
}

TEST(AnimRegistry, EveryTypeIsNamed) {
  RegisterAnimComponents();
  // Registering a second time must do no harm, because several callers may each do it.
  RegisterAnimComponents();
  for (const char* n :
       {"Animator", "Animation", "ParticleSystem", "LineRenderer", "TrailRenderer", "TextMesh"})
    EXPECT_TRUE(ComponentRegistry::IsRegistered(n)) << n;
  Engine::Reset();
  auto* go = GameObject::Create("P");
  Component* c = go->AddComponent("TrailRenderer");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(ComponentRegistry::IsType(*c, "TrailRenderer"));
  Engine::Reset();
}
