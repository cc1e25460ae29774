// Runs the built game as a player would: two launches on one data directory, then a third after the
// stored day has been moved back (a day change), and reads what they left behind with SQLite and the
// analytics files directly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Events;
using testsupport::Prefs;

int RunGame(const fs::path& dataDir, const std::string& extra = "") {
  std::string cmd = std::string(ROADBRAWL_EXE) + " --headless --frames 30 --data-dir '" + dataDir.string() +
                    "' " + extra + " > '" + (dataDir.parent_path() / "run.log").string() + "' 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first car of tuning row 7 as the built content has it.
int StartingCar() {
  std::ifstream in(fs::path(ROADBRAWL_SOURCE_DIR) / "content/tables/AnythingBean.json");
  auto rows = nlohmann::json::parse(in);
  for (const auto& row : rows) {
    if (row.value("id", 0) == 7) return row.at("intArray").at(0).get<int>();
  }
  return -1;
}

TEST(StartupProcess, FirstAndSecondLaunchThenADayChange) {
  fs::path root = fs::temp_directory_path() / ("roadbrawl-startup-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::path data = root / "data";
  fs::create_directories(data);

  ASSERT_EQ(RunGame(data), 0) << "first launch failed; see " << (root / "run.log");
  std::string firstLaunch;
  {
    Prefs prefs(data / "prefs.sqlite");
    ASSERT_TRUE(prefs.Text("firstLaunchTime"));
    firstLaunch = *prefs.Text("firstLaunchTime");
    EXPECT_TRUE(prefs.Int("first_entry_time").value_or(0) > 0);
    EXPECT_TRUE(prefs.Int("last_day_id").value_or(0) > 0);
    EXPECT_EQ(prefs.Int("loginDay"), 1);
    int car = StartingCar();
    ASSERT_GT(car, 0);
    EXPECT_EQ(prefs.Int("havacar_" + std::to_string(car)), 1);
  }

  ASSERT_EQ(RunGame(data), 0) << "second launch failed; see " << (root / "run.log");
  {
    Prefs prefs(data / "prefs.sqlite");
    EXPECT_EQ(prefs.Text("firstLaunchTime"), firstLaunch);
    EXPECT_EQ(prefs.Int("loginDay"), 1);
  }
  auto logins = Events(data, "UEvent_Login");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[0]["params"]["user_register"], logins[1]["params"]["user_register"]);
  EXPECT_EQ(logins[0]["params"]["map_level"], "1");
  std::string registered = logins[0]["params"]["user_register"];
  EXPECT_EQ(registered.size(), 19u) << registered;  // yyyy-MM-dd HH:mm:ss

  // Yesterday as far as the save knows: the next launch rolls the day over.
  {
    Prefs prefs(data / "prefs.sqlite");
    prefs.SetInt("last_day_id", *prefs.Int("last_day_id") - 1);
  }
  ASSERT_EQ(RunGame(data), 0);
  {
    Prefs prefs(data / "prefs.sqlite");
    EXPECT_EQ(prefs.Int("loginDay"), 2);
  }
  fs::remove_all(root);
}

TEST(StartupProcess, MissingTablesStopStartUpWithAnError) {
  fs::path root = fs::temp_directory_path() / ("roadbrawl-notables-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  fs::create_directories(root / "content/ResEx");
  EXPECT_NE(RunGame(root / "data", "--content-dir '" + (root / "content").string() + "'"), 0);
  std::ifstream log(root / "run.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("data.bytes"), std::string::npos) << text;
  fs::remove_all(root);
}

TEST(StartupProcess, HelpAndBadOptions) {
  EXPECT_EQ(std::system((std::string(ROADBRAWL_EXE) + " --help > /dev/null").c_str()), 0);
  int status = std::system((std::string(ROADBRAWL_EXE) + " --frames banana > /dev/null 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
