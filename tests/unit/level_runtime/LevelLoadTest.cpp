// Building a level from its layout: blocks, props, the race length, start points, theme and shader
// globals, and what damaged or missing data leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "platform/core/Log.h"

namespace leveltest {
namespace {

using game::LevelRuntime;
using game::LevelSceneConfig;

// Each check below reads mapPropss by layout position, so the loader has to keep one slot per
// layout entry, in layout order, with start points and finish lines included.
TEST_F(LevelTest, PlacesBlocksAndPropsUnderTheirRoots) {
  LevelSceneConfig layout;
  layout.mapBlocks = {{"T/Block", 0, 40}, {"T/Block", 40, 60}};
  // The third argument of Prop is x: 30 and 2 place the node at (2, 0, 30), as checked below.
  // Angle and scale are set by hand because the helper is not given them here.
  LevelSceneConfig::PropsInfo p = Prop("T/Prop", 30, 2);
  p.angle = {0, 90, 0};
  p.scale = {2, 3, 4};
  layout.mapProps = {p, Prop("T/Start", 35, -4), Prop("T/End", 80), Prop("T/End", 70)};
  LevelRuntime* rt = MakeLevel(layout);

  ASSERT_EQ(rt->mapBlocks.size(), 2u);
  EXPECT_EQ(rt->mapBlocks[1].transform->parent(), rt->mapBlockRoot());
  EXPECT_EQ(rt->mapBlockRoot()->name(), "blockRoot");
  EXPECT_FLOAT_EQ(rt->mapBlocks[1].transform->localPosition().z, 40);
  EXPECT_FLOAT_EQ(rt->mapBlocks[1].length, 60);
  EXPECT_FLOAT_EQ(rt->mapLength, 100);
  // The fill length starts out equal to the summed block lengths, 40 + 60 = 100. It is the z at
  // which the first reused block is put down later, so a different start value would leave a gap
  // or an overlap in the track.
  EXPECT_FLOAT_EQ(rt->cycleMapFillLength, 100);

  EXPECT_EQ(rt->propsCount, 4);
  ASSERT_EQ(rt->mapPropss.size(), 4u);
  engine::Transform* node = rt->mapPropss[0]->transform();
  EXPECT_EQ(node->parent(), rt->mapPropsRoot());
  EXPECT_EQ(rt->mapPropsRoot()->name(), "propsRoot");
  EXPECT_EQ(node->position(), engine::Vector3(2, 0, 30));
  EXPECT_NEAR(node->eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(node->localScale(), engine::Vector3(2, 3, 4));
  EXPECT_FALSE(rt->mapPropss[0]->isRunning());  // asleep until woken

  // Two finish lines: the nearer one (+1) is the race length.
  EXPECT_FLOAT_EQ(rt->totalLength, 71);
  // The start point gives a computer-car start and is hidden.
  ASSERT_EQ(rt->aiInitPos.size(), 1u);
  // The start position comes from the placed prop: x -4 and z 35. The prop is hidden but its slot
  // remains, so the indexes of the props after it do not shift.
  EXPECT_EQ(rt->aiInitPos[0], engine::Vector3(-4, 0, 35));
  EXPECT_FALSE(rt->mapPropss[1]->gameObject()->activeSelf());
  // The dead-model parent exists from creation.
  ASSERT_TRUE(rt->deadModelRoot);
  EXPECT_EQ(rt->deadModelRoot->name(), "_deadModelRoot");
}

// The same kind of layout is passed through EncryptString before it is written, and the loader
// must recognise that form without being told. The finish at 120 gives a race length of 121, which
// shows that the props were read as well as the blocks.
TEST_F(LevelTest, ABase64LayoutLoadsLikeThePlainOne) {
  LevelSceneConfig layout;
  layout.mapBlocks = Blocks(3, 50);
  layout.mapProps = {Prop("T/Prop", 10), Prop("T/End", 120)};
  LevelRuntime* rt = MakeLevel(WriteLayout("wrapped", game::Utils::EncryptString(layout.ToJson())));
  EXPECT_EQ(rt->mapBlocks.size(), 3u);
  EXPECT_EQ(rt->propsCount, 2);
  EXPECT_FLOAT_EQ(rt->totalLength, 121);
}

TEST_F(LevelTest, PublishesCurveYFogAndAnEmptyShadowMap) {
  LevelSceneConfig layout;
  layout.mapBlocks = Blocks(1, 50);
  game::LevelBean level = WriteLayout("l", layout);
  // The curve height belongs to the level bean, not to the layout text, so it can be set after the
  // layout is written but must be set before MakeLevel publishes it.
  level.m_curveY = -3.5f;
  game::ThemeBean theme;
  // Fog channels run from 0 to 255 and are divided by 255: 255 gives 1, 51 gives 0.2 and 0 gives
  // 0. The theme sets no alpha here, and the published colour still has alpha 1.
  theme.m_fogR = 255;
  theme.m_fogG = 51;
  theme.m_fogB = 0;
  theme.m_skybox = "Materials/Skybox/sky_test";
  std::filesystem::create_directories(dir_ / "res" / "Materials" / "Skybox");
  // The material file has to exist before MakeLevel, because the skybox is resolved while the
  // level is built.
  std::ofstream(dir_ / "res" / "Materials" / "Skybox" / "sky_test.mat.json") << R"({"color": "#3366FF"})";
  // A stale width of 9 is planted first, so the 1 expected below can only come from the level
  // resetting the global.
  engine::Shader::SetGlobalFloat("_Global_ShadowMap_Width", 9);
  LevelRuntime* rt = MakeLevel(level, theme);

  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_Global_WorldCurved_Y"), -3.5f);
  EXPECT_FLOAT_EQ(rt->curCurveValue.y, -3.5f);
  const engine::Color fog = engine::RenderSettings::fogColor();
  EXPECT_FLOAT_EQ(fog.r, 1);
  EXPECT_FLOAT_EQ(fog.g, 0.2f);
  EXPECT_FLOAT_EQ(fog.b, 0);
  EXPECT_FLOAT_EQ(fog.a, 1);
  ASSERT_NE(engine::RenderSettings::skybox(), nullptr);
  EXPECT_EQ(engine::RenderSettings::skybox()->name, "Materials/Skybox/sky_test");
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_Global_ShadowMap"), nullptr);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_Global_ShadowMap_Width"), 1);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_Global_ShadowMap_Height"), 1);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_Global_ShadowMap_Offset"), 0);
}

