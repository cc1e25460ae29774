// Materials, text assets and animation clips by resource path: where they are looked for, sharing,
// and what a missing or broken file gives.
#include <gtest/gtest.h>

#include <string>

#include "ResFixture.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/res/MeshRenderer.h"

namespace restest {
namespace {

using engine::GameObject;
using engine::Resources;

TEST_F(ResTest, MaterialsAreSharedAndNamedByPrefabs) {
  Write("res/Materials/Road.mat.json",
        R"({"color": "#FF0000", "texture": "Textures/Asphalt", "_note": "x"})");
  // Two separate faults, a colour that can't be parsed and an unknown key, around a valid texture
  // that must survive both.
  Write("res/Materials/Odd.mat.json", R"({"color": "reddish", "texture": "Textures/Odd", "shine": 1})");
  engine::LogCapture cap;
  engine::MaterialRef road = Resources::LoadMaterial("Materials/Road");
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->color, engine::Color::red);
  EXPECT_EQ(road->texture, "Textures/Asphalt");
  EXPECT_EQ(road->name, "Materials/Road");
  // Compares pointers: a second load must give the same object, not an equal copy.
  EXPECT_EQ(Resources::LoadMaterial("Materials/Road"), road);
  EXPECT_TRUE(cap.Errors().empty());

  // A bad key costs only that key.
  engine::MaterialRef odd = Resources::LoadMaterial("Materials/Odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->color, engine::Color::white);
  EXPECT_EQ(odd->texture, "Textures/Odd");
  EXPECT_TRUE(cap.Contains("Odd.mat.json: color"));
  EXPECT_TRUE(cap.Contains("unknown key shine"));

  Write("res/Materials/Broken.mat.json", "[1, 2");
  // A missing file, malformed JSON and a path that climbs out of the root. Each is loaded twice
  // after the log is cleared, so exactly one error shows that the failure is both reported and
  // remembered.
  for (const char* path : {"Materials/Nope", "Materials/Broken", "../outside"}) {
    cap.Clear();
    EXPECT_EQ(Resources::LoadMaterial(path), nullptr) << path;
    EXPECT_EQ(Resources::LoadMaterial(path), nullptr) << path;
    EXPECT_EQ(cap.Errors().size(), 1u) << path << ::testing::PrintToString(cap.Errors());
  }

  // Prefabs name the material by path in the mesh or as a renderer field; inline still works.
  WritePrefab("Street", R"({"name": "Street", "mesh": {"shape": "plane", "material": "Materials/Road"},
    "children": [{"name": "Kerb", "mesh": {"shape": "box", "material": {"color": [0, 1, 0]}}},
                 {"name": "Sign", "mesh": {"shape": "box"},
                  "components": [{"type": "MeshRenderer", "fields": {"material": "Materials/Road"}}]},
                 {"name": "Hole", "mesh": {"shape": "box", "material": "Materials/Nope"}}]})");
  // The loop above already used up the one load error for Materials/Nope. What is checked below is
  // the prefab's own message, which names the object and field and must appear even though the
  // failed load is remembered.
  cap.Clear();
  GameObject* street = Resources::Instantiate("Street");
  ASSERT_NE(street, nullptr);
  auto* r = street->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(r->sharedMaterial, road);
  EXPECT_EQ(r->material.texture, "Textures/Asphalt");
  auto* kerb = GameObject::Find("Street/Kerb")->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(kerb->material.color, engine::Color::green);
  // An inline material belongs to this renderer alone, so there is no shared asset behind it.
  EXPECT_EQ(kerb->sharedMaterial, nullptr);
  // Sign gets one renderer from its mesh and a second from its component list, so index 1 is the
  // one whose field named the material.
  auto signs = GameObject::Find("Street/Sign")->GetComponents<engine::MeshRenderer>();
  ASSERT_EQ(signs.size(), 2u);
  EXPECT_EQ(signs[1]->sharedMaterial, road);
  // A material that can't be found leaves the renderer at default white and doesn't stop the rest
  // of the prefab from being built.
  EXPECT_EQ(GameObject::Find("Street/Hole")->GetComponent<engine::MeshRenderer>()->material.color,
            engine::Color::white);
  EXPECT_TRUE(cap.Contains("object Street/Hole: field mesh.material: no material Materials/Nope"));

  engine::RenderSettings::SetSkybox(road);
  EXPECT_EQ(engine::RenderSettings::skybox(), road);
  // The skybox is global and the fixture doesn't reset it directly, so the test clears it here.
  engine::RenderSettings::Reset();
  EXPECT_EQ(engine::RenderSettings::skybox(), nullptr);
}

TEST_F(ResTest, TextAssetsTakeTheFirstExtensionThatExists) {
  Write("res/Levels/a.json", "json");
  Write("res/Levels/a.txt", "txt");
  Write("res/Levels/b.txt", "txt");
  Write("res/Levels/b.bytes", "bytes");
  // The explicit length matters: the literal starts with a zero byte, and without the 3 the string
  // would end up empty.
  Write("res/Levels/c.bytes", std::string("\x00\x01\xff", 3));
  Write("res/Levels/d", "bare");
  Write("Levels/e.txt", "below the root");  // outside res/: the second place looked at
  struct Case {
    const char* path;
    std::string text;
  };
  // a and b each exist with two extensions, which pins the order: .json wins over .txt, and .txt
  // over .bytes. The c case shows that zero and non-text bytes come through whole.
  for (const Case& c :
       {Case{"Levels/a", "json"}, Case{"Levels/b", "txt"}, Case{"Levels/c", std::string("\x00\x01\xff", 3)},
        Case{"Levels/d", "bare"}, Case{"Levels/e", "below the root"}}) {
    auto asset = Resources::LoadTextAsset(c.path);
    ASSERT_NE(asset, nullptr) << c.path;
    EXPECT_EQ(asset->text, c.text) << c.path;
    EXPECT_EQ(asset->bytes().size(), c.text.size());
    EXPECT_EQ(Resources::LoadTextAsset(c.path), asset);
  }
  // A text asset is named by the last part of its path, while a material keeps the full path as
  // its name.
  EXPECT_EQ(Resources::LoadTextAsset("Levels/a")->name, "a");
  engine::LogCapture cap;
  for (const char* path : {"Levels/none", "../secret", ""}) {
    cap.Clear();
    EXPECT_EQ(Resources::LoadTextAsset(path), nullptr) << path;
    EXPECT_EQ(cap.Errors().size(), 1u) << path << ::testing::PrintToString(cap.Errors());
  }
  cap.Clear();
  // The loop above already failed on this path, so now the answer is still null but nothing is
  // logged.
  EXPECT_EQ(Resources::LoadTextAsset("Levels/none"), nullptr);
  EXPECT_TRUE(cap.Errors().empty()) << "a failure is remembered";
}

TEST_F(ResTest, AnimationClipsAreNamedAfterTheirFileUnlessTheySayOtherwise) {
  Write("res/Anim/Walk.anim.json", R"({"length": 1, "curves": []})");
  Write("res/Anim/Run.anim.json", R"({"name": "Sprint", "length": 1, "curves": []})");
  // An unknown curve property rejects the whole clip, unlike a bad key in a material, which costs
  // only that key.
  Write("res/Anim/Bad.anim.json", R"({"curves": [{"property": "nonsense", "keys": [[0, 1]]}]})");
  ASSERT_NE(Resources::LoadAnimationClip("Anim/Walk"), nullptr);
  EXPECT_EQ(Resources::LoadAnimationClip("Anim/Walk")->name, "Walk");
  EXPECT_EQ(Resources::LoadAnimationClip("Anim/Run")->name, "Sprint");
  engine::LogCapture cap;
  EXPECT_EQ(Resources::LoadAnimationClip("Anim/Bad"), nullptr);
  EXPECT_EQ(Resources::LoadAnimationClip("Anim/Bad"), nullptr);
  // Two failed loads but one log line: clip failures are remembered too.
  EXPECT_EQ(cap.Count("Bad.anim.json"), 1);
  EXPECT_EQ(Resources::LoadAnimationClip("Anim/Missing"), nullptr);
  EXPECT_TRUE(cap.Contains("Anim/Missing.anim.json: no such file"));
}

}  // namespace
}  // namespace restest
