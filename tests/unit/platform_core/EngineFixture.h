#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace coretest {

using Journal = std::vector<std::string>;

// Every test starts from an empty scene at time 0. The journal outlives the objects, whose
// OnDisable/OnDestroy still write to it while the scene is cleared.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
  Journal Take() { return std::exchange(j, {}); }
  Journal j;
};

// Appends "<tag>.<Hook>" to a shared journal for every hook; optional actions run inside hooks.
class Recorder : public engine::Component {
 public:
  Recorder(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  std::function<void(Recorder&)> onAwake, onStart, onUpdate, onLateUpdate, onDestroy, onDisable;

  void Awake() override { Log("Awake", onAwake); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start", onStart); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update", onUpdate); }
  void LateUpdate() override { Log("LateUpdate", onLateUpdate); }
  void OnDisable() override { Log("OnDisable", onDisable); }
  void OnDestroy() override { Log("OnDestroy", onDestroy); }
  void OnApplicationPause(bool p) override { Log(p ? "Pause(1)" : "Pause(0)"); }
  void OnApplicationFocus(bool f) override { Log(f ? "Focus(1)" : "Focus(0)"); }
  void OnApplicationQuit() override { Log("Quit"); }

 private:
  void Log(const char* hook, const std::function<void(Recorder&)>& action = nullptr) {
    journal_->push_back(tag_ + "." + hook);
    if (action) action(*this);
  }
  std::vector<std::string>* journal_;
  std::string tag_;
};

inline constexpr float kFrame = 1.0f / 60.0f;

}  // namespace coretest
