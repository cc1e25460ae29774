#pragma once
// Headless car tests on the shared scene of TestScene.h (0.02 s frames, one physics step each) with
// their own seed and the effect templates a car spawns.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/EventDispatcher.h"
#include "game/core/EventHandler.h"
#include "game/data/GameDataManager.h"
#include "game/res/ResHelper.h"
#include "platform/audio/AudioSource.h"
#include "platform/res/Resources.h"
#include "support/TestCar.h"
#include "support/TestDir.h"
#include "support/TestScene.h"
#include "support/TestWav.h"

namespace cartest {

constexpr float kFrame = testscene::kStep;

// Counts the events of the bus it was made for, with their payloads.
class EventCounter {
 public:
  explicit EventCounter(std::vector<int> ids) : ids_(std::move(ids)) {
    for (int id : ids_) game::EventDispatcher::Singleton().AddListener(id, handler_);
  }
  ~EventCounter() {
    for (int id : ids_) game::EventDispatcher::Singleton().RemoveListener(id, handler_);
  }
  int Count(int id) const {
    int n = 0;
    for (const auto& [e, p] : events)
      if (e == id) ++n;
    return n;
  }
  std::vector<std::pair<int, std::any>> events;

 private:
  std::vector<int> ids_;
  game::EventAction handler_{game::HandlerId::Tagged(this, 11),
                             [this](int id, const std::any& p) { events.emplace_back(id, p); }};
};

// Counts the plays of sound-table rows. Every row gets its own 10 s clip, so each play keeps one
// pooled sound object busy for the rest of a short test and the busy objects are the plays. Made
// inside a CarTest, which has the silent device and the preference store ready.
class SoundCounter {
 public:
  explicit SoundCounter(std::initializer_list<int> ids) : dir_(testsupport::FreshTestDir("car-sounds")) {
    std::filesystem::create_directories(dir_ / "Sounds");
    engine::Resources::SetContentRoot(dir_);
    for (int id : ids) {
      testsupport::WriteFile(dir_ / ("Sounds/s" + std::to_string(id) + ".wav"), testsupport::SilentWav(10));
      game::SoundBean row;
      row.m_id = id;
      row.m_clipPath = Path(id);
      row.m_volume = 1;
      game::GameDataManager::Instance().SoundContainer.Add(row);
    }
    game::ResHelper::Init();
  }
  ~SoundCounter() { std::filesystem::remove_all(dir_); }
  int Plays(int id) const {
    int n = 0;
    engine::Transform* holder = game::ResHelper::audioParentTransform();
    if (!holder) return 0;
    for (engine::Transform* t : holder->children()) {
      auto* source = t->gameObject()->GetComponent<engine::AudioSource>();
      if (t->gameObject()->activeSelf() && source && source->isPlaying() && source->clip() &&
          source->clip()->path() == Path(id))
        ++n;
    }
    return n;
  }

 private:
  static std::string Path(int id) { return "Sounds/s" + std::to_string(id); }
  std::filesystem::path dir_;
};

class CarTest : public testscene::SceneTest {
 protected:
  CarTest() : SceneTest(11) {}

  void SetUp() override {
    SceneTest::SetUp();
    testcar::RegisterCarEffects();
  }
  void TearDown() override {
    SceneTest::TearDown();
    game::GameDataManager::Instance().Clear();
  }
  static void Run(int frames) { Steps(frames); }
  static void RunSeconds(float seconds) { Seconds(seconds); }

  testcar::TestCarRows rows;
};

}  // namespace cartest
