// Content names the prop components and their fields; a prefab must be able to set them all.
#include "game/level/props/MapPropsAnimated.h"
#include "game/level/props/MapPropsEnd.h"
#include "game/level/props/MapPropsEnergy.h"
#include "game/level/props/PropComponents.h"
#include "game/level/walkers/MapPropsWalker.h"
#include "game/level/walkers/RigidBodyMoveAgent.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/res/MeshRenderer.h"
#include "platform/res/Prefab.h"
#include "unit/level_props/PropsFixture.h"

namespace propstest {
namespace {

// Builds game objects from prefab text and checks what reaches their components: type names
// resolve, values of several kinds arrive in the fields, and faulty ones are logged while the
// object is still built. Both prefab tests go through Build, which parses the text and
// instantiates it without a parent. The Register calls come first, because the text refers to
// components only by name. A LogCapture is opened before Build so that messages from parsing and
// instantiation are both caught.
engine::GameObject* Build(const char* text) {
  auto prefab = engine::PrefabTemplate::Parse(text, "test.prefab.json");
  // Text that does not parse comes back as nullptr, which the callers' ASSERT_NE turns into a
  // failed test before g is used.
  if (!prefab) return nullptr;
  // The lambda answers nullptr whatever name it is asked for, so a text used here has to spell out
  // its whole content itself.
  return prefab->Instantiate(nullptr, [](std::string_view) { return nullptr; });
}

TEST_F(PropsTest, EveryPropTypeIsRegisteredByName) {
  game::RegisterPropComponents();
  game::RegisterPropComponents();  // twice is fine
  // Names are written as strings because prefab text spells them so: renaming a component without
  // its registered name staying the same fails here, and the streamed name tells which one.
  for (const char* name :
       {"MapPropsAccelerator", "MapPropsEnd", "MapPropsObstacle", "MapPropsAnimated", "MapPropsEnergy",
        "PropsDead", "MapPropsAIStartPoint", "MapPropsAirObstacle", "ObstacleCollisionHolder",
        "MapPropsWalker", "MapPropsVehicle", "MoveAgent", "RigidBodyMoveAgent"})
    EXPECT_TRUE(engine::ComponentRegistry::IsRegistered(name)) << name;
}

TEST_F(PropsTest, PrefabsSetThePropFields) {
  game::RegisterPropComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterResComponents();
  engine::LogCapture cap;
  // "Fx" and "Banner" are children declared further down in the same text, so these references can
  // be bound only once the children exist.
  engine::GameObject* g = Build(R"({
    "name": "Props",
    "components": [
      {"type": "MapPropsEnergy", "fields": {"energyValue": 3, "autoDestory": false}},
      {"type": "MapPropsAnimated", "fields": {"launchMode": 2, "distanceWithCamera": 40.5, "isActive": false}},
      {"type": "MapPropsEnd", "fields": {"triggerEffects": ["Fx"], "triggerDelays": [1.5],
        "changeLangMeshRender": "Banner", "chineseMat": "Mat/cn", "englishMat": "Mat/en"}},
      {"type": "MapPropsWalker", "fields": {"hasWarning": false, "mWarning": "Fx"}},
      {"type": "RigidBodyMoveAgent", "fields": {"speed": 2, "stopDistance": 1, "stop": false,
        "target": [1, 2, 3], "radiusLimit": 5, "radiusLimitRefTransform": "."}}
    ],
    "children": [
      {"name": "Fx", "active": false},
      {"name": "Banner", "mesh": {"shape": "box", "size": [1, 1, 1]}}
    ]
  })");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(cap.Count("prefab"), 0);

  auto* energy = g->GetComponent<game::MapPropsEnergy>();
  EXPECT_EQ(energy->energyValue, 3);
  EXPECT_FALSE(energy->autoDestory);
  auto* animated = g->GetComponent<game::MapPropsAnimated>();
  // The plain number 2 in the text has to arrive as the enumerator distance.
  EXPECT_EQ(animated->launchMode, game::MapPropsAnimated::distance);
  EXPECT_FLOAT_EQ(animated->distanceWithCamera, 40.5f);
  auto* end = g->GetComponent<game::MapPropsEnd>();
  // The size is asserted first because the next line indexes element 0.
  ASSERT_EQ(end->triggerEffects.size(), 1u);
  EXPECT_EQ(end->triggerEffects[0]->name(), "Fx");
  EXPECT_EQ(end->triggerDelays, std::vector<float>{1.5f});
  ASSERT_TRUE(end->changeLangMeshRender);
  EXPECT_EQ(end->changeLangMeshRender->name(), "Banner");
  EXPECT_EQ(end->chineseMat, "Mat/cn");
  EXPECT_EQ(end->englishMat, "Mat/en");
  auto* walker = g->GetComponent<game::MapPropsWalker>();
  EXPECT_FALSE(walker->hasWarning);
  ASSERT_TRUE(walker->mWarning);
  EXPECT_EQ(walker->mWarning->name(), "Fx");
  auto* mover = g->GetComponent<game::RigidBodyMoveAgent>();
  EXPECT_FLOAT_EQ(mover->speed, 2);
  EXPECT_FALSE(mover->stop);
  EXPECT_FLOAT_EQ(mover->target.z, 3);
  EXPECT_FLOAT_EQ(mover->radiusLimit, 5);
  // The path "." leads to the transform of the object that carries the component, not to a child.
  EXPECT_EQ(mover->radiusLimitRefTransform.Get(), g->transform());
}

TEST_F(PropsTest, PrefabFieldFaultsAreLoggedAndSkipped) {
  game::RegisterPropComponents();
  engine::LogCapture cap;
  engine::GameObject* g = Build(R"({
    "components": [
      {"type": "MapPropsAnimated", "fields": {"launchMode": 7}},
      {"type": "MapPropsEnd", "fields": {"changeLangMeshRender": "Plain"}}
    ],
    "children": [{"name": "Plain"}]
  })");
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(cap.Contains("launchMode"));
  EXPECT_TRUE(cap.Contains("no MeshRenderer"));
  // The refused 7 leaves offscreen in the field, so no value outside the enumeration gets in.
  EXPECT_EQ(g->GetComponent<game::MapPropsAnimated>()->launchMode, game::MapPropsAnimated::offscreen);
  // The child "Plain" exists but has no MeshRenderer, so the reference stays empty instead of
  // pointing to a wrong object.
  EXPECT_FALSE(g->GetComponent<game::MapPropsEnd>()->changeLangMeshRender);
}

}  // namespace
}  // namespace propstest
