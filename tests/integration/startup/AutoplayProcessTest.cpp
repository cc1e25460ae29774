// Plays whole races headless with the autopilot, as the simulator is meant to be used, and checks
// what the run printed against what it left in the save and the analytics logs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;

// Only one sink's file is counted, since each sink logs every event and reading them all would
// multiply the counts.
const std::string kSink = "partner.jsonl";

struct AutoplayRun {
  int exitCode = -1;
  std::vector<nlohmann::json> races;
  std::string raceLines;  // as printed
  nlohmann::json summary;
};

AutoplayRun Autoplay(const fs::path& dataDir, int levels, int seed, const std::string& more = "") {
  AutoplayRun run;
  const std::string cmd = std::string(ROADBRAWL_EXE) + " --headless --autoplay --levels " +
                          std::to_string(levels) + " --seed " + std::to_string(seed) + more +
                          " --data-dir '" + dataDir.string() + "' 2> '" +
                          (dataDir.parent_path() / "autoplay.log").string() + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  size_t at = 0;
  while (at < out.size()) {
    const size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? out.size() : end + 1;
    auto j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not a JSON line: " << line;
    if (j.contains("summary")) {
      run.summary = j["summary"];
    } else if (!j.is_discarded()) {
      run.races.push_back(j);
      run.raceLines += line + "\n";
    }
  }
  return run;
}

// Runs `saves` autoplay runs, `atOnce` at a time, each on its own data directory under root
// (root/<i>/data, made empty): run(i, data) plays one save.
template <typename Run>
std::vector<AutoplayRun> PlaySaves(const fs::path& root, int saves, int atOnce, Run run) {
  std::vector<AutoplayRun> runs(static_cast<size_t>(saves));
  for (int first = 0; first < saves; first += atOnce) {
    std::vector<std::thread> batch;
    for (int i = first; i < first + atOnce && i < saves; ++i)
      batch.emplace_back([&, i] {
        const fs::path data = root / std::to_string(i) / "data";
        fs::create_directories(data);
        runs[static_cast<size_t>(i)] = run(i, data);
      });
    for (std::thread& t : batch) t.join();
  }
  return runs;
}

// What the analytics' grants and spends of an item add up to.
long long LoggedBalance(const fs::path& data, int item) {
  long long total = 0;
  for (const char* name : {"gt_get_coins", "gt_cost_coins"})
    for (const auto& e : testsupport::Events(data, name, kSink)) {
      if (std::stoi(e["params"]["item_id"].get<std::string>()) != item) continue;
      const long long n = std::stoll(e["params"]["item_num"].get<std::string>());
      total += std::string(name) == "gt_get_coins" ? n : -n;
    }
  return total;
}

