#pragma once
// Headless car tests: a fresh world, fixed 0.02 s frames (one physics step each), seeded random.
#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/EventDispatcher.h"
#include "game/core/EventHandler.h"
#include "game/data/GameDataManager.h"
#include "game/res/ResHelper.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Resources.h"
#include "support/TestCar.h"
#include "support/TestWav.h"

namespace cartest {

constexpr float kFrame = 0.02f;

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
// pooled sound object busy for the rest of a short test and the busy objects are the plays.
class SoundCounter {
 public:
  explicit SoundCounter(std::initializer_list<int> ids)
      : dir_(std::filesystem::temp_directory_path() / ("car-sounds-" + std::to_string(::getpid()))) {
    engine::AudioMixer::UseSilentDevice();
    engine::PreferenceStore::Instance().OpenInMemory();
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
  ~SoundCounter() {
    engine::PreferenceStore::Instance().Close();
    std::filesystem::remove_all(dir_);
  }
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

class CarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Random::InitState(11);
    engine::Resources::Clear();
    engine::Resources::RegisterTemplate(game::Car::kHurtSmokePath, [](engine::Transform* parent) {
      engine::GameObject* go = engine::GameObject::Create("hurtsmoke", parent);
      go->AddComponent<engine::ParticleSystem>();
      return go;
    });
    engine::Resources::RegisterTemplate(game::Car::kExplosionPath, [](engine::Transform* parent) {
      return engine::GameObject::Create("baozha", parent);
    });
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Resources::Clear();
    game::GameDataManager::Instance().Clear();
  }
  static void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::RunFrame(kFrame);
  }
  static void RunSeconds(float seconds) { Run(static_cast<int>(seconds / kFrame + 0.5f)); }

  testcar::TestCarRows rows;
};

}  // namespace cartest
