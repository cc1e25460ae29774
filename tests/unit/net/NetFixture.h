#pragma once
// A fresh engine with the test web server running, its certificate authority trusted in addition to
// the system store, a 1 MiB response cap and a data directory of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/core/CoroutineManager.h"
#include "game/net/HttpHelper.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/net/NetSettings.h"
#include "support/TestDir.h"
#include "support/TestHttpServer.h"

namespace game::testing {

inline constexpr std::uint64_t kTestCap = 1024 * 1024;

// What a request's callbacks received.
struct Calls {
  std::vector<float> progress;
  int completes = 0;
  int completeFrame = -1;
  std::string body;
  std::vector<std::string> errors;

  HttpHelper::ProcessCallback Process() {
    return [this](float p) { progress.push_back(p); };
  }
  HttpHelper::CompleteCallback Complete() {
    return [this](const engine::WebRequest& response) {
      ++completes;
      completeFrame = engine::Time::frameCount();
      body = response.text();
    };
  }
  HttpHelper::ErrorCallback Error() {
    return [this](const std::string& e) { errors.push_back(e); };
  }
  bool finished() const { return completes + static_cast<int>(errors.size()) > 0; }
};

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    dir = testsupport::FreshTestDir("net");
    data = dir / "data";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(dir / "certs");
    engine::Application::SetPersistentDataPath(data.string());
    server = std::make_unique<testsupport::TestHttpServer>(dir / "certs", data);
    ASSERT_TRUE(server->ready()) << "the test web server did not start";
    engine::NetSettings settings;
    settings.maxResponseBytes = kTestCap;
    settings.extraCaFile = server->caFile();
    engine::Net::Configure(settings);
  }

  void TearDown() override {
    engine::Engine::Reset();
    engine::Net::Configure({});
    engine::Application::SetPersistentDataPath("");
    server.reset();
    std::filesystem::remove_all(dir);
  }

  // Frames until the callbacks have seen an outcome; then a few more, to catch a second one.
  static void Finish(const Calls& calls) {
    ASSERT_TRUE(testsupport::FramesUntil([&] { return calls.finished(); })) << "no callback came";
    for (int i = 0; i < 3; ++i) engine::Engine::RunFrame(1.0f / 60.0f);
  }

  void WriteData(const std::string& name, const std::string& text) const {
    std::ofstream(data / name, std::ios::binary) << text;
  }
  std::string ReadData(const std::string& name) const {
    std::ifstream in(data / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir;
  std::filesystem::path data;
  std::unique_ptr<testsupport::TestHttpServer> server;
};

}  // namespace game::testing
