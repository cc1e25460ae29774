// The built content's first level, driven through by a host moved by hand: the real level root, blocks
// and props load, every prop wakes on the way, the track keeps ahead of the host and the race
// completes once at the finish. Skipped when the content is not built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "LevelFixture.h"
#include "game/battle/BattleComponents.h"
#include "game/level/LevelComponents.h"
#include "game/level/props/PropComponents.h"
#include "game/res/ResHelper.h"
#include "platform/anim/AnimComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/RenderComponents.h"
#include "platform/res/Prefab.h"

namespace leveltest {
namespace {

TEST_F(LevelTest, TheFirstContentLevelRunsToItsFinish) {
  const std::filesystem::path content(ROADBRAWL_CONTENT_DIR);
  std::ifstream in(content / "ResEx" / "data.bytes", std::ios::binary);
  const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  game::GameDataManager& tables = game::GameDataManager::Instance();
  tables.loadAll(image);
  if (tables.LevelContainer.getList().empty()) GTEST_SKIP() << "content not built";
  const game::LevelBean level = tables.LevelContainer.getList().front();

  engine::Resources::Clear();
  engine::Resources::SetContentRoot(content);
  engine::PhysicsLayers::Instance().LoadFile((content / "project" / "layers.json").string());
  engine::RegisterResComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterAnimComponents();
  engine::RegisterRenderComponents();
  game::RegisterLevelComponents();
  game::RegisterPropComponents();
  game::RegisterBattleComponents();

  engine::GameObject* root = game::ResHelper::Instantiate("LevelRoot");
  ASSERT_NE(root, nullptr);
  game::LevelRuntime* rt = root->GetComponent<game::LevelRuntime>();
  ASSERT_NE(rt, nullptr);
  rt->Load(level, game::ThemeBean{}, false);
  ASSERT_FALSE(rt->mapBlocks.empty());
  ASSERT_LT(rt->totalLength, std::numeric_limits<float>::max()) << "the level has no finish";
  EXPECT_TRUE(rt->mainCameraTransform);

  int completed = 0;
  rt->onLevelCompleted += [&] {
    ++completed;
    rt->GameEnd();
  };
  game::CarHost* host = AddCar<game::CarHost>(rt, 0);
  rt->Play();
  // 30 units a second, as a car in the race would.
  for (float z = 0; z < rt->totalLength + 5 && completed == 0; z += 0.5f) {
    MoveTo(host, z);
    Run();
    ASSERT_GE(rt->cycleMapFillLength, z + rt->cycleMapViewDistance);
  }
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(rt->mapPropsIndex, rt->propsCount);
  EXPECT_FLOAT_EQ(rt->gameProgress, 1);
  EXPECT_FLOAT_EQ(rt->statistics.hostMileage, 1);
  Run(60);
  EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace leveltest
