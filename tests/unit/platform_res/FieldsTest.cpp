// Prefab content configuring the platform components: physics bodies and shapes, animators with
// controller and clip resources, and what happens to values and resources that are wrong.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ResFixture.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/res/MeshRenderer.h"

namespace restest {
namespace {

using engine::GameObject;
using engine::Resources;
using engine::Vector3;

// Puts the component registrations and a small set of clips and one controller in place before
// each test, so that a test only has to write its own prefab. Idle and Wave move Arm_L along
// different axes, which lets a test tell from the arm's position which state has been playing.
class FieldsTest : public ResTest {
 protected:
  // The layer table is a singleton that outlives a single test, so it is reset here. Both
  // registrations must come before the first Instantiate, because a component type that is not
  // registered is logged as unknown and not added.
  void SetUp() override {
    ResTest::SetUp();
    engine::PhysicsLayers::Instance().ResetToDefaults();
    engine::RegisterPhysicsComponents();
    engine::RegisterAnimComponents();
    // Arm_L slides along x in the robot's own folder; the shared clips live elsewhere.
    Write("res/Anim/Robot/Idle.anim.json", R"({"length": 1, "loop": true, "curves": [
      {"path": "Body/Arm_L", "property": "localPosition.x", "keys": [[0, 0], [1, 2]]}]})");
    Write("res/Anim/Shared/Wave.anim.json", R"({"name": "Wave", "length": 1, "curves": [
      {"path": "Body/Arm_L", "property": "localPosition.y", "keys": [[0, 0], [1, 3]]}]})");
    // The empty path makes the curve drive the object that carries the Animation itself. The clip
    // does not ask to loop, so any wrapping has to come from the component's wrapLoop field.
    Write("res/Anim/Shared/Spin.anim.json", R"({"length": 1, "curves": [
      {"path": "", "property": "localEulerAngles.y", "keys": [[0, 0], [1, 90]]}]})");
    // A bare clip name such as Idle is looked up in the controller's own folder, while
    // Anim/Shared/Wave, having slashes, is taken from the resource root. The zero duration makes
    // the transition a cut with no blend.
    Write("res/Anim/Robot/Robot.controller.json", R"({
      "parameters": [{"name": "Waving", "type": "bool"}],
      "layers": [{"name": "Base Layer", "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Wave", "clip": "Anim/Shared/Wave", "loop": false}],
        "transitions": [{"from": "Idle", "to": "Wave", "duration": 0,
                         "conditions": [{"parameter": "Waving", "mode": "true"}]}]}]})");
  }
  // The step is fixed at 0.02 s, and the expected positions and angles below are worked out from
  // the number of frames run. Adding a Frames call in the middle of a test shifts every later
  // expectation.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame(0.02f);
  }
};

