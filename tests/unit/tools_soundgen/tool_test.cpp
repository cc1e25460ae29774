// The soundgen command and the clips it made for the game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/res/WavInfo.h"
#include "soundgen/Recipe.h"

namespace {

namespace fs = std::filesystem;

// The tests start the built executable as a child process, so it has to exist under the build
// directory before they run.
const fs::path kTool = fs::path(ROADBRAWL_BINARY_DIR) / "tools/soundgen/soundgen";

// A file that cannot be opened gives an empty vector, not an error, so callers assert on what they
// parse from it.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces an existing file, which the table test relies on. The temporary stream closes at the
// end of the statement, so a tool started next reads the complete text.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct ToolRun {
  int status = -1;
  std::string errors;
};

class SoundgenToolTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs apart; leftovers under the same name are
    // removed first. The "out" directory is not created here, so the tool has to make it.
    dir_ = fs::temp_directory_path() / ("soundgen_" + std::to_string(::getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "recipes");
    WriteText(
        dir_ / "recipes" / "blip.json",
        R"({"length": 0.1, "voices": [{"wave": "square", "pitch": 880, "envelope": {"decay": 0.08, "sustain": 0}}]})");
    WriteText(dir_ / "table.json", R"([{"id": 1, "clipPath": "Sounds/blip"}])");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool through the shell and waits for it, then reads back the redirected error output.
  // The pieces are joined unquoted: `extra` may hold several arguments, but no path may contain a
  // space.
  ToolRun Soundgen(const std::string& extra = "") {
    std::string command = kTool.string() + " --recipes " + (dir_ / "recipes").string() + " --out " +
                          (dir_ / "out").string() + " " + extra + " 2> " + (dir_ / "stderr.txt").string();
    int raw = std::system(command.c_str());
    std::ifstream in(dir_ / "stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    // std::system returns a wait status, not the exit code: on Linux, exit code 1 arrives as 256.
    // Anything but a normal exit becomes -1, which no test expects.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
  }

  fs::path dir_;
};

TEST_F(SoundgenToolTest, WritesOneClipPerRecipe) {
  ToolRun run = Soundgen("--table " + (dir_ / "table.json").string());
  ASSERT_EQ(run.status, 0) << run.errors;
  std::optional<engine::WavInfo> info = engine::ParseWav(ReadBytes(dir_ / "out" / "blip.wav"));
  ASSERT_TRUE(info);
  // 0.1 s at 44100 Hz is 4410 samples, of two bytes each.
  EXPECT_EQ(info->dataSize, 2u * 4410u);
}

TEST_F(SoundgenToolTest, BrokenRecipeFailsNamingFileAndField) {
  // The valid blip.json from SetUp stays beside this one, so the missing blip.wav below shows that
  // one bad recipe holds back the good one too.
  WriteText(dir_ / "recipes" / "broken.json",
            R"({"length": 0.1, "voices": [{"wave": "sine", "pitch": 440, "gain": -2}]})");
  ToolRun run = Soundgen();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("broken.json: voices[0].gain: must be from 0 to 4 (is -2)"), std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(dir_ / "out" / "blip.wav"));  // nothing half-built
}

TEST_F(SoundgenToolTest, TableClipWithoutRecipeFails) {
  // One good row, one without a recipe and one with a malformed path. Both messages are expected
  // from a single run, so checking must go on after the first problem. Rows are counted from 1.
  WriteText(
      dir_ / "table.json",
      R"([{"id": 1, "clipPath": "Sounds/blip"}, {"id": 2, "clipPath": "Sounds/missing"}, {"id": 3, "clipPath": "Other/x"}])");
  ToolRun run = Soundgen("--table " + (dir_ / "table.json").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("clip 'Sounds/missing' has no recipe"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("row 3 (id 3): clipPath: 'Other/x' is not of the form Sounds/<name>"),
            std::string::npos)
      << run.errors;
}

TEST_F(SoundgenToolTest, MissingArgumentsAreAUsageError) {
  // Bypasses Soundgen(), which supplies --recipes every time. Exit code 2 sets a wrong call apart
  // from the 1 of failing content.
  int raw = std::system((kTool.string() + " --out /tmp 2>/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 2);
}

// Every clip the sound table names was built, is what its recipe says, and is fit to play.
TEST(ShippedSoundsTest, EveryTableClipIsBuiltAndSound) {
  std::ifstream tableFile(fs::path(ROADBRAWL_SOURCE_DIR) / "content/tables/SoundBean.json");
  nlohmann::json table = nlohmann::json::parse(tableFile);
  // A lower bound, so that an emptied table cannot pass by giving the loop nothing to check.
  ASSERT_GE(table.size(), 21u);
  for (const nlohmann::json& row : table) {
    std::string clipPath = row.at("clipPath").get<std::string>();
    SCOPED_TRACE(clipPath);
    ASSERT_TRUE(clipPath.starts_with("Sounds/"));
    // Drops the seven characters of "Sounds/", asserted just above: "Sounds/click" becomes
    // "click".
    std::string name = clipPath.substr(7);
    soundgen::RecipeResult recipe =
        soundgen::LoadRecipe(std::string(ROADBRAWL_SOURCE_DIR) + "/content/sounds/" + name + ".json");
    ASSERT_TRUE(recipe.recipe) << recipe.error;

    std::vector<uint8_t> bytes = ReadBytes(std::string(ROADBRAWL_CONTENT_DIR) + "/" + clipPath + ".wav");
    std::optional<engine::WavInfo> info = engine::ParseWav(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->sampleRate, 44100);
    EXPECT_EQ(info->bitsPerSample, 16);
    EXPECT_EQ(info->dataSize, 2u * recipe.recipe->SampleCount());

    int peak = 0;
    // Samples are little-endian, low byte first. The int16_t cast restores the sign and the int
    // cast widens before abs: bytes 00 80 give -32768, whose magnitude 32768 would not fit in 16
    // bits.
    for (size_t at = info->dataOffset; at + 1 < bytes.size(); at += 2) {
      peak = std::max(peak, std::abs(int(int16_t(bytes[at] | (bytes[at + 1] << 8)))));
    }
    // With the next check, this accepts peaks from 16384 to 31128.
    EXPECT_LT(peak, 32767 * 0.95) << "clips";
    EXPECT_GT(peak, 32767 * 0.5) << "too quiet";

    bool loop = row.at("IsLoop").get<bool>();
    EXPECT_EQ(recipe.recipe->loop, loop);
    if (loop) {
      // Music loops are whole phrases; other loops (the engine) are short steady textures.
      EXPECT_GE(info->lengthSeconds, name.starts_with("bgm_") ? 8.0f : 0.5f);
      EXPECT_LE(info->lengthSeconds, 16.0f);
    }
    if (name == "click") EXPECT_LE(info->lengthSeconds, 0.06f);
  }
}

}  // namespace
