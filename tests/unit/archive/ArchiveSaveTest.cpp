// What the save holds when the game is killed at any moment or the disk fills up: values that belong
// together are all there or none of them, and nothing the player was told is saved gets lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "ArchiveFixture.h"
#include "game/archive/Archive.h"
#include "platform/core/Log.h"
#include "support/TinyDisk.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using Failure = engine::PreferenceStore::WriteFailure;

// One race's worth of progress, written as the end of a race writes it: the level progress, the
// pass count and the reward, in one group. Race n leaves a save from which n can be read back in
// four independent ways.
void FinishRace(int n, Archive::GroupEnd end = Archive::GroupEnd::SafePoint) {
  Archive::Group race(end);
  Archive::SetLevelIndex(n % 7);
  Archive::SetThemeIndex(n / 7);
  Archive::AddPassLevelCount();
  Archive::AddCoin(10);
}

struct Progress {
  int levelIndex, themeIndex, passed, coins;
};

Progress Read(engine::PreferenceStore& s) {
  return {s.GetInt("levelIndexInTheme"), s.GetInt("themeIndex"), s.GetInt("TotalPassLevelCount"),
          s.GetInt("item_2")};
}

// True when the four values all say "race n".
bool IsRace(const Progress& p, int n) {
  return p.levelIndex == n % 7 && p.themeIndex == n / 7 && p.passed == n && p.coins == 10 * n;
}

std::string Describe(const Progress& p) {
  return "level " + std::to_string(p.levelIndex) + ", theme " + std::to_string(p.themeIndex) + ", passed " +
         std::to_string(p.passed) + ", coins " + std::to_string(p.coins);
}

// Races without a safe point between them, so the journal grows until the full disk stops it.
// Returns the race whose write failed, or 0.
int RaceUntilAWriteFails(int first) {
  for (int n = first; n < first + 500; ++n) {
    FinishRace(n, Archive::GroupEnd::Commit);
    if (engine::PreferenceStore::Instance().HasUnsavedChanges()) return n;
  }
  return 0;
}

// The last state that was written whole: what a killed game would find now.
Progress OnDisk(const fs::path& dir) {
  engine::PreferenceStore file;
  EXPECT_TRUE(file.Open(dir));
  return Read(file);
}

TEST_F(ArchiveTest, AFullDiskKeepsTheLastWholeStateAndTellsThePlayerOnce) {
  store().Close();
  const fs::path tiny = dir / "tiny";
  fs::create_directories(tiny);
  testsupport::TinyDisk disk(tiny);
  SCOPED_TRACE(disk.IsRealFileSystem() ? "on a tmpfs" : "behind a byte budget");
  ASSERT_TRUE(store().Open(tiny));
  for (int n = 1; n <= 3; ++n) FinishRace(n);
  EXPECT_FALSE(store().TakeWriteFailure());

  disk.Fill();
  engine::LogCapture log;
  const int failed = RaceUntilAWriteFails(4);
  ASSERT_GT(failed, 0) << "the disk never filled";
  EXPECT_TRUE(IsRace(Read(store()), failed)) << "the game goes on with what it was given";
  EXPECT_TRUE(IsRace(OnDisk(tiny), failed - 1)) << Describe(OnDisk(tiny));
  EXPECT_EQ(store().TakeWriteFailure(), Failure::DiskFull);
  EXPECT_EQ(store().TakeWriteFailure(), std::nullopt) << "the player is told once";

  // Later writes wait for the safe point, all together.
  FinishRace(failed + 1, Archive::GroupEnd::Commit);
  EXPECT_TRUE(IsRace(OnDisk(tiny), failed - 1)) << Describe(OnDisk(tiny));
  EXPECT_EQ(log.Errors().size(), 1u) << "one error line, not one per write";

  // The safe point checkpoints first: the journal's room is used again, so the waiting values are
  // saved although the disk is still full.
  Archive::SafePoint();
  EXPECT_FALSE(store().HasUnsavedChanges());
  EXPECT_TRUE(IsRace(OnDisk(tiny), failed + 1)) << Describe(OnDisk(tiny));

  // A second run of failures is news again.
  const int again = RaceUntilAWriteFails(failed + 2);
  ASSERT_GT(again, 0);
  EXPECT_EQ(store().TakeWriteFailure(), Failure::DiskFull);
  disk.Free();
  store().Close();  // quitting tries once more
  ASSERT_TRUE(store().Open(tiny));
  EXPECT_TRUE(IsRace(Read(store()), again)) << Describe(Read(store()));
  store().Close();
}

// A child process plays races through the archive and reports each finished one on a pipe; it is
// killed at a random moment, and the save it leaves is read back. A few hundred kills land in the
// store's creation, inside groups, during commits and during safe points.
TEST_F(ArchiveTest, AKilledGameLosesNoFinishedRaceAndSplitsNoRace) {
  store().Close();
  std::mt19937 random(13);
  std::uniform_int_distribution<int> delayMicros(0, 2500);
  int lastSeen = 0;
  for (int kill = 0; kill < 300; ++kill) {
    if (kill % 40 == 0) {  // a fresh save now and then, so that kills land in its creation
      fs::remove_all(dir);
      fs::create_directories(dir);
      lastSeen = 0;
    }
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      engine::Log::SetConsole(false);
      if (!store().Open(dir)) ::_exit(3);
      for (int n = Archive::TotalPassLevelCount() + 1;; ++n) {
        FinishRace(n);
        if (n % 5 == 0) Archive::SafePoint();
        if (::write(fds[1], &n, sizeof n) != sizeof n) ::_exit(4);
      }
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill << ": the child exited with " << WEXITSTATUS(status);
    int finished = lastSeen;
    for (int n; ::read(fds[0], &n, sizeof n) == sizeof n;) finished = n;
    ::close(fds[0]);

    ASSERT_TRUE(store().Open(dir));
    const Progress saved = Read(store());
    store().Close();
    // The race being written when the kill came may or may not be there, but whole.
    ASSERT_TRUE(IsRace(saved, saved.passed)) << "kill " << kill << ": split race: " << Describe(saved);
    ASSERT_GE(saved.passed, finished) << "kill " << kill << ": a finished race was lost";
    ASSERT_LE(saved.passed, finished + 1) << "kill " << kill;
    lastSeen = saved.passed;
  }
  ASSERT_TRUE(store().Open(dir));  // for the fixture's tear-down
}

}  // namespace
}  // namespace game::testing
