// tablegen: what it accepts, what it refuses and how it says so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "TestBeans.h"
#include "game/data/TableCompiler.h"
#include "game/data/TableWriter.h"
#include "platform/core/Log.h"

namespace {

using namespace game;
using Sources = std::map<std::string, nlohmann::json>;

// Puts one error on each line for failure messages; the result is empty when there are no errors.
std::string JoinErrors(const TableCompileResult& r) {
  std::string out;
  for (const auto& e : r.errors) out += e + "\n";
  return out;
}

TEST(TableCompiler, ValidSourcesBecomeALoadableImage) {
  // Compiles in memory from file name and text, so neither the tool nor the disk is involved.
  TableCompileResult result = TableCompiler::CompileSources(data_test::Dump(data_test::ValidSources()));
  ASSERT_TRUE(result.ok) << JoinErrors(result);
  GameDataManager m;
  engine::LogCapture log;
  m.loadAll(result.image);
  EXPECT_TRUE(log.Errors().empty());
  // The lambda is generic because each container has its own type. A container that was skipped
  // would show here even if no error had been logged.
  m.ForEachContainer([](const auto& c) { EXPECT_TRUE(c.isLoad) << c.Name(); });
  EXPECT_EQ(m.AnythingContainer.getList().size(), 23u);
  // These rows cover an enumeration, a vector and non-ASCII text, which must come through the
  // binary image unchanged.
  EXPECT_EQ(m.WeaponContainer.GetBean(1)->type(), WeaponType::Ranged);
  EXPECT_EQ(m.LevelContainer.GetBean(1)->offsetPos(), (Vec3{0, 3, -6}));
  EXPECT_EQ(m.LanguageContainer.GetBean(100)->chinese_tw(), "車");
}

// One way to break the valid tables. Most cases edit the parsed rows; the text map is for contents
// that have to replace a whole file, such as cut-off JSON that a parsed value cannot hold.
struct RejectCase {
  const char* name;
  std::function<void(Sources&, std::map<std::string, std::string>&)> change;
  const char* expected;  // a line of the errors contains this
};

// Returns a reference, so assigning through it edits the source. The index is a position and not
// an id: index 6 of the tuning table is the row with id 7. Using at() makes a misspelled file name
// throw instead of adding an empty table.
nlohmann::json& Row(Sources& s, const char* file, size_t index = 0) { return s.at(file).at(index); }

TEST(TableCompiler, RefusesBrokenSources) {
  using Text = std::map<std::string, std::string>;
  // Each case starts from valid tables and makes one change. Expected texts that begin with a file
  // name also pin the reported position and id; the shorter ones check only the field and the
  // reason. Id 9 serves as the missing reference, since no row in the valid tables that are
  // referred to has it.
  const RejectCase cases[] = {
      {"malformed JSON", [](Sources&, Text& t) { t["CarBean.json"] = "[{\"id\": 1,"; },
       "CarBean.json: malformed JSON"},
      {"not an array", [](Sources&, Text& t) { t["SoundBean.json"] = "{}"; },
       "SoundBean.json: expected a JSON array"},
      {"row not an object", [](Sources& s, Text&) { s["MainBean.json"].push_back(3); },
       "MainBean.json: row 1 (id ?): a row must be a JSON object"},
      {"unknown field", [](Sources& s, Text&) { Row(s, "CarBean.json")["speed"] = 1; },
       "CarBean.json: row 0 (id 1): field \"speed\": unknown field"},
      {"field with the m_ prefix", [](Sources& s, Text&) { Row(s, "SoundBean.json")["m_volume"] = 1; },
       "SoundBean.json: row 0 (id 1): field \"m_volume\": unknown field"},
      {"missing field", [](Sources& s, Text&) { Row(s, "CarBean.json").erase("icon"); },
       "CarBean.json: row 0 (id 1): field \"icon\": missing field"},
      {"string for an int", [](Sources& s, Text&) { Row(s, "CarBean.json")["maxSpeed"] = "fast"; },
       "field \"maxSpeed\": expected an integer"},
      {"fraction for an int", [](Sources& s, Text&) { Row(s, "CarBean.json")["maxHp"] = 1.5; },
       "field \"maxHp\": expected an integer"},
      {"int out of range", [](Sources& s, Text&) { Row(s, "CarBean.json")["maxHp"] = 3000000000LL; },
       "field \"maxHp\": integer out of the 32-bit range"},
      {"int for a bool", [](Sources& s, Text&) { Row(s, "SoundBean.json")["IsLoop"] = 1; },
       "field \"IsLoop\": expected true or false"},
      {"number for a string", [](Sources& s, Text&) { Row(s, "SoundBean.json")["clipPath"] = 5; },
       "field \"clipPath\": expected a string"},
      {"enumeration out of range", [](Sources& s, Text&) { Row(s, "WeaponBean.json")["type"] = 9; },
       "WeaponBean.json: row 0 (id 1): field \"type\": enumeration value 9 outside 0..4"},
      {"vector without z", [](Sources& s, Text&) { Row(s, "LevelBean.json")["offsetPos"].erase("z"); },
       "field \"offsetPos\": missing \"z\" in a vector"},
      {"bad list element",
       [](Sources& s, Text&) {
         // Elements are counted from 0, so the string is reported as element 1 while the valid
         // first element passes.
         Row(s, "CarBean.json")["attribute"] = {1, "two"};
       },
       "field \"attribute\": element 1: expected an integer"},
      {"duplicate id", [](Sources& s, Text&) { s["CarBean.json"].push_back(Row(s, "CarBean.json")); },
       "CarBean.json: row 1 (id 1): field \"id\": duplicate id (first used by row 0)"},
      {"missing table file", [](Sources& s, Text&) { s.erase("MainBean.json"); },
       "MainBean.json: missing table source"},
      {"unknown table file", [](Sources& s, Text&) { s["CarsBean.json"] = nlohmann::json::array(); },
       "CarsBean.json: not a table source"},
      {"bullet delays not parallel",
       [](Sources& s, Text&) {
         // Two delays against the single entry in bulletIds give the reported "has 2 entries,
         // bulletIds has 1".
         Row(s, "WeaponBean.json")["bulletDelays"] = {0, 1};
       },
       "WeaponBean.json: row 0 (id 1): field \"bulletDelays\": has 2 entries, bulletIds has 1"},
      {"bullet angles not parallel",
       [](Sources& s, Text&) { Row(s, "WeaponBean.json")["bulletAngleOffsets"] = nlohmann::json::array(); },
       "field \"bulletAngleOffsets\": has 0 entries, bulletIds has 1"},
      {"reward count of one element", [](Sources& s, Text&) { Row(s, "RewardItemBean.json")["count"] = {5}; },
       "RewardItemBean.json: row 0 (id 1): field \"count\": must hold two elements"},
      {"reward count reversed",
       [](Sources& s, Text&) {
         // The first element is the low bound, so 9 followed by 3 is a reversed range.
         Row(s, "RewardItemBean.json")["count"] = {9, 3};
       },
       "field \"count\": high bound below the low bound"},
      {"missing tuning row", [](Sources& s, Text&) { s["AnythingBean.json"].erase(4); },
       "AnythingBean.json: missing tuning row 5"},
      {"car without levels",
       [](Sources& s, Text&) { Row(s, "CarBean.json")["attribute"] = nlohmann::json::array(); },
       "field \"attribute\": must not be empty"},
      {"car attribute",
       [](Sources& s, Text&) {
         // Attribute 1 exists and 99 does not, so the check has to look past the first element of
         // the list.
         Row(s, "CarBean.json")["attribute"] = {1, 99};
       },
       "CarBean.json: row 0 (id 1): field \"attribute\": no CarAttributeBean row with id 99"},
      {"car remould", [](Sources& s, Text&) { Row(s, "CarBean.json")["gailiangIds"] = {9}; },
       "field \"gailiangIds\": no CarRemouldBean row with id 9"},
      {"car weapon", [](Sources& s, Text&) { Row(s, "CarBean.json")["weaponIds"] = {9}; },
       "field \"weaponIds\": no WeaponBean row with id 9"},
      {"car shards", [](Sources& s, Text&) { Row(s, "CarBean.json")["suiPianId"] = 9; },
       "field \"suiPianId\": no itemBean row with id 9"},
      {"car name text", [](Sources& s, Text&) { Row(s, "CarBean.json")["name"] = 9; },
       "field \"name\": no LanguageBean row with id 9"},
      {"weapon level",
       [](Sources& s, Text&) {
         // Level 1 is valid, so the error must come from the second element.
         Row(s, "WeaponBean.json")["levelIds"] = {1, 9};
       },
       "field \"levelIds\": no WeaponLevelBean row with id 9"},
      {"bullet", [](Sources& s, Text&) { Row(s, "WeaponBean.json")["bulletIds"] = {9}; },
       "field \"bulletIds\": no BulletBean row with id 9"},
      {"hit sound", [](Sources& s, Text&) { Row(s, "WeaponBean.json")["hitSound"] = 9; },
       "field \"hitSound\": no SoundBean row with id 9"},
      {"weapon description", [](Sources& s, Text&) { Row(s, "WeaponBean.json")["description"] = 9; },
       "field \"description\": no LanguageBean row with id 9"},
      {"reward entry", [](Sources& s, Text&) { Row(s, "signinBean.json")["rewardIds"] = {9}; },
       "signinBean.json: row 0 (id 1): field \"rewardIds\": no RewardItemBean row with id 9"},
      {"shop pool entry", [](Sources& s, Text&) { Row(s, "dayFreeBean.json")["rewardPoolIds"] = {9}; },
       "field \"rewardPoolIds\": no RewardItemBean row with id 9"},
      {"reward item", [](Sources& s, Text&) { Row(s, "RewardItemBean.json")["itemId"] = 9; },
       "field \"itemId\": no itemBean row with id 9"},
      {"item name text", [](Sources& s, Text&) { Row(s, "itemBean.json")["nameId"] = 9; },
       "itemBean.json: row 0 (id 1): field \"nameId\": no LanguageBean row with id 9"},
      {"theme level", [](Sources& s, Text&) { Row(s, "ThemeBean.json")["levels"] = {9}; },
       "field \"levels\": no LevelBean row with id 9"},
      {"theme order", [](Sources& s, Text&) { Row(s, "ThemeAllBean.json")["androidInland"] = {9}; },
       "field \"androidInland\": no ThemeBean row with id 9"},
      {"level AI row", [](Sources& s, Text&) { Row(s, "LevelBean.json")["aiCars"] = {9}; },
       "field \"aiCars\": no CarAIBean row with id 9"},
      {"try-out car", [](Sources& s, Text&) { Row(s, "LevelBean.json")["tryRandomCarIds"] = {9}; },
       "field \"tryRandomCarIds\": no CarBean row with id 9"},
      {"AI car", [](Sources& s, Text&) { Row(s, "CarAIBean.json")["carId"] = 9; },
       "field \"carId\": no CarBean row with id 9"},
      {"garage cars",
       [](Sources& s, Text&) {
         // Index 6 is the row with id 7. Car 1 exists, so only the 9 is at fault.
         Row(s, "AnythingBean.json", 6)["intArray"] = {1, 9};
       },
       "AnythingBean.json: row 6 (id 7): field \"intArray\": no CarBean row with id 9"},
      {"no starting car",
       [](Sources& s, Text&) { Row(s, "AnythingBean.json", 6)["intArray"] = nlohmann::json::array(); },
       "AnythingBean.json: row 6 (id 7): field \"intArray\": must not be empty"},
      {"theme order row", [](Sources& s, Text&) { Row(s, "AnythingBean.json", 10)["intValue"] = 9; },
       "AnythingBean.json: row 10 (id 11): field \"intValue\": no ThemeAllBean row with id 9"},
      {"chest rewards", [](Sources& s, Text&) { Row(s, "AnythingBean.json", 22)["intArray"] = {9}; },
       "AnythingBean.json: row 22 (id 23): field \"intArray\": no RewardItemBean row with id 9"},
  };
  // The tables are built anew in each pass, so one case's damage cannot reach the next.
  for (const RejectCase& c : cases) {
    Sources sources = data_test::ValidSources();
    std::map<std::string, std::string> text;
    c.change(sources, text);
    std::map<std::string, std::string> files = data_test::Dump(sources);
    // Applied after the dump, so raw text replaces the serialised form of the same file.
    for (auto& [name, body] : text) files[name] = body;
    TableCompileResult result = TableCompiler::CompileSources(files);
    EXPECT_FALSE(result.ok) << c.name;
    // A refused compile must not hand out a partial image that a caller could load by mistake.
    EXPECT_TRUE(result.image.empty()) << c.name;
    bool found = false;
    // One change may cause several errors, so it is enough that some line contains the expected
    // text.
    for (const auto& e : result.errors) found = found || e.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": expected \"" << c.expected << "\", got:\n" << JoinErrors(result);
  }
}

TEST(TableCompiler, AcceptsCommentsAndOptionalZeroReferences) {
  Sources s = data_test::ValidSources();
  // A key with a leading underscore is accepted as a note, whereas the unknown key "speed" is
  // refused in the cases above.
  Row(s, "CarBean.json")["_note"] = "designers may leave notes";
  // The valid tables have no sound or text with id 0, so these pass only because zero means "no
  // reference" for such fields.
  Row(s, "WeaponBean.json")["hitSound"] = 0;
  Row(s, "WeaponBean.json")["description"] = 0;
  Row(s, "LevelBean.json")["tips"] = 0;
  // Equal bounds are a valid range; only a high bound below the low one is refused.
  Row(s, "RewardItemBean.json")["count"] = {5, 5};
  TableCompileResult result = TableCompiler::CompileSources(data_test::Dump(s));
  EXPECT_TRUE(result.ok) << JoinErrors(result);
}

// Runs the real command-line tool on files in a scratch directory below the build tree. The path
// is fixed, so two runs of this fixture at the same time would disturb each other.
class TablegenTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(ROADBRAWL_BINARY_DIR) / "test_tmp" / "tablegen";
    // Removes what an earlier run left behind; an old second.bytes would otherwise fail the check
    // that a failed run writes no output. A directory that does not exist yet is not an error
    // here.
    std::filesystem::remove_all(dir_);
    // Also creates dir_ itself, where the images and the captured stderr go.
    std::filesystem::create_directories(dir_ / "tables");
    for (const auto& [name, text] : data_test::Dump(data_test::ValidSources())) Write(name, text);
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool starts. An existing file is replaced, which lets a test break a single table.
    std::ofstream(dir_ / "tables" / name, std::ios::binary) << text;
  }
  int Run(const std::filesystem::path& out) {
    // Paths are quoted in case they contain spaces. The redirection truncates stderr.txt on each
    // run, so Stderr() shows only the latest one.
    std::string command = std::string("\"") + ROADBRAWL_TABLEGEN + "\" --in \"" + (dir_ / "tables").string() +
                          "\" --out \"" + out.string() + "\" 2>\"" + (dir_ / "stderr.txt").string() + "\"";
    int status = std::system(command.c_str());
    // std::system returns a wait status and not the exit code, so the code has to be extracted; -1
    // means that the command did not end by a normal exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Stderr() {
    std::ifstream in(dir_ / "stderr.txt");
    std::stringstream s;
    // Copies the whole file with its line breaks; an empty file gives an empty string.
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_;
};

