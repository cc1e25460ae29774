/*
 * Starts the game executable with --check-content on a content directory and compares its printed
 * lines, closing count and exit code with what is expected. For the BrokenContent tests a faulty
 * directory is built on disk first, and a test may replace its tables, layouts or UI files before
 * the check. The checker is a separate process that sees only the disk and its arguments, so the
 * files must be complete before it is launched. What it prints comes back as a list of lines that
 * the assertions search whole or by prefix. The last test stays in this process and calls the
 * command line parser directly.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/TableWriter.h"
#include "platform/app/CommandLine.h"

namespace fs = std::filesystem;

namespace {

// Result of one check. The exit code stays -1 when the program could not be started or did not
// exit normally, so it can't be taken for the 0 or 1 the tests expect.
struct CheckRun {
  int exitCode = -1;
  std::vector<std::string> lines;

  bool Has(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
  // rfind with start position 0 can match only at the beginning of the line. A line starting with
  // "pending: " therefore does not satisfy a prefix that starts with the file path, which lets the
  // tests tell a counted problem from an allowed one.
  bool HasPrefix(const std::string& prefix) const {
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  std::string Text() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
};

// The directory is quoted for the shell, while the extra text is left bare so that
// "--allow-missing Entities/Car/" arrives as two arguments. Only standard output is captured.
CheckRun CheckContent(const fs::path& contentDir, const std::string& extra) {
  CheckRun run;
  const std::string cmd =
      std::string(ROADBRAWL_EXE) + " --check-content --content-dir '" + contentDir.string() + "' " + extra;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  // pclose waits for the program to end and returns a wait status, not the exit code, so the code
  // has to be unpacked. A run ended by a signal has none and gives -1.
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before a
  // later check starts. An existing file is replaced.
  std::ofstream(file, std::ios::binary) << text;
}

// Writes the whole table image anew: rows from an earlier call are gone, which is how a test drops
// the fixture's car and sound.
void WriteTables(const fs::path& contentDir, const game::TableImageBuilder& tables) {
  const std::vector<uint8_t> bytes = tables.Bytes();
  fs::create_directories(contentDir / "ResEx");
  std::ofstream(contentDir / "ResEx/data.bytes", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A content directory with one good level and every kind of fault the check must name: a layout
// naming a missing prop, a layout that is not JSON, a prefab with an unknown component, a missing
// sound, and a car whose prefab the vehicles work has not made yet.
class BrokenContent : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes running at the same time apart, and leftovers
  // under that name are cleared first. The layer table is copied from the source tree because its
  // absence would count as a problem of its own.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("roadbrawl_check_content_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "project");
    fs::copy_file(fs::path(ROADBRAWL_SOURCE_DIR) / "content/project/layers.json",
                  dir_ / "project/layers.json");

    game::TableImageBuilder tables;
    tables.Add(game::ThemeBean{.m_id = 1, .m_skybox = "Materials/sky_test", .m_levels = {1, 2}});
    tables.Add(game::LevelBean{.m_id = 1, .m_configPath = "Levels/level_1"});
    tables.Add(game::LevelBean{.m_id = 2, .m_configPath = "Levels/level_2"});
    tables.Add(game::CarBean{.m_id = 7, .m_prefabPath = "Entities/Car/Test"});
    tables.Add(game::SoundBean{.m_id = 1, .m_clipPath = "Sounds/none"});
    WriteTables(dir_, tables);

    const fs::path res = dir_ / "res";
    // No table row or layout here names this prefab or the effect and input ones below, yet the
    // check looks for them, so they must exist for the repaired content to reach zero problems.
    Write(res / "LevelRoot.prefab.json",
          R"({"name": "LevelRoot", "components": [{"type": "LevelRuntime"}]})");
    for (const char* effect : {"Effect/Explode/Explode", "Effect/ITO/baozha", "Effect/ITO/pengzhuang",
                               "Effect/ITO/hurtsmoke", "Input/GestureRecognizer"})
      Write(res / (std::string(effect) + ".prefab.json"), R"({"name": "fx"})");
    Write(res / "Materials/sky_test.mat.json", R"({"color": "#8080FF"})");
    Write(res / "Map/test/block.prefab.json",
          R"({"name": "block", "mesh": {"shape": "box", "size": [10, 1, 40]}})");
    // One prefab with two faults that are reported separately: the unknown component, and the
    // missing texture on its child Sign.
    Write(res / "Entities/MapProps/Odd.prefab.json",
          R"({"name": "Odd", "components": [{"type": "NoSuchComponent"}],
              "children": [{"name": "Sign", "mesh": {"shape": "plane", "size": [1, 0, 1],
                                                     "material": {"texture": "Textures/none"}}}]})");
    Write(res / "Levels/level_1.json", R"({"mapBlocks": [{"path": "Map/test/block", "z": 0, "len": 40}],
        "mapProps": [{"path": "Entities/MapProps/Gone", "pos": {"x": 0, "y": 0, "z": 10}},
                     {"path": "Entities/MapProps/Odd", "pos": {"x": 0, "y": 0, "z": 20}}]})");
    Write(res / "Levels/level_2.json", "this is not a layout");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(BrokenContent, ListsEachProblemOnceWithItsFileAndPath) {
  CheckRun run = CheckContent(dir_, "--allow-missing Entities/Car/");
  EXPECT_EQ(run.exitCode, 1) << run.Text();
  EXPECT_TRUE(
      run.Has("res/Levels/level_1.json: Entities/MapProps/Gone: prop 0: no prefab "
              "res/Entities/MapProps/Gone.prefab.json"))
      << run.Text();
  EXPECT_TRUE(run.HasPrefix("res/Levels/level_2.json: Levels/level_2: bad layout: ")) << run.Text();
  EXPECT_TRUE(run.HasPrefix("res/Entities/MapProps/Odd.prefab.json: Entities/MapProps/Odd: ")) << run.Text();
  EXPECT_TRUE(run.Has("ResEx/data.bytes: Sounds/none: SoundBean 1 clipPath: no sound Sounds/none.wav"))
      << run.Text();
  EXPECT_TRUE(
      run.Has("res/Entities/MapProps/Odd.prefab.json: Textures/none: object Sign texture: no texture "
              "res/Textures/none.png"))
      << run.Text();
  EXPECT_TRUE(
      run.Has("pending: ResEx/data.bytes: Entities/Car/Test: CarBean 7 prefabPath: no prefab "
              "res/Entities/Car/Test.prefab.json"))
      << run.Text();
  ASSERT_FALSE(run.lines.empty());
  // The five are the missing prop, the bad layout, the unknown component, the missing texture and
  // the missing sound. The car is printed as pending and not counted, so a problem listed twice
  // would show up here.
  EXPECT_EQ(run.lines.back(), "5 problems") << run.Text();
}

TEST_F(BrokenContent, AllowanceCoversOnlyMissingResourcesUnderItsPrefix) {
  // Without the allowance the car counts; an allowance for the prop folder does not hide the prefab
  // that exists but is broken.
  CheckRun run = CheckContent(dir_, "--allow-missing Entities/MapProps/");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.HasPrefix("ResEx/data.bytes: Entities/Car/Test: ")) << run.Text();
  EXPECT_TRUE(run.HasPrefix("pending: res/Levels/level_1.json: Entities/MapProps/Gone: ")) << run.Text();
  EXPECT_TRUE(run.HasPrefix("res/Entities/MapProps/Odd.prefab.json: ")) << run.Text();
  // Again five, by another route: the car now counts, while the missing prop has become pending.
  EXPECT_EQ(run.lines.back(), "5 problems") << run.Text();
}

TEST_F(BrokenContent, RepairedContentHasNoProblems) {
  // Odd.prefab.json stays on disk with its faults, but no layout names it any more, so it is not
  // reported.
  Write(dir_ / "res/Levels/level_1.json",
        R"({"mapBlocks": [{"path": "Map/test/block", "z": 0, "len": 40}], "mapProps": []})");
  Write(dir_ / "res/Levels/level_2.json",
        R"({"mapBlocks": [{"path": "Map/test/block", "z": 0, "len": 40}], "mapProps": []})");
  game::TableImageBuilder tables;
  tables.Add(game::ThemeBean{.m_id = 1, .m_skybox = "Materials/sky_test", .m_levels = {1, 2}});
  tables.Add(game::LevelBean{.m_id = 1, .m_configPath = "Levels/level_1"});
  tables.Add(game::LevelBean{.m_id = 2, .m_configPath = "Levels/level_2"});
  WriteTables(dir_, tables);
  CheckRun run = CheckContent(dir_, "");
  EXPECT_EQ(run.exitCode, 0) << run.Text();
  // 5 fixed game prefabs, the sky, 2 layouts and the block; both levels really loaded.
  EXPECT_EQ(run.lines, (std::vector<std::string>{"checked 10 resources, loaded 2 levels", "0 problems"}));
}

// Icons: an image item without art, art that is not there, and a table naming an icon no item has
// are problems; a sprite of an atlas and a plain PNG both count as art.
TEST_F(BrokenContent, IconsWithoutArtAreProblems) {
  // The theme lists no levels, so the fixture's faulty layouts are not reached and only the icon
  // problems remain to be counted.
  game::TableImageBuilder tables;
  tables.Add(game::ThemeBean{.m_id = 1, .m_skybox = "Materials/sky_test", .m_icon = "icon_theme_gone"});
  tables.Add(game::CarBean{.m_id = 7, .m_icon = "icon_car"});
  WriteTables(dir_, tables);
  Write(dir_ / "UI/Main.json", R"({"name": "Main", "items": [
      {"name": "icon_car", "kind": "image", "extends": {"texture": "UI/Icons/car"}},
      {"name": "flat", "kind": "image", "extends": {"color": "#FF0000"}},
      {"name": "badge", "kind": "image", "extends": {"texture": "Pictures/badge"}},
      {"name": "Panel", "kind": "component", "children": [{"name": "tick", "kind": "image", "texture": "UI/Icons/tick"}]}]})");
  // The sprite key is relative to the atlas folder: "car" here answers for UI/Icons/car, while
  // "tick" has no entry and is reported.
  Write(dir_ / "UI/Icons/atlas.json", R"({"pages": [{"file": "icons_0", "width": 64, "height": 64}],
      "sprites": {"car": {"size": [32, 32], "rect": [0, 0, 0, 32, 32]}}})");
  // A 1 x 1 PNG.
  const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                               0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                               0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
                               0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
                               0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00,
                               0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  // The length is passed explicitly because the PNG contains zero bytes; built from the pointer
  // alone, the string would end after the first 8 bytes.
  Write(dir_ / "Pictures/badge.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
  CheckRun run = CheckContent(dir_, "");
  EXPECT_TRUE(run.Has("UI/Main.json: ui://Main/flat: image item flat: no art (a tinted placeholder)"))
      << run.Text();
  EXPECT_TRUE(
      run.Has("UI/Main.json: UI/Icons/tick: item Panel child tick: no icon art (sprite or texture) at "
              "UI/Icons/tick"))
      << run.Text();
  EXPECT_TRUE(
      run.Has("ResEx/data.bytes: ui://Main/icon_theme_gone: ThemeBean 1 icon: no image item "
              "icon_theme_gone in package Main"))
      << run.Text();
  EXPECT_FALSE(run.HasPrefix("UI/Main.json: UI/Icons/car")) << run.Text();
  EXPECT_FALSE(run.HasPrefix("UI/Main.json: Pictures/badge")) << run.Text();
  EXPECT_EQ(run.lines.back(), "3 problems") << run.Text();
}

TEST(CheckContentCommand, MissingTablesAreOneProblem) {
  const fs::path empty = fs::temp_directory_path() / ("roadbrawl_check_empty_" + std::to_string(getpid()));
  fs::create_directories(empty);
  CheckRun run = CheckContent(empty, "");
  // Removed before the assertions, so a failed one leaves no directory behind.
  fs::remove_all(empty);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.HasPrefix("ResEx/data.bytes: tables: missing")) << run.Text();
  EXPECT_EQ(run.lines.back(), "2 problems") << run.Text();  // and the layer table
}

// The build tree's content: everything the tables, layouts and the game name must load.
TEST(CheckContentCommand, BuildContentHasNoProblems) {
  // With no allowance given, a missing resource of any kind counts here instead of being listed as
  // pending.
  CheckRun run = CheckContent(ROADBRAWL_CONTENT_DIR, "");
  EXPECT_EQ(run.exitCode, 0) << run.Text();
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back(), "0 problems") << run.Text();
}

// The value may follow as the next argument or after an equals sign, and repeated allowances add
// up in order. An allowance without a value, or a value given to the plain --check-content switch,
// makes the whole parse fail and leaves no options.
TEST(CheckContentCommand, CommandLineTakesTheCheckAndRepeatedAllowances) {
  auto parsed = engine::ParseCommandLine(
      {"--check-content", "--allow-missing", "Entities/Car/", "--allow-missing=Effect/Car/"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_TRUE(parsed.options->checkContent);
  EXPECT_EQ(parsed.options->allowMissing, (std::vector<std::string>{"Entities/Car/", "Effect/Car/"}));
  EXPECT_FALSE(engine::ParseCommandLine({"--allow-missing"}).options);
  EXPECT_FALSE(engine::ParseCommandLine({"--check-content=yes"}).options);
}

}  // namespace