TEST(AutoplayProcess, RacesPrintTheirLinesAndTheSaveAndLogsAgree) {
  const fs::path root = fs::temp_directory_path() / ("roadbrawl-autoplay-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path data = root / "data";
  fs::create_directories(data);

  const AutoplayRun first = Autoplay(data, 1, 3);
  ASSERT_EQ(first.exitCode, 0) << "see " << (root / "autoplay.log");
  const long long startCoins = testsupport::Prefs(data / "prefs.sqlite").Int("item_2").value_or(0);

  const AutoplayRun run = Autoplay(data, 5, 7);
  ASSERT_EQ(run.exitCode, 0) << "see " << (root / "autoplay.log");
  ASSERT_EQ(run.races.size(), 5u);
  ASSERT_TRUE(run.summary.is_object());
  EXPECT_EQ(run.summary["races"], 5);

  long long coins = 0;
  int passed = 0;
  for (const auto& race : run.races) {
    for (const char* key : {"level", "result", "rank", "kills", "duration", "rebirths", "coins", "diamonds",
                            "frames", "robots", "deaths"})
      EXPECT_TRUE(race.contains(key)) << key << " missing in " << race.dump();
    EXPECT_GT(race["frames"].get<long long>(), 0);
    coins += race["coins"].get<long long>();
    if (race["result"] == "success") ++passed;
  }
  EXPECT_EQ(run.summary["coins"], coins);
  EXPECT_EQ(run.summary["success"], passed);
  EXPECT_GT(run.summary["speed"].get<double>(), 0.0);

  testsupport::Prefs prefs(data / "prefs.sqlite");
  EXPECT_EQ(prefs.Int("TotalPassLevelCount").value_or(0), passed + first.summary["success"].get<int>());
  // Every race started and every passed race ended in the analytics.
  EXPECT_GE(testsupport::Events(data, "gt_start_play", kSink).size(), run.races.size());
  int wins = 0;
  for (const auto& end : testsupport::Events(data, "gt_end_play", kSink))
    if (end["params"]["result"] == "success") ++wins;
  EXPECT_EQ(wins, passed + first.summary["success"].get<int>());
  // The balances are what the logged grants and spends add up to, the play between races included.
  for (int item : {1, 2})
    EXPECT_EQ(prefs.Int("item_" + std::to_string(item)).value_or(0), LoggedBalance(data, item));
  (void)startCoins;
  fs::remove_all(root);
}

// Days: the clock moves a day on after every two races, so the sign-in, the video rewards and the
// offline earnings come into play; the lines say the day, the car and the balances after the play
// before each race, and the summary the cars owned and the furthest theme.
TEST(AutoplayProcess, ARunOverDaysPlaysTheDailyRewardsAndKeepsTheBooks) {
  const fs::path root = fs::temp_directory_path() / ("roadbrawl-days-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path data = root / "data";
  fs::create_directories(data);
  const AutoplayRun run = Autoplay(data, 6, 3, " --days 3");
  ASSERT_EQ(run.exitCode, 0) << "see " << (root / "autoplay.log");
  ASSERT_EQ(run.races.size(), 6u);
  std::vector<int> days;
  for (const auto& race : run.races) {
    days.push_back(race["day"].get<int>());
    for (const char* key : {"car_id", "car_level", "coin_balance", "diamond_balance", "tryout"})
      EXPECT_TRUE(race.contains(key)) << key << " missing in " << race.dump();
    EXPECT_GT(race["car_id"].get<int>(), 0);
    EXPECT_GE(race["car_level"].get<int>(), 1);
  }
  EXPECT_EQ(days, (std::vector<int>{1, 1, 2, 2, 3, 3}));
  EXPECT_GE(run.summary["cars_owned"].get<int>(), 1);
  EXPECT_GT(run.summary["highest_theme"].get<int>(), 0);

  testsupport::Prefs prefs(data / "prefs.sqlite");
  EXPECT_EQ(prefs.Int("loginDay").value_or(0), 3);
  EXPECT_GE(prefs.Int("SignDayCount").value_or(0), 2);  // day 1 signs once two levels are passed
  EXPECT_FALSE(testsupport::Events(data, "ad_success", kSink).empty());
  bool offline = false;
  for (const auto& grant : testsupport::Events(data, "gt_get_coins", kSink))
    offline |= grant["params"]["method"].get<std::string>().starts_with("offline");
  EXPECT_TRUE(offline);
  for (int item : {1, 2})
    EXPECT_EQ(prefs.Int("item_" + std::to_string(item)).value_or(0), LoggedBalance(data, item));
  fs::remove_all(root);
}

// An ads network that never fills a video: every video button the autopilot presses (the end
// window's multiplier, the sign-in double, a try-out, the shop's boxes) does nothing, and it takes the
// plain way out each time, so the run plays every race and ends well.
TEST(AutoplayProcess, WhenNoVideoEverComesEveryRaceIsStillPlayed) {
  const fs::path root = fs::temp_directory_path() / ("roadbrawl-novideo-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path data = root / "data";
  fs::create_directories(data);
  std::ofstream(data / "ads.json") << R"({"rewardedFill": 0.0})";
  const AutoplayRun run = Autoplay(data, 8, 5, " --days 2");
  ASSERT_EQ(run.exitCode, 0) << "see " << (root / "autoplay.log");
  EXPECT_EQ(run.races.size(), 8u);
  EXPECT_TRUE(testsupport::Events(data, "ad_success", kSink).empty());
  EXPECT_FALSE(testsupport::Events(data, "ad_fail", kSink).empty());
  fs::remove_all(root);
}

// The simulator keeps its own time: one seed and one set of data give the same races, however busy
// the machine is. With interstitials after every level, the ad network's load and show times are
// part of the runs.
TEST(AutoplayProcess, OneSeedPlaysTheSameRacesOnABusyMachineAsOnAnIdleOne) {
  const fs::path root = fs::temp_directory_path() / ("roadbrawl-determinism-" + std::to_string(::getpid()));
  fs::remove_all(root);
  auto run = [&](const std::string& name) {
    const fs::path data = root / name / "data";
    fs::create_directories(data);
    std::ofstream(data / "remote_config.json")
        << R"({"cfg":{"interstitialOpenLevel":0,"interstitialInterval":-1000}})";
    return Autoplay(data, 3, 11);
  };
  const AutoplayRun idle = run("idle");
  ASSERT_EQ(idle.exitCode, 0) << "see " << (root / "idle" / "autoplay.log");

  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
    busy.emplace_back([&stop] {
      volatile unsigned long spin = 0;
      while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
    });
  const AutoplayRun loaded = run("busy");
  stop = true;
  for (std::thread& t : busy) t.join();

  ASSERT_EQ(loaded.exitCode, 0) << "see " << (root / "busy" / "autoplay.log");
  EXPECT_EQ(loaded.races.size(), 3u);
  EXPECT_EQ(loaded.raceLines, idle.raceLines);
  fs::remove_all(root);
}

// content/tables/README.md promises the starting car turns into the robot in about one race in seven
// on the first theme (kills and energy cells fill the bar). Sixteen fresh saves play its eight levels
// with the starting car as it is; the races in a tried-out car do not count.
TEST(AutoplayProcess, TheStartingCarTurnsIntoTheRobotInAboutOneFirstThemeRaceInSeven) {
  const fs::path root = fs::temp_directory_path() / ("roadbrawl-robot-" + std::to_string(::getpid()));
  fs::remove_all(root);
  constexpr int kSaves = 16, kRaces = 8, kAtOnce = 4, kStartingCar = 101;
  const std::vector<AutoplayRun> runs = PlaySaves(root, kSaves, kAtOnce, [&](int i, const fs::path& data) {
    return Autoplay(data, kRaces, i + 1, " --races-only");
  });
  int races = 0, robots = 0;
  for (int i = 0; i < kSaves; ++i) {
    ASSERT_EQ(runs[i].exitCode, 0) << "see " << (root / std::to_string(i) / "autoplay.log");
    ASSERT_EQ(runs[i].races.size(), static_cast<size_t>(kRaces));
    for (const auto& race : runs[i].races) {
      if (race["car_id"] != kStartingCar) continue;
      ++races;
      if (race["robots"].get<int>() > 0) ++robots;
    }
  }
  ASSERT_GE(races, kSaves * kRaces / 2);
  EXPECT_GE(robots * 9, races) << robots << " of " << races << " races with the robot";
  EXPECT_LE(robots * 4, races) << robots << " of " << races << " races with the robot";
  fs::remove_all(root);
}

// The later themes must be winnable with effort by a player whose car is as upgraded as a week of
// play allows by the fifth theme: the Hornet at its top level, remould 2, its weapons at level 8 (the
// remould caps them there). Eight saves start the theme with it and race six races; the races in a
// tried-out car do not count. Fifth theme: while the computer cars followed the player's progress from
// the 16th level they stood at the top car level there too, and 4 to 12 of these 48 races were won (as
// the race code stood then); 19 to 22 since they follow from the 25th. Sixth theme: against five cars
// at weapon 8 and remould 5 a normal level 0 of these 48 were won; 14 against three at weapon 6 and
// remould 3.
struct LaterThemeCase {
  int theme;
  double wonShare;  // at least this share of the races is won
};

void ExpectAFairShareWonFromTheStartOf(const LaterThemeCase& c) {
  const fs::path root = fs::temp_directory_path() /
                        ("roadbrawl-theme" + std::to_string(c.theme) + "-" + std::to_string(::getpid()));
  fs::remove_all(root);
  constexpr int kSaves = 8, kRaces = 6, kAtOnce = 4, kCar = 104, kLevelsPerTheme = 8;
  const std::vector<AutoplayRun> runs = PlaySaves(root, kSaves, kAtOnce, [&](int i, const fs::path& data) {
    const AutoplayRun first = Autoplay(data, 1, i + 1, " --races-only");  // makes the save
    if (first.exitCode != 0) return first;
    {
      testsupport::Prefs prefs(data / "prefs.sqlite");
      for (const auto& [key, value] : std::vector<std::pair<std::string, long long>>{
               {"havacar_104", 1},
               {"selectCar", kCar},
               {"car_level_104", 19},
               {"car_gl_level_104", 2},
               {"cw104_202", 7},
               {"cw104_201", 7},
               {"cw104_241", 7},
               {"FirstTryOut", 1},
               {"themeIndex", c.theme - 1},
               {"levelIndexInTheme", 0},
               {"TotalPassLevelCount", (c.theme - 1) * kLevelsPerTheme}})
        prefs.SetInt(key, value);
    }
    return Autoplay(data, kRaces, i + 1, " --races-only");
  });
  int races = 0, wins = 0;
  for (int i = 0; i < kSaves; ++i) {
    ASSERT_EQ(runs[i].exitCode, 0) << "see " << (root / std::to_string(i) / "autoplay.log");
    for (const auto& race : runs[i].races) {
      EXPECT_EQ(race["level"].get<int>() / 100, c.theme) << race.dump();
      if (race["car_id"] != kCar) continue;
      ++races;
      if (race["result"] == "success") ++wins;
    }
  }
  ASSERT_GE(races, kSaves * kRaces / 2);
  EXPECT_GE(wins, c.wonShare * races) << wins << " of " << races << " races won in theme " << c.theme;
  fs::remove_all(root);
}

TEST(AutoplayProcess, ACarUpgradedAsTheEconomyAllowsWinsAFairShareOfTheFifthTheme) {
  ExpectAFairShareWonFromTheStartOf({5, 0.3});
}

TEST(AutoplayProcess, ACarUpgradedAsTheEconomyAllowsWinsAFairShareOfTheSixthTheme) {
  ExpectAFairShareWonFromTheStartOf({6, 0.2});
}

}  // namespace