TEST_F(TablegenTool, WritesTheImageOrFailsWithExitCode1) {
  std::filesystem::path out = dir_ / "data.bytes";
  ASSERT_EQ(Run(out), 0) << Stderr();
  std::ifstream in(out, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. The iterators
  // read raw characters, so bytes that look like whitespace are kept.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The tool and the in-process compiler must agree byte for byte, so compiling the same sources
  // twice has to give the same image.
  EXPECT_EQ(bytes, TableCompiler::CompileSources(data_test::Dump(data_test::ValidSources())).image);

  // Replaces one table and leaves the others valid. The id itself cannot be read, so the message
  // shows "id ?" in its place.
  Write("BulletBean.json", "[{\"id\": \"one\"}]");
  // A new name is needed because data.bytes already exists from the successful run.
  std::filesystem::path second = dir_ / "second.bytes";
  EXPECT_EQ(Run(second), 1);
  EXPECT_NE(Stderr().find("BulletBean.json: row 0 (id ?): field \"id\": expected an integer"),
            std::string::npos)
      << Stderr();
  EXPECT_FALSE(std::filesystem::exists(second));
}

// The image the build made from content/tables loads cleanly and carries every tuning row.
TEST(BuiltContent, DataBytesLoadsWithoutErrors) {
  std::filesystem::path path = std::filesystem::path(ROADBRAWL_CONTENT_DIR) / "ResEx" / "data.bytes";
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing file also reads as empty, so a build without content skips the test instead of
  // failing it. The macro returns from the test, and nothing below runs.
  if (bytes.empty()) GTEST_SKIP() << path << " not built";
  GameDataManager m;
  engine::LogCapture log;
  m.loadAll(bytes);
  EXPECT_TRUE(log.Errors().empty());
  // Checks each table as well as the log, so one that was left out without an error is still
  // noticed.
  m.ForEachContainer([](const auto& c) { EXPECT_TRUE(c.isLoad) << c.Name(); });
  // The id is streamed so that a failure names the row that is absent.
  for (int id = 1; id <= 23; ++id) EXPECT_NE(m.AnythingContainer.GetBean(id), nullptr) << id;
}

}  // namespace
