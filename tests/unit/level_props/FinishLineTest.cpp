// The finish line's delayed celebration effects and its language banner.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/level/props/MapPropsEnd.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/res/MeshRenderer.h"
#include "unit/level_props/PropsFixture.h"

namespace propstest {
namespace {

namespace fs = std::filesystem;
using engine::Vector3;

// Entry i of the effects belongs to entry i of the delays. The pointers are raw and do not notice
// when an effect is destroyed.
struct FinishLine {
  game::MapPropsEnd* end;
  std::vector<engine::GameObject*> effects;
};

// Effects start inactive, as the resource has them.
FinishLine MakeFinishLine(float z, std::vector<float> delays) {
  // Makes one effect per delay, so both lists start equally long; a test that needs a mismatch
  // changes them afterwards.
  engine::GameObject* g = engine::GameObject::Create("end");
  g->SetActive(false);  // fields are set before Awake, as when built from a resource
  g->transform()->SetPosition({0, 0, z});
  auto* end = g->AddComponent<game::MapPropsEnd>();
  FinishLine line{end, {}};
  for (size_t i = 0; i < delays.size(); ++i) {
    engine::GameObject* fx = engine::GameObject::Create("fx" + std::to_string(i), g->transform());
    fx->SetActive(false);
    end->triggerEffects.emplace_back(fx);
    line.effects.push_back(fx);
  }
  end->triggerDelays = std::move(delays);
  g->SetActive(true);
  return line;
}

TEST_F(PropsTest, FinishLinesSetOffTheirEffectsAfterTheirDelays) {
  game::LevelRuntime* runtime = MakeRuntime();
  FinishLine nearLine = MakeFinishLine(100, {0.5f, 1.0f});
  FinishLine farLine = MakeFinishLine(120, {0.25f});
  // A destroyed effect is skipped, the others still go.
  engine::GameObject* gone = nearLine.effects[0];
  // The entry in nearLine.effects dangles from here on, so only index 1 is looked at below.
  engine::DestroyImmediate(gone);

  Seconds(1);  // nothing before the level completes
  EXPECT_FALSE(nearLine.effects[1]->activeSelf());
  EXPECT_FALSE(farLine.effects[0]->activeSelf());

  // Both lines count from this one event. The checks below fall at 0.2, 0.3, 0.9 and 1.1 s, on
  // either side of the delays of 0.25 s and 1 s.
  runtime->onLevelCompleted.Invoke();
  Seconds(0.2f);
  EXPECT_FALSE(farLine.effects[0]->activeSelf());
  Seconds(0.1f);
  EXPECT_TRUE(farLine.effects[0]->activeSelf());
  EXPECT_FALSE(nearLine.effects[1]->activeSelf());
  Seconds(0.6f);
  EXPECT_FALSE(nearLine.effects[1]->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(nearLine.effects[1]->activeSelf());
}

TEST_F(PropsTest, FinishLineOutlivedByTheLevelIsHarmless) {
  game::LevelRuntime* runtime = MakeRuntime();
  FinishLine line = MakeFinishLine(100, {0.1f});
  // The runtime outlives the finish line here, so its event must no longer reach the destroyed
  // component. There is nothing to expect afterwards: the test passes if the event and the wait
  // run through.
  engine::DestroyImmediate(line.end->gameObject());
  runtime->onLevelCompleted.Invoke();
  Seconds(0.5f);
}

TEST_F(PropsTest, FinishLineWithFewerDelaysThanEffectsStartsTheRestAtOnce) {
  game::LevelRuntime* runtime = MakeRuntime();
  FinishLine line = MakeFinishLine(100, {0.5f, 0.5f});
  // Shortened after Awake, which works because the two lists are compared when the level
  // completes.
  line.end->triggerDelays.resize(1);
  engine::LogCapture cap;
  runtime->onLevelCompleted.Invoke();
  EXPECT_TRUE(cap.Contains("2 effects but 1 delays"));
  Steps(2);
  // Effect 0 still has its delay of 0.5 s and waits, while effect 1 has none and is on within two
  // steps.
  EXPECT_FALSE(line.effects[0]->activeSelf());
  EXPECT_TRUE(line.effects[1]->activeSelf());
}

TEST_F(PropsTest, FinishBannerMatchesTheLanguage) {
  // The process id keeps test runs at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("props-mat-" + std::to_string(::getpid()));
  fs::create_directories(dir / "res/Materials/End");
  // The two files write the colour in different forms, as a hex string and as an array, so both
  // are read. Their blue channels are 0 and 1, which is what tells them apart below.
  std::ofstream(dir / "res/Materials/End/cn.mat.json") << R"({"color": "#FF0000", "texture": "Tex/cn"})";
  std::ofstream(dir / "res/Materials/End/en.mat.json") << R"({"color": [0, 0, 1], "texture": "Tex/en"})";
  engine::Resources::SetContentRoot(dir);
  game::UIManager& ui = game::UIManager::Singleton();
  // The manager is a singleton that outlives this test, so its language is put back at the end.
  const std::string savedLanguage = ui.curLanguage;

  // The match is on the whole name: "chinese_tw" gets the English banner.
  for (const char* language : {"chinese", "english", "chinese_tw"}) {
    SCOPED_TRACE(language);
    ui.curLanguage = language;
    engine::GameObject* g = engine::GameObject::Create("end");
    g->SetActive(false);
    engine::GameObject* banner = engine::GameObject::Create("banner", g->transform());
    auto* renderer = banner->AddComponent<engine::MeshRenderer>();
    auto* end = g->AddComponent<game::MapPropsEnd>();
    end->changeLangMeshRender = renderer;
    end->chineseMat = "Materials/End/cn";
    end->englishMat = "Materials/End/en";
    // The material is picked on activation, so the language and the fields must be set before
    // this.
    g->SetActive(true);
    const bool chinese = std::string(language) == "chinese";
    EXPECT_EQ(renderer->material.texture, chinese ? "Tex/cn" : "Tex/en");
    EXPECT_FLOAT_EQ(renderer->material.color.b, chinese ? 0.0f : 1.0f);
  }

  // A missing material is logged and the banner keeps what it had.
  ui.curLanguage = "english";
  engine::GameObject* g = engine::GameObject::Create("end");
  g->SetActive(false);
  auto* renderer = g->AddComponent<engine::MeshRenderer>();
  // Preset, so that a failed load can be told from one that cleared the material.
  renderer->material.texture = "Tex/keep";
  auto* end = g->AddComponent<game::MapPropsEnd>();
  end->changeLangMeshRender = renderer;
  end->englishMat = "Materials/End/missing";
  engine::LogCapture cap;
  g->SetActive(true);
  EXPECT_TRUE(cap.Contains("Materials/End/missing"));
  EXPECT_EQ(renderer->material.texture, "Tex/keep");

  ui.curLanguage = savedLanguage;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace propstest
