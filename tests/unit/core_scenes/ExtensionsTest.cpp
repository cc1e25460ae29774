/*
 * Checks helper functions for transforms and game objects against small hierarchies. The fixture
 * hangs a child under a parent that is moved, turned and scaled, so a helper that mixes up world
 * and local space gives a visibly wrong result. The position and scale shortcuts run from tables
 * of cases, with the child put back to known values before each one. The later tests build their
 * own objects for component lookup, layers and destruction, and read the log where a helper
 * reports a problem.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/core/GameObjectExtension.h"
#include "game/core/Layers.h"
#include "game/core/TransformExtension.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "unit/core_scenes/SceneFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using game::GameObjectExtension;
using game::TransformExtension;
using scenestest::RunFrames;

// Allows 0.001 on each axis, since values that went through a rotation carry float rounding.
MATCHER_P(Near, expected, "") {
  return std::fabs(arg.x - expected.x) < 1e-3f && std::fabs(arg.y - expected.y) < 1e-3f &&
         std::fabs(arg.z - expected.z) < 1e-3f;
}

// Euler angles compared as rotations, so 360 and 0 or -0 and 0 match.
MATCHER_P(SameRotation, euler, "") { return arg == engine::Quaternion::Euler(euler); }

class ExtensionsTest : public scenestest::SceneTest {
 protected:
  // A child under a moved, turned and scaled parent, so world and local values differ.
  void SetUp() override {
    SceneTest::SetUp();
    parent = GameObject::Create("parent")->transform();
    parent->SetPosition({10.0f, 0.0f, 0.0f});
    parent->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    parent->SetLocalScale({2.0f, 2.0f, 2.0f});
    child = GameObject::Create("child", parent)->transform();
    // The local values differ on every axis, so a helper that writes the wrong one is noticed. In
    // world space the child stands at (16, 4, -2).
    child->SetLocalPosition({1.0f, 2.0f, 3.0f});
  }
  Transform* parent = nullptr;
  Transform* child = nullptr;
};

TEST_F(ExtensionsTest, SingleAxisRotationZeroesTheOtherAngles) {
  Transform* t = GameObject::Create("n")->transform();
  t->SetEulerAngles({10.0f, 0.0f, 0.0f});
  // The starting x angle of 10 has to vanish: the helper writes the whole set of angles as (0, 90,
  // 0).
  TransformExtension::setRotationY(t, 90.0f);
  EXPECT_THAT(t->eulerAngles(), Near(Vector3(0.0f, 90.0f, 0.0f)));

  // World, not local: the parent's turn is taken out.
  TransformExtension::setRotationX(child, 30.0f);
  EXPECT_THAT(child->rotation(), SameRotation(Vector3(30.0f, 0.0f, 0.0f)));
  TransformExtension::setLocalRotationZ(child, 45.0f);
  EXPECT_THAT(child->localRotation(), SameRotation(Vector3(0.0f, 0.0f, 45.0f)));
  TransformExtension::setLocalRotation(child, 5.0f, 6.0f, 7.0f);
  EXPECT_THAT(child->localRotation(), SameRotation(Vector3(5.0f, 6.0f, 7.0f)));

  Transform* r = GameObject::Create("r")->transform();
  r->SetEulerAngles({0.0f, 90.0f, 0.0f});
  // After the turn of 90 about y, forward points along world x. Pitching by 90 about the object's
  // own x then aims it straight down.
  TransformExtension::rotateX(r, 90.0f);  // about its own x, which points along world -z
  EXPECT_THAT(r->forward(), Near(Vector3(0.0f, -1.0f, 0.0f)));
}

TEST_F(ExtensionsTest, PositionShortcutsWorkInTheirSpace) {
  // The world flag picks the placement to compare; the values on the other side are not checked.
  struct Case {
    const char* name;
    std::function<void(Transform*)> op;
    bool world;  // which placement the expectation is about
    Vector3 expected;
  };
  // Works out the child's world position by hand: the local (1, 2, 3) doubled by the scale is (2,
  // 4, 6), turned by 90 about y it is (6, 4, -2), and moved by 10 it is (16, 4, -2).
  const Vector3 w = Vector3(10.0f, 0.0f, 0.0f) + engine::Quaternion::Euler(0, 90, 0) * Vector3(2, 4, 6);
  // The set helpers overwrite the named axes and the translate helpers add to them. setLocajsw and
  // translateLocajsw act on local x and z, so (1, 2, 3) becomes (5, 2, 6) and (2, 2, 4).
  const std::vector<Case> cases = {
      {"setX", [](Transform* t) { TransformExtension::setX(t, 7); }, true, {7, w.y, w.z}},
      {"setYZ", [](Transform* t) { TransformExtension::setYZ(t, 8, 9); }, true, {w.x, 8, 9}},
      {"setXZ", [](Transform* t) { TransformExtension::setXZ(t, 8, 9); }, true, {8, w.y, 9}},
      {"translateZ", [](Transform* t) { TransformExtension::translateZ(t, 1); }, true, {w.x, w.y, w.z + 1}},
      {"translateXY",
       [](Transform* t) { TransformExtension::translateXY(t, 1, 2); },
       true,
       {w.x + 1, w.y + 2, w.z}},
      {"setLocalY", [](Transform* t) { TransformExtension::setLocalY(t, 5); }, false, {1, 5, 3}},
      {"setLocajsw", [](Transform* t) { TransformExtension::setLocajsw(t, 5, 6); }, false, {5, 2, 6}},
      {"translateLocal",
       [](Transform* t) {
         TransformExtension::translateLocal(t, {1, 1, 1});
       },
       false,
       {2, 3, 4}},
      {"translateLocajsw",
       [](Transform* t) { TransformExtension::translateLocajsw(t, 1, 1); },
       false,
       {2, 2, 4}},
      {"translateLocalYZ",
       [](Transform* t) { TransformExtension::translateLocalYZ(t, 1, 1); },
       false,
       {1, 3, 4}},
      {"resetPosition", [](Transform* t) { TransformExtension::resetPosition(t); }, true, {0, 0, 0}},
      {"resetLocalPosition",
       [](Transform* t) { TransformExtension::resetLocalPosition(t); },
       false,
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Starts each case from the same place, so results don't add up and the order of the table
    // doesn't matter.
    child->SetLocalPosition({1.0f, 2.0f, 3.0f});
    c.op(child);
    EXPECT_THAT(c.world ? child->position() : child->localPosition(), Near(c.expected)) << c.name;
  }
  TransformExtension::setX(nullptr, 1.0f);  // ignored
}

TEST_F(ExtensionsTest, ScaleShortcuts) {
  struct Case {
    const char* name;
    std::function<void(Transform*)> op;
    Vector3 expected;
  };
  // The setScale helpers replace values and the scale helpers multiply them: scaleY by 3 turns 2
  // into 6, while setScaleXZ leaves y at 2.
  const std::vector<Case> cases = {
      {"setScaleXZ", [](Transform* t) { TransformExtension::setScaleXZ(t, 4, 5); }, {4, 2, 5}},
      {"setScaleXYZ", [](Transform* t) { TransformExtension::setScaleXYZ(t, 4, 5, 6); }, {4, 5, 6}},
      {"scaleY", [](Transform* t) { TransformExtension::scaleY(t, 3); }, {1, 6, 3}},
      {"scaleXYZ", [](Transform* t) { TransformExtension::scaleXYZ(t, 2, 2, 2); }, {2, 4, 6}},
      {"flipXZ", [](Transform* t) { TransformExtension::flipXZ(t); }, {-1, 2, -3}},
      {"flipXYZ then resetFilpXYZ",
       [](Transform* t) {
         // The two flips give (-1, -2, -3) and then (-1, 2, -3). The reset has to make each sign
         // positive, since negating all three again would leave y at -2.
         TransformExtension::flipXYZ(t);
         TransformExtension::flipY(t);
         TransformExtension::resetFilpXYZ(t);
       },
       {1, 2, 3}},
      {"resetScale", [](Transform* t) { TransformExtension::resetScale(t); }, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    child->SetLocalScale({1.0f, 2.0f, 3.0f});
    c.op(child);
    EXPECT_THAT(child->localScale(), Near(c.expected)) << c.name;
  }
}

TEST_F(ExtensionsTest, ResetsClearTheirPlacement) {
  // Gives rotation and scale values that differ from the defaults, so the reset has something to
  // clear.
  child->SetLocalRotation(engine::Quaternion::Euler(10, 20, 30));
  child->SetLocalScale({3, 3, 3});
  TransformExtension::ResetTransfrom(child);
  EXPECT_THAT(child->localPosition(), Near(Vector3::zero));
  EXPECT_EQ(child->localRotation(), engine::Quaternion::identity);
  EXPECT_THAT(child->localScale(), Near(Vector3::one));

  child->SetLocalPosition({1, 2, 3});
  child->SetLocalScale({3, 3, 3});
  // Position and rotation are cleared in world space, which leaves nonzero local values under the
  // moved and turned parent. The scale is still the local one.
  TransformExtension::resetGlobal(child);
  EXPECT_THAT(child->position(), Near(Vector3::zero));
  EXPECT_EQ(child->rotation(), engine::Quaternion::identity);
  EXPECT_THAT(child->localScale(), Near(Vector3::one));
}

TEST_F(ExtensionsTest, ResetParentMovesUnderTheNewParentAndResetsLocal) {
  Transform* node = GameObject::Create("node")->transform();
  node->SetPosition({5, 5, 5});
  node->SetLocalScale({4, 4, 4});
  TransformExtension::ResetParent(node, parent);
  EXPECT_EQ(node->parent(), parent);
  EXPECT_THAT(node->localPosition(), Near(Vector3::zero));
  EXPECT_EQ(node->localRotation(), engine::Quaternion::identity);
  EXPECT_THAT(node->localScale(), Near(Vector3::one));
  // With a local position of zero, the node stands exactly where its parent does.
  EXPECT_THAT(node->position(), Near(parent->position()));

  // The optional last argument is the local position under the new parent, used in place of zero.
  TransformExtension::ResetParent(node, child, {1, 0, 0});
  EXPECT_EQ(node->parent(), child);
  EXPECT_THAT(node->localPosition(), Near(Vector3(1, 0, 0)));

  // Without a parent it stays where it hangs.
  TransformExtension::ResetParent(node, nullptr, {0, 2, 0});
  // A null parent changes only the local placement; it doesn't detach the node.
  EXPECT_EQ(node->parent(), child);
  EXPECT_THAT(node->localPosition(), Near(Vector3(0, 2, 0)));
}

TEST_F(ExtensionsTest, GetChildsListsTheSubtreeSelfFirstDepthFirst) {
  Transform* a = GameObject::Create("a", parent)->transform();
  Transform* a1 = GameObject::Create("a1", a)->transform();
  Transform* b = GameObject::Create("b", parent)->transform();
  // Switching a off checks that inactive objects, and those below them, are still listed.
  a->gameObject()->SetActive(false);
  EXPECT_EQ(TransformExtension::getChilds(parent), (std::vector<Transform*>{parent, child, a, a1, b}));
  // getChilds includes the transform it starts from, so a leaf returns itself. GetChilds below
  // lists direct children only, without the start object or a1.
  EXPECT_EQ(TransformExtension::getChilds(a1), (std::vector<Transform*>{a1}));
  EXPECT_EQ(GameObjectExtension::GetChilds(parent->gameObject()),
            (std::vector<GameObject*>{child->gameObject(), a->gameObject(), b->gameObject()}));
}

struct Marker : engine::Component {};
// Deliberately not a component: a lookup by this type has to cast from a component across to the
// interface it also implements.
struct IDamageable {
  virtual ~IDamageable() = default;
  virtual int Damage() const = 0;
};
struct Crate : engine::Component, IDamageable {
  int Damage() const override { return 1; }
};
struct Barrel : engine::Component, IDamageable {
  int Damage() const override { return 2; }
};

TEST_F(ExtensionsTest, ComponentLookupsLogWhatIsMissing) {
  GameObject* go = GameObject::Create("Holder");
  engine::LogCapture cap;
  EXPECT_EQ(GameObjectExtension::GetComponent<Marker>(go), nullptr);
  // The object's name and the message are joined without a space, and the text has to match that
  // exactly.
  EXPECT_TRUE(cap.Contains("Holdercan not find component : Marker"));

  Marker* added = GameObjectExtension::GetOrAddComponent<Marker>(go);
  ASSERT_NE(added, nullptr);
  // The second call must find the component added by the first and not attach another.
  EXPECT_EQ(GameObjectExtension::GetOrAddComponent<Marker>(go), added);
  EXPECT_EQ(GameObjectExtension::GetComponent<Marker>(go), added);

  GameObjectExtension::RemoveComponent<Marker>(go);
  // Plays a frame before looking, so a removal that is carried out at the end of the frame also
  // passes.
  RunFrames(1);
  EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
}

TEST_F(ExtensionsTest, InterfacesAreFoundOnlyForInterfaceTypes) {
  GameObject* go = GameObject::Create("Holder");
  go->AddComponent<Marker>();
  auto* crate = go->AddComponent<Crate>();
  auto* barrel = go->AddComponent<Barrel>();
  // Marker is attached first but doesn't implement the interface, so the first match is the crate.
  // The plural form keeps the order in which components were added.
  EXPECT_EQ(GameObjectExtension::GetInterface<IDamageable>(go), crate);
  EXPECT_EQ(GameObjectExtension::GetInterfaces<IDamageable>(go), (std::vector<IDamageable*>{crate, barrel}));

  engine::LogCapture cap;
  // Marker is attached to the object and still isn't returned, because a component type doesn't
  // count as an interface. Crate is refused for the same reason, although it implements one.
  EXPECT_EQ(GameObjectExtension::GetInterface<Marker>(go), nullptr);
  EXPECT_TRUE(GameObjectExtension::GetInterfaces<Crate>(go).empty());
  EXPECT_TRUE(cap.Contains("Marker: is not an actual interface!"));
  EXPECT_TRUE(cap.Contains("Crate: is not an actual interface!"));
}

TEST_F(ExtensionsTest, ComponentsByTypeName) {
  // Lookup by name uses the registered string, which here differs from the C++ type name.
  engine::ComponentRegistry::Register<Marker>("ScenesTestMarker");
  GameObject* go = GameObject::Create("Holder");
  GameObject* first = GameObject::Create("first", go->transform());
  GameObject* second = GameObject::Create("second", go->transform());
  auto* onSecond = second->AddComponent<Marker>();
  // Looks at the object itself only. The child variant goes on past first, which has no such
  // component yet, to second.
  EXPECT_EQ(GameObjectExtension::GetComponentByName(go, "ScenesTestMarker"), nullptr);
  EXPECT_EQ(GameObjectExtension::GetComponentInChildByName(go, "ScenesTestMarker"), onSecond);
  engine::Component* made = GameObjectExtension::GetOrAddComponent(first, "ScenesTestMarker");
  EXPECT_EQ(made, first->GetComponent<Marker>());
  // Now that first has one too, it wins over second because it comes earlier among the children.
  EXPECT_EQ(GameObjectExtension::GetComponentInChildByName(go, "ScenesTestMarker"), made);
  EXPECT_EQ(GameObjectExtension::GetComponentByName(first, "ScenesTestMarker"), made);
  // Takes the name out again so that the registry doesn't carry it into other tests.
  engine::ComponentRegistry::Unregister("ScenesTestMarker");
}

TEST_F(ExtensionsTest, SetLayerReachesInactiveDescendantsWhenCycling) {
  GameObject* root = parent->gameObject();
  GameObject* hidden = GameObject::Create("hidden", child);
  // Makes both the child and hidden inactive in the hierarchy; the cycling call below must reach
  // them all the same.
  child->gameObject()->SetActive(false);

  GameObjectExtension::SetLayer(root, "Obstacle", false);
  EXPECT_EQ(root->layer(), game::Layers::Obstacle);
  // With the last argument false only the object itself changes, and its descendants keep layer 0.
  EXPECT_EQ(hidden->layer(), 0);

  GameObjectExtension::SetLayer(root, "CarBody", true);
  for (GameObject* g : {root, child->gameObject(), hidden}) EXPECT_EQ(g->layer(), game::Layers::CarBody);

  engine::LogCapture cap;
  GameObjectExtension::SetLayer(root, "NoSuchLayer", true);
  EXPECT_TRUE(cap.Contains("NoSuchLayer"));
  // An unknown layer name is logged and leaves the layers as they were, also further down the
  // tree.
  EXPECT_EQ(hidden->layer(), game::Layers::CarBody);
}

TEST_F(ExtensionsTest, IsNullSeesDestroyedObjects) {
  GameObject* go = GameObject::Create("gone");
  // A raw pointer would dangle once the object is gone, while the handle can still be asked about
  // it.
  engine::Handle<GameObject> h = go;
  EXPECT_FALSE(GameObjectExtension::IsNull(go));
  EXPECT_TRUE(GameObjectExtension::IsNull(static_cast<engine::Object*>(nullptr)));
  engine::Destroy(go);
  // Destroy leaves the removal to the frame, so one has to pass before the handle reads as null.
  RunFrames(1);
  EXPECT_TRUE(GameObjectExtension::IsNull(h));
}

}  // namespace