TEST_F(LevelTest, WithoutAFinishTheRaceNeverCompletesByDistance) {
  LevelSceneConfig layout;
  layout.mapBlocks = Blocks(2, 50);
  layout.mapProps = {Prop("T/Prop", 10)};
  LevelRuntime* rt = MakeLevel(layout);
  int completed = 0;
  rt->onLevelCompleted += [&] { ++completed; };
  game::CarHost* host = AddCar<game::CarHost>(rt, 0);
  rt->Play();
  // With no finish line the race length is the largest float, about 3.4e38. Even a host at 1e6 is
  // then only about 3e-33 of the way, far below the 1e-20 bound used below.
  MoveTo(host, 1e6f);
  Run(3);
  EXPECT_EQ(completed, 0);
  // Host z over the largest float: zero for every purpose.
  EXPECT_LT(rt->statistics.hostMileage, 1e-20f);
  EXPECT_LT(rt->gameProgress, 1e-20f);
}

// Every damaged layout leaves a level the frame loop can run, and says what was wrong.
TEST_F(LevelTest, BadLayoutsLeaveAUsableLevel) {
  // The logged text is a fragment that must appear during loading. The two counts differ in kind:
  // blocks are those really placed, while props counts layout entries, including those that could
  // not be created.
  struct Case {
    const char* name;
    std::string text;  // empty: no layout file at all
    const char* logged;
    size_t blocks;
    int props;
  };
  LevelSceneConfig noBlocks;
  noBlocks.mapProps = {Prop("T/Prop", 5), Prop("T/End", 50)};
  // The unknown block is dropped, so three entries leave two blocks. The unknown prop and the
  // template that is not a map prop keep empty slots, so all four entries still count.
  LevelSceneConfig missing;
  missing.mapBlocks = {{"T/Block", 0, 50}, {"Map/none", 50, 50}, {"T/Block", 100, 50}};
  missing.mapProps = {Prop("T/Prop", 5), Prop("Entities/none", 6), Prop("T/Plain", 7), Prop("T/Prop", 8)};
  // The race length is the finish z plus 1, so a finish at -1 gives exactly 0, which would
  // otherwise become the divisor for progress.
  LevelSceneConfig finishAtStart;  // race length 0
  finishAtStart.mapBlocks = Blocks(2, 50);
  finishAtStart.mapProps = {Prop("T/End", -1)};
  // Waking follows layout order, so the prop at 5 has to wait behind the one at 150 until the host
  // is beyond 50.
  LevelSceneConfig unordered;
  unordered.mapBlocks = Blocks(2, 50);
  unordered.mapProps = {Prop("T/Prop", 150), Prop("T/Prop", 5)};
  const Case cases[] = {
      {"notjson", "{ this is not a layout", "not JSON", 0, 0},
      {"absent", "", "layout text \"Levels/absent\" not found", 0, 0},
      {"noblocks", noBlocks.ToJson(), "places no block", 0, 2},
      {"missing", missing.ToJson(), "Map/none", 2, 4},
      {"unordered", unordered.ToJson(), "out of z order", 2, 2},
      {"finishAtStart", finishAtStart.ToJson(), "is not ahead of the start", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    RegisterTemplates();
    // The capture must be alive before MakeLevel, since the messages are logged during loading.
    engine::LogCapture cap;
    game::LevelBean level;
    // This path is used as it stands only by the case without text. The other cases replace the
    // whole bean with the one WriteLayout returns.
    level.m_configPath = std::string("Levels/") + c.name;
    if (!c.text.empty()) level = WriteLayout(c.name, c.text);
    LevelRuntime* rt = MakeLevel(level);
    EXPECT_TRUE(cap.Contains(c.logged)) << ::testing::PrintToString(cap.Lines());
    EXPECT_EQ(rt->mapBlocks.size(), c.blocks);
    EXPECT_EQ(rt->propsCount, c.props);

    game::CarHost* host = AddCar<game::CarHost>(rt, 0);
    AddCar<game::CarAI>(rt, 3);
    rt->Play();
    // The host goes from 0 to 380 in steps of 20. At one slot per frame, 20 frames are enough for
    // the longest list of four props, and the distance brings the prop at 150 into range.
    for (int i = 0; i < 20; ++i) {
      MoveTo(host, static_cast<float>(i) * 20);
      Run();
    }
    EXPECT_EQ(rt->mapPropsIndex, c.props);  // every slot, empty or not, was passed
  }
}

// A level that cannot be raced is one the battle must skip: nothing to drive on, or a race that
// could never end.
TEST_F(LevelTest, ALevelWithoutBlocksOrFinishCannotBeRaced) {
  LevelSceneConfig whole;
  whole.mapBlocks = Blocks(3, 50);
  whole.mapProps = {Prop("T/Prop", 20), Prop("T/Prop", 60), Prop("T/End", 140)};
  const std::string text = whole.ToJson();
  LevelSceneConfig noBlocks;
  noBlocks.mapProps = {Prop("T/End", 50)};
  LevelSceneConfig finishAtStart;
  finishAtStart.mapBlocks = Blocks(2, 50);
  finishAtStart.mapProps = {Prop("T/End", -1)};
  LevelSceneConfig noFinish;
  noFinish.mapBlocks = Blocks(2, 50);
  noFinish.mapProps = {Prop("T/Prop", 20)};
  const struct {
    const char* name;
    std::string text;
    const char* why;
  } cases[] = {
      {"whole", text, ""},
      // A text cut anywhere is no JSON at all.
      {"cut before the finish", text.substr(0, text.rfind("T/End")), "no block"},
      {"cut in the blocks", text.substr(0, text.find("T/Block") + 3), "no block"},
      {"no blocks", noBlocks.ToJson(), "no block"},
      {"no finish", noFinish.ToJson(), "no finish"},
      {"finish at the start", finishAtStart.ToJson(), "no finish"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    RegisterTemplates();
    LevelRuntime* rt = MakeLevel(WriteLayout("l", c.text));
    const std::string why = rt->WhyNotRaceable();
    // A raceable level must give an empty reason. That is compared exactly, because a substring
    // search for an empty text would succeed whatever the reason said.
    if (*c.why == '\0') {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }
}

TEST_F(LevelTest, MissingPropsLeaveEmptySlotsThatWakingSkips) {
  LevelSceneConfig layout;
  layout.mapBlocks = Blocks(2, 50);
  // Two different failures give an empty slot: a path that resolves to nothing, and a template
  // that exists but has no map prop on it. Only the third entry can wake.
  layout.mapProps = {Prop("Entities/none", 5), Prop("T/Plain", 6), Prop("T/Prop", 7)};
  engine::LogCapture cap;
  LevelRuntime* rt = MakeLevel(layout);
  EXPECT_TRUE(cap.Contains("Entities/none"));
  EXPECT_TRUE(cap.Contains("\"T/Plain\" is not a map prop"));
  ASSERT_EQ(rt->mapPropss.size(), 3u);
  EXPECT_FALSE(rt->mapPropss[0]);
  EXPECT_FALSE(rt->mapPropss[1]);
  AddCar<game::CarHost>(rt, 0);
  rt->Play();
  Run(2);  // one frame per empty slot
  // An empty slot uses up a frame just as a real prop does, so after two frames the index is 2 and
  // the prop at 7 wakes on the third.
  EXPECT_EQ(rt->mapPropsIndex, 2);
  EXPECT_TRUE(TestProp::wakeOrder.empty());
  Run();
  EXPECT_THAT(TestProp::wakeOrder, ::testing::ElementsAre(7));
}

TEST_F(LevelTest, AMissingCurveMapLeavesTheWorldUnbent) {
  LevelSceneConfig layout;
  layout.mapBlocks = Blocks(1, 50);
  game::LevelBean level = WriteLayout("l", layout);
  level.m_curveMapPath = "Textures/Curve/none";
  // A recognisable value is planted before loading. With no curve texture the frame pass must not
  // write this global, so 0.25 has to survive both frames.
  engine::Shader::SetGlobalFloat("_Global_WorldCurved_X", 0.25f);
  engine::LogCapture cap;
  LevelRuntime* rt = MakeLevel(level);
  EXPECT_TRUE(cap.Contains("curve map \"Textures/Curve/none\" not found"));
  EXPECT_EQ(rt->curvedTex, nullptr);
  Run(2);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_Global_WorldCurved_X"), 0.25f);
}

}  // namespace
}  // namespace leveltest
