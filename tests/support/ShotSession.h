#pragma once
// Pictures of the windowed game taken with --screenshot-on, with the UI's layout beside each, and the
// checks made on them: where an object is laid out, which colours fill it, which texts are shown.
// A test derives from testshots::ShotSession and plays the game until every picture is taken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/res/Texture2D.h"

namespace testshots {

namespace fs = std::filesystem;

struct Shot {
  engine::Texture2DRef image;
  nlohmann::json layout;

  // The rectangle [x, y, w, h] (pixels from the top left) of the first shown object whose path ends so.
  std::vector<float> Rect(const std::string& pathEnd) const {
    for (const auto& o : layout["objects"]) {
      const std::string path = o["path"];
      if (path.size() >= pathEnd.size() &&
          path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
        return o["rect"].get<std::vector<float>>();
    }
    return {};
  }
  std::vector<nlohmann::json> Texts() const {
    std::vector<nlohmann::json> out;
    for (const auto& o : layout["objects"])
      if (o["kind"] == "text" && !o.value("text", std::string()).empty()) out.push_back(o);
    return out;
  }
  // x, y from the top left (pictures are stored bottom row first).
  engine::Color At(int x, int y) const { return image->GetPixel(x, image->height() - 1 - y); }
  // The share of pixels inside the rectangle within `tolerance` of `c`.
  float Share(const std::vector<float>& r, const engine::Color& c, float tolerance = 0.08f) const {
    int n = 0, hits = 0;
    for (int y = static_cast<int>(r[1]); y < static_cast<int>(r[1] + r[3]); ++y)
      for (int x = static_cast<int>(r[0]); x < static_cast<int>(r[0] + r[2]); ++x, ++n) {
        const engine::Color p = At(x, y);
        if (std::fabs(p.r - c.r) < tolerance && std::fabs(p.g - c.g) < tolerance &&
            std::fabs(p.b - c.b) < tolerance)
          ++hits;
      }
    return n ? static_cast<float>(hits) / static_cast<float>(n) : 0.0f;
  }
};

engine::Color Hex(unsigned rgb) { return engine::Color::FromBytes(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::vector<float> Middle(const std::vector<float>& r, float share) {
  return {r[0] + r[2] * (1 - share) / 2, r[1] + r[3] * (1 - share) / 2, r[2] * share, r[3] * share};
}

class ShotSession : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    // One folder per process and test: other runs may share the machine's /tmp.
    dir_ = fs::temp_directory_path() / ("roadbrawl-ui-session-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Plays until every shot is taken; `shots` are WINDOW (or WINDOW:PAGE) names, pictures named after
  // their order. `game` are the game's options besides the window, the data directory and the shots.
  std::vector<Shot> Play(const std::vector<std::string>& windows,
                         const std::string& game = "--dt 0.05 --seed 3 --autoplay --levels 2 --frames 4000") {
    std::string command =
        std::string(ROADBRAWL_EXE) + " --data-dir " + (dir_ / "data").string() + " --window 540x960 " + game;
    for (size_t i = 0; i < windows.size(); ++i)
      command += " --screenshot-on " + windows[i] + "=" + (dir_ / (std::to_string(i) + ".png")).string();
    command += " > " + (dir_ / "out.txt").string() + " 2>&1";
    // The autopilot's second race is cut short when the last picture is taken: only pictures count.
    std::system(command.c_str());
    std::vector<Shot> shots;
    for (size_t i = 0; i < windows.size(); ++i) {
      const fs::path png = dir_ / (std::to_string(i) + ".png"),
                     layout = dir_ / (std::to_string(i) + ".layout.json");
      Shot shot;
      std::ifstream in(png, std::ios::binary);
      shot.image = engine::Texture2D::Decode(
          std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
      std::ifstream text(layout);
      shot.layout = nlohmann::json::parse(text, nullptr, false);
      EXPECT_TRUE(shot.image && shot.layout.is_object())
          << windows[i] << " was not captured; see " << dir_ / "out.txt";
      if (!shot.image || !shot.layout.is_object()) return {};
      shots.push_back(std::move(shot));
    }
    return shots;
  }

  fs::path dir_;
};

}  // namespace testshots
