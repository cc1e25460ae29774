#pragma once
// A fresh run of the services on an empty data directory: no scene objects, SDKs in their start
// state, a pinned clock, frames of 1/60 s.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/services/AdSdkManager.h"
#include "game/services/FireBaseManager.h"
#include "game/services/RemoteConfig.h"
#include "platform/core/Engine.h"
#include "platform/sdk/AnalyticsEventFile.h"
#include "platform/sdk/SdkRuntime.h"

namespace game::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

inline std::chrono::system_clock::time_point FixedTime() {
  using namespace std::chrono;
  return sys_days{year{2024} / 5 / 1} + hours(12) + minutes(34) + seconds(56) + milliseconds(789);
}

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    dir = std::filesystem::temp_directory_path() /
          ("services-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::SdkRuntime::Instance().Reset(dir);
    engine::SdkRuntime::Instance().SetClock(FixedTime);
    engine::AnalyticsEventFile::SetObserver(nullptr);
    FireBaseManager::Reset();
    AdSdkManager::Reset();
    RemoteConfig::Singleton().config = RemoteConfig::Config();
    RemoteConfig::Singleton().updateAvailable = false;
  }
  void TearDown() override {
    engine::AnalyticsEventFile::SetObserver(nullptr);
    engine::Engine::Reset();
    engine::SdkRuntime::Instance().Reset({});
    FireBaseManager::Reset();
    AdSdkManager::Reset();
    std::filesystem::remove_all(dir);
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame(kFrame);
  }

  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
  }

  // The events of one analytics log, parsed.
  std::vector<nlohmann::json> Events(const std::string& file) const {
    std::vector<nlohmann::json> events;
    std::ifstream in(dir / "analytics" / file);
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
  }

  std::filesystem::path dir;
};

}  // namespace game::testing
