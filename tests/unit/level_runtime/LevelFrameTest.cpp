// The after-frame pass: waking and removing props, the endless track, progress and completion, the
// run statistics, the computer cars' energy drip and the world curve.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/battle/FollowCamera.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/level/MapProps.h"
#include "platform/render/Camera.h"
#include "support/CarTestAccess.h"

namespace leveltest {
namespace {

using game::LevelRuntime;
using game::LevelSceneConfig;
using ::testing::ElementsAre;

TEST_F(LevelTest, PropsInRangeWakeOnePerFrameInLayoutOrder) {
  LevelSceneConfig layout;
  layout.mapBlocks = Blocks(4, 50);
  layout.mapProps = {Prop("T/Prop", 10), Prop("T/Prop", 20), Prop("T/Prop", 20), Prop("T/Prop", 150)};
  LevelRuntime* rt = MakeLevel(layout);
  game::CarHost* host = AddCar<game::CarHost>(rt, 0);

  Run(3);  // nothing wakes before the race runs
  EXPECT_TRUE(TestProp::wakeOrder.empty());

  rt->Play();
  Run();
  EXPECT_THAT(TestProp::wakeOrder, ElementsAre(10));
  EXPECT_TRUE(rt->mapPropss[0]->isRunning());
  Run(5);  // the prop at 150 is 150 ahead: out of range
  EXPECT_THAT(TestProp::wakeOrder, ElementsAre(10, 20, 20));
  EXPECT_EQ(rt->mapPropsIndex, 3);
  EXPECT_EQ(rt->activateds.size(), 3u);

  MoveTo(host, 50);  // 150 - 50 is not below 100
  Run();
  EXPECT_EQ(rt->mapPropsIndex, 3);
  MoveTo(host, 50.5f);
  Run();
  EXPECT_THAT(TestProp::wakeOrder, ElementsAre(10, 20, 20, 150));
  EXPECT_EQ(static_cast<TestProp*>(rt->mapPropss[3].Get())->enterCount, 1);
}

TEST_F(LevelTest, PropsBehindAreRemovedByDistanceOnePerFrame) {
  LevelSceneConfig layout;
  layout.mapBlocks = Blocks(8, 50);
  layout.mapProps = {Prop("T/Prop", 0), Prop("T/Late", 1), Prop("T/Prop", 2)};
  LevelRuntime* rt = MakeLevel(layout);
  game::CarHost* host = AddCar<game::CarHost>(rt, 0);
  rt->Play();
  Run(3);
  ASSERT_EQ(rt->activateds.size(), 3u);
  engine::Handle<game::MapProps> first = rt->mapPropss[0], late = rt->mapPropss[1], third = rt->mapPropss[2];

  MoveTo(host, 25);  // exactly DestroyRange behind the first: kept
  Run();
  EXPECT_TRUE(first);
  MoveTo(host, 27.5f);  // both plain props are past; one leaves per frame
  Run();
  EXPECT_FALSE(first);
  EXPECT_TRUE(third);
  Run();
  EXPECT_FALSE(third);
  EXPECT_THAT(rt->activateds, ElementsAre(late));

  // The late prop counts its z + 150: it goes only past 1 + 150 + 25.
  MoveTo(host, 176);
  Run(3);
  EXPECT_TRUE(late);
  MoveTo(host, 176.5f);
  Run();
  EXPECT_FALSE(late);
  EXPECT_TRUE(rt->activateds.empty());
}

TEST_F(LevelTest, APropThatIsNotAutoDestroyedIsDroppedAndNeverDestroyed) {
  LevelSceneConfig layout;
  layout.mapBlocks = Blocks(4, 50);
  layout.mapProps = {Prop("T/Keep", 0), Prop("T/Prop", 1)};
  LevelRuntime* rt = MakeLevel(layout);
  game::CarHost* host = AddCar<game::CarHost>(rt, 0);
  rt->Play();
  Run();  // wakes the kept prop; the pass ran before it was listed
  ASSERT_EQ(rt->activateds.size(), 1u);
  Run();  // the pass reaches it first and drops it; the second prop wakes
  EXPECT_THAT(rt->activateds, ElementsAre(rt->mapPropss[1]));
  engine::Handle<game::MapProps> kept = rt->mapPropss[0];
  MoveTo(host, 150);
  Run(5);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(rt->mapPropss[1]);
}

TEST_F(LevelTest, TheTrackReusesBlocksInLayoutOrderAheadOfTheHost) {
  LevelSceneConfig layout;
  layout.mapBlocks = {{"T/Block", 0, 50}, {"T/Block", 50, 30}, {"T/Block", 80, 70}};
  LevelRuntime* rt = MakeLevel(layout);
  game::CarHost* host = AddCar<game::CarHost>(rt, 0);
  auto z = [&](int i) { return rt->mapBlocks[static_cast<size_t>(i)].transform->localPosition().z; };
  rt->Play();
  MoveTo(host, 50);  // 150 >= 50 + 100: nothing moves
  Run();
  EXPECT_EQ(rt->mapBlockIndex, 0);
  MoveTo(host, 60);  // needs 160: the first block goes to 150
  Run();
  EXPECT_EQ(rt->mapBlockIndex, 1);
  EXPECT_FLOAT_EQ(z(0), 150);
  EXPECT_FLOAT_EQ(rt->cycleMapFillLength, 200);
  MoveTo(host, 201);  // needs 301: blocks 1, 2 and 0 again
  Run();
  EXPECT_EQ(rt->mapBlockIndex, 4);
  EXPECT_FLOAT_EQ(z(1), 200);
  EXPECT_FLOAT_EQ(z(2), 230);
  EXPECT_FLOAT_EQ(z(0), 300);
  EXPECT_FLOAT_EQ(rt->cycleMapFillLength, 350);
  EXPECT_FLOAT_EQ(rt->mapLength, 150);  // the layout's own length stays
}

TEST_F(LevelTest, BlocksWithoutLengthDoNotStallTheFrame) {
  LevelSceneConfig layout;
  layout.mapBlocks = {{"T/Block", 0, 0}, {"T/Block", 0, 0}};
  LevelRuntime* rt = MakeLevel(layout);
  AddCar<game::CarHost>(rt, 10);
  rt->Play();
  engine::LogCapture cap;
  Run(2);
  EXPECT_TRUE(cap.Contains("the track cannot keep up"));
  EXPECT_FLOAT_EQ(rt->cycleMapFillLength, 0);
}

// Finish at z 99: the race is 100 long. Exactly there is progress 1 without completion; the first
// frame beyond completes, once.
TEST_F(LevelTest, CompletionFiresOnTheFirstFramePastTheRaceLength) {
  LevelSceneConfig layout;
  layout.mapBlocks = Blocks(4, 50);
  layout.mapProps = {Prop("T/End", 99)};
  LevelRuntime* rt = MakeLevel(layout);
  int completed = 0;
  rt->onLevelCompleted += [&] {
    ++completed;
    rt->GameEnd();
  };
  game::CarHost* host = AddCar<game::CarHost>(rt, 0);
  game::CarAI* ai = AddCar<game::CarAI>(rt, 80);
  auto* rig = engine::GameObject::Create("CameraRoot", rt->transform())->AddComponent<game::FollowCamera>();
  rt->Play();
  MoveTo(host, 50);
  Run();
  EXPECT_FLOAT_EQ(rt->gameProgress, 0.5f);
  EXPECT_FLOAT_EQ(rt->statistics.hostMileage, 0.5f);
  MoveTo(host, 100);
  Run();
  EXPECT_FLOAT_EQ(rt->gameProgress, 1);
  EXPECT_EQ(completed, 0);
  MoveTo(host, 100.25f);
  Run();
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(rt->gameProgress, 1);
  EXPECT_TRUE(rt->isEnd);
  EXPECT_FALSE(rt->isPlaying);
  // Everyone coasts to a stop relative to the finish.
  EXPECT_TRUE(game::CarTestAccess::isDelayStop(*host));
  EXPECT_FLOAT_EQ(game::CarTestAccess::delayStopDistance(*host), 41);
  EXPECT_FLOAT_EQ(game::CarTestAccess::delayStopStartZ(*host), 100);
  EXPECT_TRUE(game::CarTestAccess::isDelayStop(*ai));
  EXPECT_GE(game::CarTestAccess::delayStopDistance(*ai), 20);
  EXPECT_LE(game::CarTestAccess::delayStopDistance(*ai), 30);
  EXPECT_FLOAT_EQ(game::CarTestAccess::delayStopStartZ(*ai), 100);

  MoveTo(host, 120);
  Run(60);
  EXPECT_EQ(completed, 1);
  // The camera rig parks over the race length.
  EXPECT_TRUE(rig->isEnd);
  EXPECT_FLOAT_EQ(rig->transform()->position().z, 100);
}

TEST_F(LevelTest, StatisticsAndTheMileageEventFollowTheRace) {
  LevelSceneConfig layout;
  layout.mapBlocks = Blocks(4, 50);
  layout.mapProps = {Prop("T/End", 199)};
  LevelRuntime* rt = MakeLevel(layout);
  int events = 0;
  const game::EventNoParaAction count(game::HandlerId::Tagged(this, 1), [&] { ++events; });
  game::EventDispatcher::Singleton().AddListener(game::EventID::HostMileageChange, count);

  game::CarHost* host = AddCar<game::CarHost>(rt, 0, 1.5f);
  Run(2);  // not playing yet
  EXPECT_EQ(events, 0);
  rt->Play();
  MoveTo(host, 50);
  Run(6);
  EXPECT_EQ(events, 6);
  EXPECT_NEAR(rt->statistics.passUseTime, 6 * kFrame, 1e-5);
  EXPECT_EQ(rt->statistics.lastHostPos, engine::Vector3(1.5f, 0, 50));
  EXPECT_FLOAT_EQ(rt->statistics.hostMileage, 0.25f);

  rt->Stop(true);
  Run(2);
  EXPECT_EQ(events, 6);
  rt->Play();
  engine::Destroy(host->gameObject());  // the host leaves: no pass, no event
  Run(3);
  EXPECT_EQ(events, 7);  // the frame that destroyed it still ran the pass
  EXPECT_FALSE(rt->host);
  game::EventDispatcher::Singleton().RemoveListener(game::EventID::HostMileageChange, count);
}

// 20 computer cars; race length 100. A 5 % step gives each of them 10 energy with even odds, the host
// none; several steps in one frame give one drip.
TEST_F(LevelTest, ComputerCarsGainEnergyOncePerFivePercentStep) {
  LevelSceneConfig layout;
  layout.mapBlocks = Blocks(4, 50);
  layout.mapProps = {Prop("T/End", 99)};
  LevelRuntime* rt = MakeLevel(layout);
  game::CarHost* host = AddCar<game::CarHost>(rt, 0);
  std::vector<game::CarAI*> ais;
  for (int i = 0; i < 20; ++i) ais.push_back(AddCar<game::CarAI>(rt, -10));
  auto total = [&] {
    float sum = 0;
    for (auto* a : ais) sum += a->energy();
    return sum;
  };
  rt->Play();
  MoveTo(host, 4);  // 4 %: no step yet
  Run();
  EXPECT_EQ(total(), 0);
  MoveTo(host, 6);
  Run();
  const float afterFirst = total();
  EXPECT_GT(afterFirst, 0);
  EXPECT_LT(afterFirst, 200);
  for (auto* a : ais) EXPECT_TRUE(a->energy() == 0 || a->energy() == 10);
  Run(3);  // same step
  EXPECT_EQ(total(), afterFirst);

  std::vector<float> before;
  for (auto* a : ais) before.push_back(a->energy());
  MoveTo(host, 31);  // from step 1 to step 6 in one frame
  Run();
  EXPECT_EQ(rt->curAiAutoEnergyCount, 6);
  for (size_t i = 0; i < ais.size(); ++i)
    EXPECT_TRUE(ais[i]->energy() == before[i] || ais[i]->energy() == before[i] + 10);
  EXPECT_GT(total(), afterFirst);
  EXPECT_EQ(host->energy(), 0);
}

TEST_F(LevelTest, TheCurveFollowsTheCameraAndIsClearedWithTheLevel) {
  LevelSceneConfig layout;
  layout.mapBlocks = Blocks(2, 50);  // mapLength 100
  LevelRuntime* rt = MakeLevel(layout);
  engine::GameObject* camObj = engine::GameObject::Create("cam");
  camObj->SetTag("MainCamera");
  camObj->AddComponent<engine::Camera>();
  // One column, two rows: red 0.25 / green 0.75 at the bottom, red 0.75 / green 0.5 at the top;
  // clamped so sampling past the end keeps the top row.
  auto tex =
      std::make_shared<engine::Texture2D>(1, 2, std::vector<std::uint8_t>{64, 191, 0, 255, 191, 128, 0, 255});
  tex->SetWrapMode(engine::TextureWrapMode::Clamp);
  rt->curvedTex = tex;
  rt->sampleFactor = 1.0f / rt->mapLength;
  rt->curvedXShaderId = engine::Shader::PropertyToID("_Global_WorldCurved_X");
  rt->curvedZShaderId = engine::Shader::PropertyToID("_Global_WorldCurved_Z");

  camObj->transform()->SetPosition({0, 5, 25});  // v = 0.25: the bottom pixel centre
  Run();
  EXPECT_NEAR(engine::Shader::GetGlobalFloat("_Global_WorldCurved_X"), 64 / 255.f - 0.5f, 1e-4);
  EXPECT_NEAR(engine::Shader::GetGlobalFloat("_Global_WorldCurved_Z"), 191 / 255.f - 0.5f, 1e-4);
  camObj->transform()->SetPosition({0, 5, 50});  // halfway between the rows
  Run();
  EXPECT_NEAR(rt->curCurveValue.x, (64 + 191) / 510.f - 0.5f, 1e-3);
  camObj->transform()->SetPosition({0, 5, 500});
  Run();
  EXPECT_NEAR(rt->curCurveValue.z, 128 / 255.f - 0.5f, 1e-4);

  engine::Shader::SetGlobalFloat("_Global_WorldCurved_Y", 2);
  engine::Destroy(rt->gameObject());
  Run();
  for (const char* g : {"_Global_WorldCurved_X", "_Global_WorldCurved_Y", "_Global_WorldCurved_Z"})
    EXPECT_EQ(engine::Shader::GetGlobalFloat(g), 0) << g;
  EXPECT_FALSE(LevelRuntime::Instance);
}

}  // namespace
}  // namespace leveltest
