/*
 * Gives resource tests a throwaway content root on disk and a component that records the state it
 * found when it woke. Each test works in a directory named after itself: files are written there
 * through the fixture, then loaded by path through the global Resources. The engine, the resource
 * cache and the component tables outlive a test, so setup and teardown both clear the first two,
 * and teardown takes the probe's type and fields out again.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/res/ComponentFields.h"
#include "platform/res/Resources.h"

namespace restest {

// Carries one field of every kind and notes what it saw when it woke, to show that fields are set and
// the whole copy exists before Awake.
class Probe : public engine::Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  engine::Vector3 offset;
  engine::Color tint;
  engine::Handle<engine::GameObject> target;
  std::vector<float> weights;
  std::vector<engine::Handle<engine::GameObject>> points;

  // Starting values that a wake-up changes: -1 can't be a child count, so it means Awake never
  // ran.
  int awakeCount = 0;
  bool targetSeenAtAwake = false;
  int rootChildrenAtAwake = -1;
  void Awake() override {
    ++awakeCount;
    targetSeenAtAwake = target.IsAlive();
    rootChildrenAtAwake = transform()->root()->childCount();
  }
};

class ResTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Resources::Clear();
    dir_ = std::filesystem::path(ROADBRAWL_BINARY_DIR) / "test-tmp" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A run that died before teardown leaves files behind, and a stale one could satisfy a lookup
    // that should fail.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "res");
    engine::Resources::SetContentRoot(dir_);
    engine::ComponentRegistry::Register<Probe>("Probe");
    using engine::Field;
    engine::ComponentFields::Declare(
        "Probe", {Field("flag", &Probe::flag), Field("count", &Probe::count), Field("speed", &Probe::speed),
                  Field("label", &Probe::label), Field("offset", &Probe::offset), Field("tint", &Probe::tint),
                  Field("target", &Probe::target), Field("weights", &Probe::weights),
                  Field("points", &Probe::points)});
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Resources::Clear();
    engine::ComponentRegistry::Unregister("Probe");
    engine::ComponentFields::Undeclare("Probe");
    std::filesystem::remove_all(dir_);
  }
  // Takes a resource path without extension: "Street" is written to res/Street.prefab.json.
  void WritePrefab(const std::string& path, const std::string& text) {
    Write("res/" + path + ".prefab.json", text);
  }
  void Write(const std::string& name, const std::string& text) {
    auto file = dir_ / name;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of the
    // statement, so the file is complete before a test loads it.
    std::ofstream(file, std::ios::binary) << text;
  }
  std::filesystem::path dir_;
};

}  // namespace restest
