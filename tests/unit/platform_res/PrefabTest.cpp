/*
 * Builds game objects from JSON prefab descriptions and checks the resulting trees, component
 * fields, logged errors and template caching. Most tests write JSON under a resource path with
 * WritePrefab, pass that path to Resources::Instantiate, then inspect the returned root and what
 * hangs under it. Parsed templates are kept per path, so a test that needs fresh content uses a
 * new path. Tests of bad input hold a LogCapture while instantiating, since the log is where a
 * skipped piece shows up. The last test leaves written samples behind and instantiates every
 * prefab file found in the content directory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ResFixture.h"
#include "platform/anim/AnimComponents.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/res/MeshRenderer.h"
#include "platform/res/Prefab.h"
#include "platform/res/PrimitiveMesh.h"

namespace restest {
namespace {

using engine::GameObject;
using engine::Resources;
using engine::Vector3;

// One description exercises nested children, a mesh and both ways to give a layer. The lamp's
// world position follows from its local (0, 1, 0): scale 2 makes it (0, 2, 0), the turn about y
// leaves that unchanged, and adding the ramp's (1, 2, 3) gives (1, 4, 3). The unknown-looking
// "_note" key must not disturb the build.
TEST_F(ResTest, BuildsHierarchyTransformsLayersAndMeshes) {
  WritePrefab("Props/Ramp", R"({
    "name": "Ramp", "tag": "Ramp", "layer": "Acceleration", "position": [1, 2, 3],
    "rotation": {"x": 0, "y": 90, "z": 0}, "scale": [2, 2, 2],
    "_note": "comments are ignored",
    "mesh": {"shape": "wedge", "size": [4, 1, 6], "material": {"color": "#FF000080", "texture": "Tex/Stripes"}},
    "children": [
      {"name": "Lamp", "layer": 7, "active": false, "position": [0, 1, 0]},
      {"name": "Base", "children": [{"name": "Bolt", "mesh": {"shape": "cylinder", "radius": 0.1, "height": 0.3}}]}
    ]})");
  GameObject* parent = GameObject::Create("Parent");
  GameObject* ramp = Resources::Instantiate("Props/Ramp", parent->transform());
  ASSERT_NE(ramp, nullptr);
  EXPECT_EQ(ramp->name(), "Ramp");
  EXPECT_EQ(ramp->tag(), "Ramp");
  // The JSON gives this layer by name, which has to resolve to its number; the lamp below gives
  // its layer as the plain number 7.
  EXPECT_EQ(ramp->layer(), 18);
  EXPECT_EQ(ramp->transform()->parent(), parent->transform());
  EXPECT_EQ(ramp->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(ramp->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_NEAR(ramp->transform()->localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_TRUE(ramp->activeInHierarchy());
  ASSERT_EQ(ramp->transform()->childCount(), 2);

  GameObject* lamp = ramp->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(lamp->name(), "Lamp");
  EXPECT_EQ(lamp->layer(), 7);
  EXPECT_FALSE(lamp->activeSelf());
  // The lamp's world position goes through the parent's scale and rotation.
  EXPECT_EQ(lamp->transform()->position(), Vector3(1, 4, 3));

  auto* renderer = ramp->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // The color string is read as red, green, blue, alpha in hex pairs: FF, 00, 00 and 80, so alpha
  // is 128 / 255, about 0.502.
  EXPECT_EQ(renderer->material.color, engine::Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(renderer->material.texture, "Tex/Stripes");
  auto* mesh = ramp->GetComponent<engine::PrimitiveMesh>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->shape(), engine::PrimitiveShape::Wedge);
  EXPECT_FALSE(mesh->indices.empty());
  EXPECT_NE(GameObject::Find("Ramp/Base/Bolt"), nullptr);
  // A mesh entry alone yields the renderer: Bolt lists no components, and this lookup goes by type
  // name instead of by C++ type.
  EXPECT_NE(GameObject::Find("Ramp/Base/Bolt")->GetComponent("MeshRenderer"), nullptr);
}

// References in fields are paths relative to the object that carries the component, so
// "Body/Wheel" is found below Car and "." means Car itself. They can only resolve once the
// children exist, which is why the whole tree has to be built before fields are set and Awake
// runs.
TEST_F(ResTest, SetsDeclaredFieldsBeforeAwakeOverTheWholeTree) {
  WritePrefab("Car", R"({
    "name": "Car",
    "components": [{"type": "Probe", "fields": {
      "flag": true, "count": 3, "speed": 2.5, "label": "fast", "offset": [1, 0, -1],
      "tint": [0, 1, 0], "target": "Body/Wheel", "weights": [0.5, 1],
      "points": [".", "Body", "Body/Wheel"]}}],
    "children": [{"name": "Body", "children": [{"name": "Wheel"}]}]})");
  GameObject* car = Resources::Instantiate("Car");
  ASSERT_NE(car, nullptr);
  auto* p = car->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->label, "fast");
  EXPECT_EQ(p->offset, Vector3(1, 0, -1));
  // Three numbers are enough for a color; the alpha left out must come out equal to that of
  // Color::green.
  EXPECT_EQ(p->tint, engine::Color::green);
  EXPECT_EQ(p->target.Get(), GameObject::Find("Car/Body/Wheel"));
  EXPECT_THAT(p->weights, ::testing::ElementsAre(0.5f, 1.0f));
  ASSERT_EQ(p->points.size(), 3u);
  EXPECT_EQ(p->points[0].Get(), car);
  EXPECT_EQ(p->awakeCount, 1);
  EXPECT_TRUE(p->targetSeenAtAwake);
  // Body is the root's only direct child, since Wheel hangs under Body. A count of 0 here would
  // mean Awake ran before the children were attached.
  EXPECT_EQ(p->rootChildrenAtAwake, 1);
}

// Members next to a "prefab" key replace those of the nested root, while its children are added to
// the ones the nested prefab brings. "Spark" is looked up from the nested root, not from Bomb, so
// two copies in one parent each point to their own Spark.
TEST_F(ResTest, NestedPrefabTakesOverridesAndResolvesItsOwnReferences) {
  WritePrefab("Effect/Explode/Explode", R"({
    "name": "Explode", "position": [9, 9, 9], "layer": 3,
    "components": [{"type": "Probe", "fields": {"target": "Spark"}}],
    "children": [{"name": "Spark"}]})");
  WritePrefab("Bomb", R"({
    "name": "Bomb",
    "children": [
      {"prefab": "Effect/Explode/Explode", "name": "Boom", "position": [0, 1, 0], "scale": [3, 3, 3],
       "children": [{"name": "Extra"}]},
      {"prefab": "Effect/Explode/Explode"}]})");
  GameObject* bomb = Resources::Instantiate("Bomb");
  ASSERT_NE(bomb, nullptr);
  ASSERT_EQ(bomb->transform()->childCount(), 2);
  GameObject* boom = bomb->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(boom->name(), "Boom");
  EXPECT_EQ(boom->transform()->localPosition(), Vector3(0, 1, 0));
  EXPECT_EQ(boom->transform()->localScale(), Vector3(3, 3, 3));
  // The reference gives no layer, so the nested prefab's own value of 3 stays.
  EXPECT_EQ(boom->layer(), 3);
  EXPECT_NE(boom->transform()->Find("Spark"), nullptr);
  EXPECT_NE(boom->transform()->Find("Extra"), nullptr);
  ASSERT_NE(boom->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(boom->GetComponent<Probe>()->target.Get(), boom->transform()->Find("Spark")->gameObject());

  // The second reference overrides nothing. Finding the original name and position here shows that
  // the overrides for Boom did not leak into the shared template.
  GameObject* plain = bomb->transform()->GetChild(1)->gameObject();
  EXPECT_EQ(plain->name(), "Explode");
  EXPECT_EQ(plain->transform()->localPosition(), Vector3(9, 9, 9));
  EXPECT_EQ(plain->GetComponent<Probe>()->target.Get(), plain->transform()->Find("Spark")->gameObject());
}

TEST_F(ResTest, CopiesAreIndependentAndTheParsedFileIsCached) {
  WritePrefab("Coin", R"({"name": "Coin", "components": [{"type": "Probe", "fields": {"count": 1}}],
                          "children": [{"name": "Shine"}]})");
  GameObject* a = Resources::Instantiate("Coin");
  GameObject* b = Resources::Instantiate("Coin");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  // Both a component field and a child's name are changed on one copy, so sharing at either level
  // would show in the other.
  a->GetComponent<Probe>()->count = 7;
  a->transform()->GetChild(0)->gameObject()->SetName("Dull");
  EXPECT_EQ(b->GetComponent<Probe>()->count, 1);
  EXPECT_EQ(b->transform()->GetChild(0)->gameObject()->name(), "Shine");
  EXPECT_NE(a->transform()->GetChild(0), b->transform()->GetChild(0));

  // Later copies come from the parsed template, not from the file again.
  WritePrefab("Coin", "not json");
  // The file now holds text that does not parse. A second read would give null and an error line,
  // so a good copy with an empty error list proves the template was reused.
  engine::LogCapture cap;
  GameObject* c = Resources::Instantiate("Coin");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetComponent<Probe>()->count, 1);
  EXPECT_TRUE(cap.Errors().empty());
}

TEST_F(ResTest, RegisteredTemplatesWinOverFilesAndMissingPathsGiveNull) {
  WritePrefab("Thing", R"({"name": "FromFile"})");
  Resources::RegisterTemplate(
      "Thing", [](engine::Transform* parent) { return GameObject::Create("FromCode", parent); });
  ASSERT_NE(Resources::Instantiate("Thing"), nullptr);
  EXPECT_EQ(Resources::Instantiate("Thing")->name(), "FromCode");
  // Removing the code template uncovers the file of the same path again.
  Resources::UnregisterTemplate("Thing");
  EXPECT_EQ(Resources::Instantiate("Thing")->name(), "FromFile");

  // Nested references look in code first as well.
  Resources::RegisterTemplate(
      "Thing", [](engine::Transform* parent) { return GameObject::Create("FromCode", parent); });
  // The position written beside the reference is applied to the object the code template returns.
  // No name is given there, so the object keeps "FromCode" and is found under it.
  WritePrefab("Holder", R"({"name": "Holder", "children": [{"prefab": "Thing", "position": [0, 2, 0]}]})");
  GameObject* holder = Resources::Instantiate("Holder");
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->transform()->Find("FromCode"), nullptr);
  EXPECT_EQ(holder->transform()->Find("FromCode")->localPosition(), Vector3(0, 2, 0));

  engine::LogCapture cap;
  EXPECT_EQ(Resources::Instantiate("Nowhere"), nullptr);
  EXPECT_EQ(Resources::Instantiate("../outside"), nullptr);
}

// Each broken piece is logged with the file, the object path and the field, and only that piece is
// lost: the rest of the copy is still built.
TEST_F(ResTest, BadInputIsLoggedAndSkipped) {
  // The body is spliced between Kid's "name" and "children" members, so it must be complete JSON
  // members without a leading or trailing comma.
  struct Case {
    const char* body;      // JSON members of the child "Kid" of the root "Root"
    const char* expected;  // in the log line, after "object Root/Kid"
  };
  const Case cases[] = {
      {R"("components": [{"type": "NoSuchThing"}])", "unknown component type NoSuchThing"},
      {R"("components": [{"type": "Probe", "fields": {"sped": 1}}])", "field Probe.sped: unknown field"},
      {R"("components": [{"type": "Probe", "fields": {"speed": "fast"}}])",
       "field Probe.speed: expected float"},
      {R"("components": [{"type": "Probe", "fields": {"count": 1.5}}])", "field Probe.count: expected int"},
      {R"("components": [{"type": "Probe", "fields": {"weights": [1, "x"]}}])",
       "field Probe.weights: expected float list"},
      {R"("components": [{"type": "Probe", "fields": {"target": "Nope/Nothing"}}])",
       "field Probe.target: reference Nope/Nothing does not resolve"},
      {R"("components": [{"fields": {}}])", "needs a \"type\""},
      {R"("layer": "NoLayer")", "field layer: unknown layer name NoLayer"},
      {R"("layer": 40)", "field layer: layer number out of 0..31"},
      {R"("position": [1, 2])", "field position: expected"},
      {R"("mesh": {"shape": "torus"})", "field mesh.shape"},
      {R"("mesh": {"shape": "box", "segments": 1000})", "field mesh.segments"},
      {R"("mesh": {"shape": "box", "bevel": -0.1})", "field mesh.bevel"},
      {R"("mesh": {"shape": "box", "taper": [0, 1]})", "field mesh.taper"},
      {R"("mesh": {"shape": "box", "taper": 0.5})", "field mesh.taper"},
      {R"("prefab": "Missing/One")", "field prefab: no prefab Missing/One"},
      {R"("wobble": 1)", "field wobble: unknown key"},
  };
  // Gives every case its own path, Bad0, Bad1 and so on; with a repeated path the cached template
  // of the first case would answer for all later ones.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::string path = "Bad" + std::to_string(n++);
    WritePrefab(path, std::string(R"({"name": "Root", "children": [{"name": "Kid", )") + c.body +
                          R"(, "children": [{"name": "Grandkid"}]}]})");
    // A fresh capture for each case keeps a message from an earlier one from satisfying the checks
    // below.
    engine::LogCapture cap;
    GameObject* root = Resources::Instantiate(path);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(cap.Contains(path + ".prefab.json: object Root/Kid"))
        << ::testing::PrintToString(cap.Lines());
    EXPECT_TRUE(cap.Contains(c.expected)) << ::testing::PrintToString(cap.Lines());
    // Grandkid comes after the broken member inside Kid, so its presence shows that the fault did
    // not stop the rest of Kid from being built.
    EXPECT_NE(GameObject::Find("Root/Kid/Grandkid"), nullptr);
    // Every case names its root "Root". Left alive, an earlier tree could answer the Find for
    // Root/Kid/Grandkid in a later case.
    engine::DestroyImmediate(root);
  }
}

// Instantiating A expands B, whose first child refers back to A while A is still being expanded;
// that reference is dropped. The error names the file holding the reference, B, and its object
// path starts at that file's root, not at A. Self is the shortest cycle, a prefab that names
// itself.
TEST_F(ResTest, NestingCyclesAreCut) {
  WritePrefab("A", R"({"name": "A", "children": [{"prefab": "B"}]})");
  WritePrefab("B", R"({"name": "B", "children": [{"prefab": "A", "name": "BackToA"}, {"name": "Leaf"}]})");
  WritePrefab("Self", R"({"name": "Self", "children": [{"prefab": "Self"}]})");
  engine::LogCapture cap;
  GameObject* a = Resources::Instantiate("A");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(cap.Contains("B.prefab.json: object B/BackToA: field prefab: A includes itself"));
  // The cut reference still leaves a plain object in its place.
  EXPECT_NE(GameObject::Find("A/B/BackToA"), nullptr);
  EXPECT_NE(GameObject::Find("A/B/Leaf"), nullptr);
  // No children means none of A's content was expanded a second time.
  EXPECT_EQ(GameObject::Find("A/B/BackToA")->transform()->childCount(), 0);
  ASSERT_NE(Resources::Instantiate("Self"), nullptr);
  EXPECT_TRUE(cap.Contains("Self includes itself"));
}

TEST_F(ResTest, UnreadableFilesGiveNoTemplateAndAreReportedOnce) {
  // Two different failures share one message: "{" and the empty text are not valid JSON, while the
  // array and the string are valid but are not objects.
  const char* bodies[] = {"{", "[1, 2]", "\"text\"", ""};
  int n = 0;
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    const std::string path = "Broken" + std::to_string(n++);
    WritePrefab(path, body);
    engine::LogCapture cap;
    EXPECT_EQ(Resources::Instantiate(path), nullptr);
    EXPECT_EQ(Resources::Instantiate(path), nullptr);
    // Two calls but one log line: the second attempt still gives null, without repeating the
    // report.
    EXPECT_EQ(cap.Count(path + ".prefab.json: not a JSON object"), 1);
  }
}

TEST_F(ResTest, LayerNamesCanComeFromTheGame) {
  // The resolver returns a layer number, or -1 for a name it does not know.
  engine::PrefabTemplate::SetLayerNames([](std::string_view name) { return name == "Road" ? 25 : -1; });
  WritePrefab("Road", R"({"name": "Road", "layer": "Road"})");
  GameObject* road = Resources::Instantiate("Road");
  // The resolver is set through a static function and would outlive this test. It is cleared after
  // the copy is built, but before the ASSERT below, which leaves the test early on failure.
  engine::PrefabTemplate::SetLayerNames(nullptr);
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->layer(), 25);
  // With the resolver cleared, the default names answer again; the lambda would have given -1 for
  // this name.
  EXPECT_EQ(engine::PrefabTemplate::LayerFromName("Obstacle"), 20);
}

TEST_F(ResTest, InactiveRootStaysAsleepUntilActivated) {
  WritePrefab("Sleeper", R"({"name": "Sleeper", "active": false, "components": [{"type": "Probe"}]})");
  GameObject* s = Resources::Instantiate("Sleeper");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->activeSelf());
  // The component already exists on the sleeping object, but its Awake has to wait for
  // SetActive(true), and then runs once.
  EXPECT_EQ(s->GetComponent<Probe>()->awakeCount, 0);
  s->SetActive(true);
  EXPECT_EQ(s->GetComponent<Probe>()->awakeCount, 1);
}

}  // namespace
}  // namespace restest

namespace restest {
namespace {

// Every prefab shipped in the content builds without a single error line.
TEST_F(ResTest, ShippedPrefabsBuildCleanly) {
  const std::filesystem::path content(ROADBRAWL_CONTENT_DIR);
  Resources::SetContentRoot(content);
  // The platform's own types are checked field by field here; game and camera types are registered
  // elsewhere, so only their absence is forgiven.
  engine::PhysicsLayers::Instance().ResetToDefaults();
  engine::RegisterPhysicsComponents();
  engine::RegisterAnimComponents();
  // Drops the lines about unregistered component types and keeps all other errors, so a bad field
  // on a registered type still fails the test.
  auto platformErrors = [](const engine::LogCapture& cap) {
    std::vector<std::string> out;
    for (const std::string& line : cap.Errors())
      if (line.find("unknown component type ") == std::string::npos) out.push_back(line);
    return out;
  };
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "res")) {
    const std::string file = entry.path().generic_string();
    const std::string suffix = ".prefab.json";
    // The length check has to come first: for a name shorter than the suffix the unsigned
    // subtraction would wrap, and compare throws when its start lies past the end.
    if (!entry.is_regular_file() || file.size() < suffix.size() ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    // Turns a file into the path Instantiate takes: relative to res, with forward slashes and
    // without the 12-character suffix. Props/Ramp.prefab.json has 22 characters and is cut to the
    // 10 of Props/Ramp.
    std::string path = std::filesystem::relative(entry.path(), content / "res").generic_string();
    path.resize(path.size() - suffix.size());
    SCOPED_TRACE(path);
    engine::LogCapture cap;
    EXPECT_NE(Resources::Instantiate(path), nullptr);
    EXPECT_TRUE(platformErrors(cap).empty()) << ::testing::PrintToString(platformErrors(cap));
    ++count;
  }
  // Without this, a content folder holding no prefabs would pass with nothing checked.
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace restest