TEST_F(FieldsTest, PrefabConfiguresBodyTriggerAndAnimatorBeforeTheyGoLive) {
  WritePrefab("Robot", R"({
    "name": "Robot", "position": [0, 5, 0],
    "components": [
      {"type": "Rigidbody", "fields": {"mass": 5, "useGravity": false, "freezeRotation": [1, 1, 1],
                                       "centerOfMass": [0, 0.5, 0], "interpolate": true}},
      {"type": "Animator", "fields": {"controller": "Anim/Robot/Robot", "speed": 2}}],
    "children": [
      {"name": "Body", "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 1]}}],
       "children": [{"name": "Arm_L"}]},
      {"name": "Sensor", "components": [{"type": "BoxCollider",
                                         "fields": {"isTrigger": true, "size": [4, 1, 6], "center": [0, 1, 0]}}]},
      {"name": "Flag", "components": [{"type": "Animation",
                                       "fields": {"clips": ["Anim/Shared/Spin"], "wrapLoop": true}}]}]})");
  engine::LogCapture cap;
  GameObject* robot = Resources::Instantiate("Robot");
  ASSERT_NE(robot, nullptr);
  EXPECT_TRUE(cap.Errors().empty()) << ::testing::PrintToString(cap.Errors());

  auto* rb = robot->GetComponent<engine::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass(), 5.0f);
  EXPECT_FALSE(rb->useGravity());
  // Freezing is given as one 0 or 1 per axis, and three ones add up to the combined FreezeRotation
  // value.
  EXPECT_EQ(rb->constraints(), engine::RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(rb->centerOfMass(), Vector3(0, 0.5f, 0));
  EXPECT_EQ(rb->interpolation(), engine::RigidbodyInterpolation::Interpolate);
  auto* sensor = GameObject::Find("Robot/Sensor")->GetComponent<engine::BoxCollider>();
  ASSERT_NE(sensor, nullptr);
  EXPECT_TRUE(sensor->isTrigger());

  // Live: the built shape has the configured size, and the body integrates with the configured mass
  // and without gravity.
  Frames(1);
  // Extents are half the size, so 4 by 6 gives 2 and 3. The centre height is the robot's 5 plus
  // the collider's own offset of 1, and it is still 6 after a frame only because gravity is off.
  const engine::Bounds b = sensor->bounds();
  EXPECT_NEAR(b.extents.x, 2.0f, 1e-3f);
  EXPECT_NEAR(b.extents.z, 3.0f, 1e-3f);
  EXPECT_NEAR(b.center.y, 6.0f, 1e-3f);
  // One frame of force 10 on mass 5 gives 10 / 5 * 0.02 = 0.04. With the default mass of 1 it
  // would be 0.2, so the check shows that the configured mass reached the simulation.
  rb->AddForce({10, 0, 0});
  Frames(1);
  EXPECT_NEAR(rb->velocity().x, 10.0f / 5.0f * 0.02f, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);

  // The animator plays its default state at twice the clip speed, then follows its parameter.
  auto* animator = robot->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  Frames(3);  // five frames of 0.02 s so far
  engine::Transform* arm = robot->transform()->Find("Body/Arm_L");
  // Five frames are 0.1 s, which speed 2 turns into 0.2 s of clip time, and the curve rises 2
  // units per second, giving 0.4. One frame moves the arm by 0.08, so the tolerance of 0.02 still
  // catches a miscounted frame.
  EXPECT_NEAR(arm->localPosition().x, 2.0f * 2.0f * 0.1f, 0.02f);
  animator->SetBool("Waving", true);
  // Two frames leave room both for the transition to be taken and for Wave to move past its first
  // key, where y is still 0.
  Frames(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Wave"));
  EXPECT_GT(arm->localPosition().y, 0.0f);

  // The one-shot clip keeps wrapping around on the flag.
  auto* flag = GameObject::Find("Robot/Flag")->GetComponent<engine::Animation>();
  ASSERT_NE(flag, nullptr);
  EXPECT_TRUE(flag->IsPlaying("Spin"));
  Frames(68);  // 1.5 s in all
  EXPECT_TRUE(flag->isPlaying());
  // After 1.5 s the one-second clip has wrapped once and stands at 0.5 s, halfway to 90 degrees.
  // The tolerance of 2 degrees is just over one frame's turn of 1.8.
  EXPECT_NEAR(flag->transform()->localEulerAngles().y, 45.0f, 2.0f);
}

TEST_F(FieldsTest, BadValuesAndMissingResourcesAreLoggedAndDefaultsKept) {
  // One bad prefab per row: the JSON array of components, a piece of text the log must contain,
  // and a check that the object kept its defaults. Where a row has two bad fields, only one
  // message is matched, and the check covers the other field through its value.
  struct Case {
    const char* components;
    const char* logged;
    std::function<void(GameObject*)> check;
  };
  const Case cases[] = {
      {R"([{"type": "Rigidbody", "fields": {"mass": -1, "drag": "much"}}])",
       "Rigidbody.mass: must be above 0",
       [](GameObject* g) {
         EXPECT_FLOAT_EQ(g->GetComponent<engine::Rigidbody>()->mass(), 1.0f);
         EXPECT_FLOAT_EQ(g->GetComponent<engine::Rigidbody>()->drag(), 0.0f);
       }},
      {R"([{"type": "Rigidbody", "fields": {"freezePosition": [2, 0, 0]}}])", "each axis must be 0 or 1",
       [](GameObject* g) {
         // One bad axis rejects the whole vector, so no axis ends up frozen.
         EXPECT_EQ(g->GetComponent<engine::Rigidbody>()->constraints(), engine::RigidbodyConstraints::None);
       }},
      {R"([{"type": "BoxCollider", "fields": {"size": "big"}}])", "BoxCollider.size: expected Vector3",
       [](GameObject* g) { EXPECT_EQ(g->GetComponent<engine::BoxCollider>()->size(), Vector3(1, 1, 1)); }},
      {R"([{"type": "BoxCollider", "fields": {"size": [1, -2, 1]}}])", "every size must be at least 0",
       [](GameObject* g) { EXPECT_EQ(g->GetComponent<engine::BoxCollider>()->size(), Vector3(1, 1, 1)); }},
      {R"([{"type": "CapsuleCollider", "fields": {"direction": 3}}])", "must be in 0..2",
       [](GameObject* g) { EXPECT_EQ(g->GetComponent<engine::CapsuleCollider>()->direction(), 1); }},
      {R"([{"type": "CapsuleCollider", "fields": {"direction": 1.5}}])", "direction: expected int",
       [](GameObject* g) { EXPECT_EQ(g->GetComponent<engine::CapsuleCollider>()->direction(), 1); }},
      {R"([{"type": "WheelCollider", "fields": {"targetPosition": 1.5, "radius": 0}}])", "must be in 0..1",
       [](GameObject* g) {
         auto* w = g->GetComponent<engine::WheelCollider>();
         EXPECT_FLOAT_EQ(w->suspensionSpring.targetPosition, 0.5f);
         EXPECT_FLOAT_EQ(w->radius, 0.5f);
       }},
      {R"([{"type": "ParticleSystem", "fields": {"simulationSpace": 2, "loop": false}}])", "must be in 0..1",
       [](GameObject* g) {
         // A rejected field does not take its neighbours with it: the space stays Local while the
         // valid loop value is still applied.
         auto* p = g->GetComponent<engine::ParticleSystem>();
         EXPECT_EQ(p->simulationSpace, engine::ParticleSystemSimulationSpace::Local);
         EXPECT_FALSE(p->looping);
       }},
      {R"([{"type": "Animator", "fields": {"controller": "Anim/Missing"}}])",
       "animator controller Anim/Missing not loaded",
       [](GameObject* g) { EXPECT_EQ(g->GetComponent<engine::Animator>()->layerCount(), 0); }},
      {R"([{"type": "Animation", "fields": {"clips": ["Anim/Missing", "Anim/Shared/Wave"]}}])",
       "clip Anim/Missing not loaded; skipped",
       [](GameObject* g) {
         // The missing clip drops out of the list and Wave, the one left, is already playing
         // without a Play call or a frame having run.
         auto* a = g->GetComponent<engine::Animation>();
         EXPECT_EQ(a->GetClipCount(), 1);
         EXPECT_TRUE(a->IsPlaying("Wave"));
       }},
      {R"([{"type": "MeshRenderer", "fields": {"material": "Materials/None"}}])",
       "no material Materials/None",
       [](GameObject* g) {
         auto* r = g->GetComponent<engine::MeshRenderer>();
         EXPECT_EQ(r->material.color, engine::Color::white);
         EXPECT_EQ(r->sharedMaterial, nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    // Each row writes to the same path, and parsed prefabs are cached by path. Without this call
    // the second row would be built from the first row's file.
    Resources::Clear();
    WritePrefab("Thing", std::string(R"({"name": "Thing", "components": )") + c.components + "}");
    // A fresh capture for each row keeps a message from an earlier row from satisfying this one.
    engine::LogCapture cap;
    GameObject* g = Resources::Instantiate("Thing");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(cap.Contains(c.logged)) << ::testing::PrintToString(cap.Errors());
    EXPECT_TRUE(cap.Contains("object Thing")) << "the object is named";
    c.check(g);
    engine::DestroyImmediate(g);
  }
}

TEST_F(FieldsTest, ControllerWithAMissingClipKeepsItsStates) {
  Write("res/Anim/Robot/Broken.controller.json", R"({"layers": [{"states": [
    {"name": "Idle", "clip": "Idle"}, {"name": "Gone", "clip": "NotThere"}]}]})");
  engine::LogCapture cap;
  auto controller = Resources::LoadAnimatorController("Anim/Robot/Broken");
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(cap.Contains("clip Anim/Robot/NotThere not loaded; its state holds the pose"));
  ASSERT_EQ(controller->layers.at(0).states.size(), 2u);
  // The state with the missing clip gets an empty clip and not a null one, so code that walks the
  // states can read clip->curves without a check.
  EXPECT_TRUE(controller->layers[0].states[1].clip->curves.empty());
  EXPECT_EQ(controller->layers[0].states[0].clip->name, "Idle");  // named after its file
  // A controller that does not parse gives nothing, once.
  Write("res/Anim/Robot/Bad.controller.json", R"({"layers": []})");
  // An empty layer list counts as a failure. The second load gives null again but adds no line to
  // the log, so the failure is remembered for that path.
  EXPECT_EQ(Resources::LoadAnimatorController("Anim/Robot/Bad"), nullptr);
  EXPECT_EQ(Resources::LoadAnimatorController("Anim/Robot/Bad"), nullptr);
  EXPECT_EQ(cap.Count("Bad.controller.json"), 1);
}

}  // namespace
}  // namespace restest
