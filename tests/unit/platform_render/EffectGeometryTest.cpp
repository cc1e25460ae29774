#include <gtest/gtest.h>

#include "platform/anim/ParticleSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/EffectGeometry.h"

using namespace engine;

namespace {

// A particle system (in world space unless asked, on an emitter scaled 2x) with one particle of
// start size 2 and a life of 1 s, advanced `age` seconds; the quads the renderer would draw for it.
struct OneParticle {
  ParticleSystem* system = nullptr;
  explicit OneParticle(float sizeOverLifetime, bool additive = false, float stretch = 0, float speed = 0,
                       ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::World) {
    Engine::Reset();
    auto* go = GameObject::Create("Puff");
    system = go->AddComponent<ParticleSystem>();
    system->Stop();  // it played on awake; the one particle is emitted by hand
    system->simulationSpace = space;
    go->transform()->SetLocalScale({2, 2, 2});
    system->startLifetime = 1.0f;
    system->startSpeed = speed;
    system->stretch = stretch;
    system->startSize = 2.0f;
    system->startColor = Color(1, 0.5f, 0, 1);
    system->sizeOverLifetime = sizeOverLifetime;
    system->additive = additive;
    system->Emit(1);
  }
  ~OneParticle() { Engine::Reset(); }
  // The glowing (additive) and the alpha-blended quads.
  std::pair<std::vector<ParticleInstance>, std::vector<ParticleInstance>> DrawnAfter(float age) {
    if (age > 0) system->Simulate(age);
    EffectGeometry effects;
    effects.Build(Vector3(0, 0, -10), ~0, 1.0f, nullptr);
    return {effects.additiveParticles(), effects.alphaParticles()};
  }
};

TEST(EffectGeometryTest, ParticlesGrowOrShrinkTowardsTheirEndSizeAndFadeOutLate) {
  struct Case {
    float sizeOverLifetime, age, size, alpha;
  };
  const Case cases[] = {
      {1.0f, 0.0f, 2.0f, 1.0f},    // constant
      {1.0f, 0.9f, 2.0f, 0.3f},    // fading over the last third of the life
      {3.0f, 0.5f, 4.0f, 1.0f},    // smoke spreading: halfway from 2 to 6
      {3.0f, 0.75f, 5.0f, 0.75f},  //
      {0.25f, 0.5f, 1.25f, 1.0f},  // a spark burning down: halfway from 2 to 0.5
      {0.0f, 0.9f, 0.2f, 0.3f},    // down to nothing
  };
  for (const Case& c : cases) {
    OneParticle one(c.sizeOverLifetime);
    const auto drawn = one.DrawnAfter(c.age).second;
    ASSERT_EQ(drawn.size(), 1u) << "sizeOverLifetime " << c.sizeOverLifetime << " age " << c.age;
    EXPECT_NEAR(drawn[0].centerSize[3], c.size, 1e-3f) << c.sizeOverLifetime << " at " << c.age;
    EXPECT_NEAR(drawn[0].color[3], c.alpha, 1e-3f) << c.sizeOverLifetime << " at " << c.age;
    EXPECT_FLOAT_EQ(drawn[0].color[0], 1.0f);
  }
}

TEST(EffectGeometryTest, OnlyAdditiveSystemsAreDrawnGlowing) {
  OneParticle glow(0.3f, true);
  const auto [glowing, blended] = glow.DrawnAfter(0.1f);
  EXPECT_EQ(glowing.size(), 1u);
  EXPECT_TRUE(blended.empty());
  OneParticle smoke(2.0f, false);
  EXPECT_TRUE(smoke.DrawnAfter(0.1f).first.empty());
}

TEST(EffectGeometryTest, StretchedParticlesAreStreaksAlongTheirWorldVelocity) {
  struct Case {
    float stretch;
    ParticleSystemSimulationSpace space;
    float length;  // of the drawn streak
  };
  const Case cases[] = {
      {0.0f, ParticleSystemSimulationSpace::World, 0.0f},   // round
      {0.05f, ParticleSystemSimulationSpace::World, 0.5f},  // 10 m/s for 0.05 s
      {0.05f, ParticleSystemSimulationSpace::Local, 1.0f},  // local velocities scale with the emitter
  };
  for (const Case& c : cases) {
    OneParticle one(1.0f, false, c.stretch, 10.0f, c.space);
    const auto drawn = one.DrawnAfter(0.1f).second;
    ASSERT_EQ(drawn.size(), 1u);
    const Vector3 streak(drawn[0].stretch[0], drawn[0].stretch[1], drawn[0].stretch[2]);
    EXPECT_NEAR(streak.magnitude(), c.length, 1e-4f) << "stretch " << c.stretch;
    if (c.length > 0) {
      const Vector3 v = one.system->particles()[0].velocity;
      EXPECT_NEAR(Vector3::Dot(streak.normalized(), v.normalized()), 1.0f, 1e-4f);
    }
  }
}

}  // namespace
