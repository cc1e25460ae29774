#pragma once
// A fresh run for the ads: an empty data directory (archive, ads.json, analytics logs), the SDKs in
// their start state, a seeded generator and frames of 1/60 s. With the window manager started on
// the shipped packages, ads play in their overlay window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/app/WindowManagerSetup.h"
#include "game/archive/ArchiveClock.h"
#include "game/services/AdSdkManager.h"
#include "game/services/AppLovinMaxManager.h"
#include "game/services/RemoteConfig.h"
#include "game/ui/UIManager.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Resources.h"
#include "platform/sdk/AdNetwork.h"
#include "support/TestSession.h"

namespace game::testing {

// One analytics event as the partner sink recorded it.
struct AdEvent {
  std::string name;
  nlohmann::json params;
};

class AdsTest : public testsession::SessionTest {
 protected:
  AdsTest() : SessionTest({.name = "ads", .prefsOnDisk = true, .seed = 7}) {}

  void SetUp() override {
    SessionTest::SetUp();
    RemoteConfig::Singleton().config = RemoteConfig::Config();
    ObserveAnalytics("partner.jsonl", [this](std::string_view line) {
      const auto event = nlohmann::json::parse(line);
      events.push_back({event["name"], event.value("params", nlohmann::json::object())});
    });
  }

  // The window manager on the shipped packages.
  static void StartUi() {
    engine::Resources::SetContentRoot(ROADBRAWL_CONTENT_DIR);
    InitWindowManager();
    UIManager::Singleton().LoadPackage("Main");
  }

  void WriteSettings(const std::string& text) const {
    std::ofstream(dir / "ads.json", std::ios::binary) << text;
  }
  std::string ReadFile(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The binding, initialised and given `frames` to load its ads (0.5 s by default).
  AppLovinMaxManager& StartAds(int frames = 31) {
    auto& ads = dynamic_cast<AppLovinMaxManager&>(AdSdkManager::Instance());
    ads.Init();
    Frames(frames);
    return ads;
  }

  // Names of the events logged since the last call.
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> names;
    for (const AdEvent& e : events) names.push_back(e.name);
    events.clear();
    return names;
  }

  std::vector<AdEvent> events;
};

}  // namespace game::testing
