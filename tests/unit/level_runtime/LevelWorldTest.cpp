// The small level pieces: block measuring, per-camera fog, and the components content can name.
#include <gtest/gtest.h>

#include <fstream>

#include "LevelFixture.h"
#include "game/level/FogEnableForCamera.h"
#include "game/level/GameWorldUtils.h"
#include "game/level/LevelComponents.h"
#include "game/level/LevelEditor.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/res/ComponentFields.h"
#include "platform/res/MeshRenderer.h"
#include "platform/res/PrimitiveMesh.h"

namespace leveltest {
namespace {

using engine::GameObject;

// A box mesh, no collider: what block measuring looks at.
GameObject* MeshBox(const char* name, engine::Transform* parent, engine::Vector3 size, engine::Vector3 at) {
  GameObject* go = GameObject::Create(name, parent);
  // The position is relative to the parent and marks the centre of the box, so a box 40 long at z
  // 20 covers 0 to 40.
  go->transform()->SetLocalPosition(at);
  engine::PrimitiveParams params;
  params.size = size;
  go->AddComponent<engine::PrimitiveMesh>()->Build(engine::PrimitiveShape::Box, params);
  go->AddComponent<engine::MeshRenderer>();
  return go;
}

TEST_F(LevelTest, BlockSizeIsTheUnionOfItsGroundMeshes) {
  GameObject* block = GameObject::Create("block");
  // Far from the origin on purpose: the result must be an extent, so where the block stands in the
  // world must not change it.
  block->transform()->SetPosition({0, 0, 500});
  MeshBox("dixing_road", block->transform(), {10, 1, 40}, {0, 0, 20});
  // Covers two things at once: the ground mark may stand in the middle of a name, and the mesh may
  // sit deeper than a direct child. The group's own box is not ground; if it counted, its z range
  // of -0.5 to 0.5 would stretch the length to 50.5.
  MeshBox("road_dixing_side", MeshBox("group", block->transform(), {1, 1, 1}, {})->transform(), {2, 1, 10},
          {6, 0, 45});
  MeshBox("tree", block->transform(), {100, 100, 100}, {});  // not ground
  const engine::Vector3 size = game::GameWorldUtils::CalcMapBlockSize(block);
  // The road covers x -5 to 5 and the side strip, 2 wide at 6, covers 5 to 7. Along z they cover 0
  // to 40 and 40 to 50.
  EXPECT_NEAR(size.x, 12, 1e-4);  // -5 .. 7
  EXPECT_NEAR(size.y, 1, 1e-4);
  EXPECT_NEAR(size.z, 50, 1e-4);  // 0 .. 50
  EXPECT_NEAR(game::GameWorldUtils::CalcMapBlockLength(block), 50, 1e-4);

  engine::LogCapture cap;
  GameObject* bare = GameObject::Create("bare");
  MeshBox("tree", bare->transform(), {3, 3, 3}, {});
  // Without ground the size is zero and a line is logged, so a caller has to expect a block of
  // length 0.
  EXPECT_EQ(game::GameWorldUtils::CalcMapBlockSize(bare), engine::Vector3());
  EXPECT_TRUE(cap.Contains("has no ground mesh"));
}

TEST_F(LevelTest, FogFollowsTheComponentOnlyDuringItsCamerasRender) {
  GameObject* camObj = GameObject::Create("cam");
  auto* cam = camObj->AddComponent<engine::Camera>();
  auto* fog = camObj->AddComponent<game::FogEnableForCamera>();
  // Records the fog switch in the middle of a render, which cannot be read from outside because
  // the switch is back to its old value once Render returns.
  struct Probe : engine::Component {
    bool seen = false;
    void OnPreRender() override { seen = engine::RenderSettings::fog(); }
  };
  auto* probe = camObj->AddComponent<Probe>();  // added after, so it sees the switched value

  // The scene's switch starts off, so a true value in the probe can only come from the component.
  engine::RenderSettings::SetFog(false);
  cam->Render();
  EXPECT_TRUE(probe->seen);
  EXPECT_FALSE(engine::RenderSettings::fog());

  fog->SetEnabled(false);  // a disabled one leaves the scene's switch as it is
  cam->Render();
  EXPECT_FALSE(probe->seen);
  EXPECT_FALSE(engine::RenderSettings::fog());
}

// The level root as content describes it: the runtime with its settings and the camera rig named by
// path, loaded through the prefab reader.
TEST_F(LevelTest, ContentNamesTheLevelComponentsAndTheirFields) {
  // The names have to be registered before Instantiate, since the prefab reader finds component
  // types by the names in the text.
  game::RegisterLevelComponents();
  game::RegisterLevelComponents();  // a second call changes nothing and says nothing
  for (const char* name : {"LevelRuntime", "FogEnableForCamera", "LevelEditor"})
    EXPECT_TRUE(engine::ComponentRegistry::IsRegistered(name)) << name;

  // The cameraRoot field holds a path to a child that the text describes further down. The check
  // on rt->cameraRoot shows that the reader resolves it to that node.
  std::ofstream(dir_ / "res" / "LevelRootTest.prefab.json") << R"({
    "name": "LevelRoot",
    "components": [{"type": "LevelRuntime", "fields": {"ActivateRange": 80, "DestroyRange": 30,
        "aiGenerateGridHeight": 6, "aiGenerateOffsetZ": 5, "cycleMapViewDistance": 120,
        "aiGenerateWidthBlock": 5, "aiGenerateWidth": 9, "cameraRoot": "CameraRoot"}}],
    "children": [{"name": "CameraRoot", "children": [{"name": "ShakeCamera",
        "components": [{"type": "FogEnableForCamera", "fields": {"fog": false}}, {"type": "LevelEditor"}]}]}]
  })";
  engine::LogCapture cap;
  // Resources are named by their path under res without the .prefab.json ending.
  GameObject* root = engine::Resources::Instantiate("LevelRootTest");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(cap.Errors().empty()) << ::testing::PrintToString(cap.Errors());
  auto* rt = root->GetComponent<game::LevelRuntime>();
  ASSERT_NE(rt, nullptr);
  // Instantiating the prefab is enough to make the runtime the current level; the test calls
  // nothing else on it.
  EXPECT_EQ(game::LevelRuntime::Instance.Get(), rt);
  EXPECT_FLOAT_EQ(rt->ActivateRange, 80);
  EXPECT_FLOAT_EQ(rt->DestroyRange, 30);
  EXPECT_FLOAT_EQ(rt->aiGenerateGridHeight, 6);
  EXPECT_FLOAT_EQ(rt->aiGenerateOffsetZ, 5);
  EXPECT_FLOAT_EQ(rt->cycleMapViewDistance, 120);
  EXPECT_EQ(rt->aiGenerateWidthBlock, 5);
  ASSERT_TRUE(rt->cameraRoot);
  EXPECT_EQ(rt->cameraRoot->name(), "CameraRoot");
  EXPECT_NE(rt->cameraRoot->Find("ShakeCamera")->GetComponent<game::LevelEditor>(), nullptr);
  // A component added in code switches fog on, as the fog test above shows, so false here must
  // have come from the content.
  EXPECT_FALSE(rt->cameraRoot->Find("ShakeCamera")->GetComponent<game::FogEnableForCamera>()->fog);
  EXPECT_FLOAT_EQ(rt->GetAIPos(2).z, 16);
}

}  // namespace
}  // namespace leveltest
