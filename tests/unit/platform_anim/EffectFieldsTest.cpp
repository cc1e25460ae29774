// Effect components configured by prefab fields: content names that map onto differently named or
// paired members, and the values that must be in place when the component wakes.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/LineRenderer.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TextMesh.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/core/Log.h"
#include "platform/res/Prefab.h"

namespace animtest {
namespace {

using engine::Color;
using engine::Vector3;

// The prefab leaves out what each component should fill in by itself, so the checks below cover
// the mapping as well as the values. The components wake during Instantiate, so a field applied
// later would come too late for playOnAwake.
TEST_F(AnimTest, EffectFieldsMapOntoTheirMembersBeforeAwake) {
  engine::RegisterAnimComponents();
  // Colours are given both as hex text and as number lists, since content may use either form.
  auto prefab = engine::PrefabTemplate::Parse(R"({"name": "Fx", "components": [
    {"type": "ParticleSystem", "fields": {"duration": 2, "loop": false, "playOnAwake": false,
      "startLifetime": 0.5, "startSpeed": 3, "startSize": 0.2, "startColor": "#00FF00",
      "emissionRate": 40, "maxParticles": 16, "simulationSpace": 1}},
    {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [0, 0, 5]], "width": 0.3, "color": [1, 0, 0]}},
    {"type": "TrailRenderer", "fields": {"time": 0.4, "width": 0.5, "emitting": false, "color": "#0000FF"}},
    {"type": "TextMesh", "fields": {"text": "+10", "characterSize": 0.1, "color": [1, 1, 0]}}]})",
                                              "fx");
  ASSERT_NE(prefab, nullptr);
  engine::LogCapture cap;
  engine::GameObject* fx = prefab->Instantiate(nullptr, {});
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(cap.Errors().empty()) << ::testing::PrintToString(cap.Errors());

  auto* ps = fx->GetComponent<engine::ParticleSystem>();
  EXPECT_FALSE(ps->looping);
  EXPECT_FALSE(ps->isPlaying()) << "playOnAwake was off before Awake ran";
  // Content stores the space as a number, and 1 stands for World.
  EXPECT_EQ(ps->simulationSpace, engine::ParticleSystemSimulationSpace::World);
  EXPECT_EQ(ps->maxParticles, 16);
  EXPECT_EQ(ps->startColor, Color::green);
  // Asking for 100 particles stops at the maximum of 16, so the limit from the prefab is in force
  // and not merely stored.
  ps->Emit(100);
  EXPECT_EQ(ps->particleCount(), 16);

  auto* line = fx->GetComponent<engine::LineRenderer>();
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), Vector3(0, 0, 5));
  // The single width in content sets both ends of the line. The one colour is spread the same way,
  // here and on the trail.
  EXPECT_FLOAT_EQ(line->startWidth, 0.3f);
  EXPECT_FLOAT_EQ(line->endWidth, 0.3f);
  EXPECT_EQ(line->endColor, Color::red);

  auto* trail = fx->GetComponent<engine::TrailRenderer>();
  EXPECT_FLOAT_EQ(trail->time, 0.4f);
  EXPECT_FLOAT_EQ(trail->endWidth, 0.5f);
  EXPECT_FALSE(trail->emitting);
  EXPECT_EQ(trail->startColor, Color::blue);

  auto* text = fx->GetComponent<engine::TextMesh>();
  EXPECT_EQ(text->text, "+10");
  EXPECT_FLOAT_EQ(text->characterSize, 0.1f);
  // A colour given as three numbers gets an alpha of 1.
  EXPECT_EQ(text->color, Color(1, 1, 0, 1));
}

}  // namespace
}  // namespace animtest
