/*
 * Holds process-wide state steady around each archive test. SetUp opens the store before pinning
 * the clock and adding listeners; TearDown undoes this in reverse, so the directory goes only
 * after the store is closed. Tests assign table rows, call Archive, then check the store and the
 * recorded event ids.
 */
#pragma once
// An archive on a fresh data directory, a pinned clock and an empty set of tables; records the
// archive's events.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/archive/Archive.h"
#include "game/archive/ArchiveClock.h"
#include "game/core/EventDispatcher.h"
#include "game/data/GameDataManager.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TestDir.h"

namespace game::testing {

using namespace std::chrono_literals;

inline ArchiveClock::TimePoint Utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return std::chrono::sys_days{std::chrono::year{y} / mo / d} + std::chrono::hours(h) +
         std::chrono::minutes(mi) + std::chrono::seconds(s);
}

inline AnythingBean Tuning(int id, int intValue, std::vector<int> intArray = {}) {
  AnythingBean bean;
  bean.m_id = id;
  bean.m_intValue = intValue;
  bean.m_intArray = std::move(intArray);
  return bean;
}

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::FreshTestDir("archive");
    ASSERT_TRUE(store().Open(dir));
    ArchiveClock::SetUtcOffset(8h);
    ArchiveClock::SetUtcNow(Utc(2024, 3, 10, 12));
    GameDataManager::Instance().Clear();
    // TearDown must list the same ids. Of the item counts only item 7 is heard, so changes to
    // other items through this event go unrecorded.
    for (int id : {EventID::DiamondChange, EventID::CoinChange, EventID::ItemCountChange(7),
                   EventID::StarChange, EventID::PlayerWeaponUpgrade}) {
      EventDispatcher::Singleton().AddListener(id, recorder());
    }
  }

  void TearDown() override {
    for (int id : {EventID::DiamondChange, EventID::CoinChange, EventID::ItemCountChange(7),
                   EventID::StarChange, EventID::PlayerWeaponUpgrade}) {
      EventDispatcher::Singleton().RemoveListener(id, recorder());
    }
    GameDataManager::Instance().Clear();
    ArchiveClock::Reset();
    store().Close();
    std::filesystem::remove_all(dir);
  }

  // Simulates quitting and starting the game again on the same data directory.
  void Relaunch() {
    // Only the store is reopened; clock, tables, listeners and recorded events carry over.
    store().Close();
    ASSERT_TRUE(store().Open(dir));
  }

  static engine::PreferenceStore& store() { return engine::PreferenceStore::Instance(); }

  // The tag built from this fixture and 0 is equal on each call, so TearDown can name the
  // listeners SetUp added. The lambda captures this, so they must be removed before the fixture
  // dies.
  EventAction recorder() {
    return EventAction(HandlerId::Tagged(this, 0), [this](int id, const std::any&) { events.push_back(id); });
  }
  int EventCount(int id) const { return static_cast<int>(std::count(events.begin(), events.end(), id)); }

  std::filesystem::path dir;
  std::vector<int> events;
};

}  // namespace game::testing
