#pragma once
// The result windows on the game's real "Main" package with small in-memory tables: a normal level
// (id 1) and a diamond level (id 2) in one theme, multipliers [5, 3, 2] for normal levels and
// [1.5, 1.2, 1] for diamond levels, place rewards [100, 60, 40], 10 coins per kill. The battle
// scene is replaced by counters, the level runtime is a bare one whose statistics the test writes,
// and the ads facade is scripted: it records every request and the test fires its callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/app/WindowManagerSetup.h"
#include "game/archive/Archive.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableWriter.h"
#include "game/level/LevelRuntime.h"
#include "game/screens/battle/EndWindow.h"
#include "game/screens/battle/EndWindowSupport.h"
#include "game/screens/battle/FailWindow.h"
#include "game/services/AdSdkManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Resources.h"
#include "support/ScriptedAds.h"
#include "support/TestSession.h"

namespace game::resulttest {

inline constexpr int kNormalLevel = 1;
inline constexpr int kDiamondLevel = 2;

using ScriptedAds = testsupport::ScriptedAds;

class ResultTest : public testsession::SessionTest {
 protected:
  ResultTest() : SessionTest({.name = "screens-result", .seed = 11}) {}

  void SetUp() override {
    SessionTest::SetUp();
    engine::Resources::SetContentRoot(ROADBRAWL_CONTENT_DIR);
    ObserveAnalytics("partner.jsonl", [this](std::string_view line) {
      events.push_back(nlohmann::ordered_json::parse(line));
    });
    BuildTables();
    // A player who has seen an end window before: videos are asked for.
    engine::PreferenceStore::Instance().SetInt(EndWindow::kFirstEndKey, 1);

    EndWindowSupport::SetSceneCalls(
        {[this] { ++loadLevels; }, [this] { ++reStarts; }, [this] { ++rebirths; }});
    auto* adsObject = engine::GameObject::Create("Ads");
    ads = adsObject->AddComponent<ScriptedAds>();
    AdSdkManager::SetInstance(ads);
    runtime = engine::GameObject::Create("LevelRoot")->AddComponent<LevelRuntime>();

    InitWindowManager();
    ui().LoadPackage("Main");
  }

  void TearDown() override {
    EndWindowSupport::SetSceneCalls({});
    SessionTest::TearDown();
  }

  static void BuildTables() {
    TableImageBuilder b;
    b.Add(AnythingBean{.m_id = 4, .m_floatArray = {5, 3, 2}});
    b.Add(AnythingBean{.m_id = 5, .m_intArray = {100, 60, 40}});
    b.Add(AnythingBean{.m_id = 6, .m_intValue = 10});
    b.Add(AnythingBean{.m_id = 9, .m_floatArray = {1.5f, 1.2f, 1.0f}});
    b.Add(AnythingBean{.m_id = 11, .m_intValue = 1});
    b.Add(ThemeAllBean{.m_id = 1, .m_androidInland = {1}});
    b.Add(ThemeBean{.m_id = 1, .m_levels = {kNormalLevel, kDiamondLevel}});
    b.Add(LevelBean{.m_id = kNormalLevel, .m_type = LevelType::Normal});
    b.Add(LevelBean{.m_id = kDiamondLevel, .m_type = LevelType::Diamond});
    // Tier 0 needs 3 stars to go up, tier 1 needs 10; tier 1 shows the second big rank's icon.
    b.Add(rankBean{.m_id = 1, .m_bigRank = 1, .m_toNextNeedStar = 3});
    b.Add(rankBean{.m_id = 2, .m_bigRank = 2, .m_toNextNeedStar = 10});
    b.Add(rankBean{.m_id = 3, .m_bigRank = 3, .m_toNextNeedStar = 10});
    b.LoadInto(GameDataManager::Instance());
  }

  // The level being played (the archive's current one) and the run's record.
  void PlayLevel(int levelId) { Archive::SetLevelIndex(levelId == kDiamondLevel ? 1 : 0); }
  LevelStatistics& stats() { return runtime->statistics; }

  EndWindow* OpenEnd() { return dynamic_cast<EndWindow*>(ui().OpenWindow("EndWindow", UILayer::HUD1, true)); }
  FailWindow* OpenFail() {
    return dynamic_cast<FailWindow*>(ui().OpenWindow("FailWindow", UILayer::HUD1, true));
  }

  // Events of that name, in order.
  std::vector<nlohmann::ordered_json> Events(const std::string& name) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : events)
      if (e["name"] == name) out.push_back(e.value("params", nlohmann::ordered_json::object()));
    return out;
  }

  // Puts the multiplier flag's centre at `share` of the bar's width and stops it there.
  static void HoldFlagAt(EndWindow& w, float share) {
    auto& bar = w.uis.multBar;
    ASSERT_TRUE(bar.root && bar.barImage && bar.flagMove);
    bar.flagMove->Pause();
    bar.barImage->SetX(share * bar.root->width() - bar.barImage->width() * 0.5f);
    w.UpdateMultValue();
  }

  std::vector<nlohmann::ordered_json> events;
  ScriptedAds* ads = nullptr;
  LevelRuntime* runtime = nullptr;
  int loadLevels = 0, reStarts = 0, rebirths = 0;
};

}  // namespace game::resulttest
