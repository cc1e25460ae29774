#pragma once
// A fresh run of the services on an empty data directory: the game session of TestSession.h with
// no scene objects, the remote config at its defaults and a pinned clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/services/RemoteConfig.h"
#include "platform/sdk/SdkRuntime.h"
#include "support/TestSession.h"

namespace game::testing {

inline std::chrono::system_clock::time_point FixedTime() {
  using namespace std::chrono;
  return sys_days{year{2024} / 5 / 1} + hours(12) + minutes(34) + seconds(56) + milliseconds(789);
}

class ServicesTest : public testsession::SessionTest {
 protected:
  ServicesTest() : SessionTest({.name = "services"}) {}

  void SetUp() override {
    SessionTest::SetUp();
    engine::SdkRuntime::Instance().SetClock(FixedTime);
    RemoteConfig::Singleton().config = RemoteConfig::Config();
    RemoteConfig::Singleton().updateAvailable = false;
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
};

}  // namespace game::testing
