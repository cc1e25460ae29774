// The binding generator on a small package: which items get classes, how fields are named and typed,
// what SetLanguage sets, and which packages it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "uibind/BindingEmitter.h"
#include "uibind/PackageReader.h"

namespace {

using uibind::BindingEmitter;
using uibind::EmitResult;
using uibind::PackageReader;

// The fixture is read from the source tree, so the tests do not depend on the directory they are
// started in.
const std::string kFixture = std::string(ROADBRAWL_SOURCE_DIR) + "/tests/unit/tools_uibind/Fix.json";

// Returns an empty string when the file cannot be opened.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Looks up a generated file by its exact name. The pointer refers into the given result, so it is
// valid only while that result lives, and it is null when there is no such file.
const std::string* Find(const EmitResult& r, const std::string& name) {
  for (const auto& f : r.files)
    if (f.name == name) return &f.text;
  return nullptr;
}

// Runs both stages, reading and emitting, on the fixture. ASSERT cannot be used in a function that
// returns a value, so a failed read is recorded and emitting still goes ahead; callers therefore
// check ok() themselves.
EmitResult EmitFixture() {
  uibind::ReadResult read = PackageReader::ReadFile(kFixture);
  EXPECT_TRUE(read.ok()) << (read.errors.empty() ? "" : read.errors.front());
  return BindingEmitter::Emit(read.package, "ui/");
}

TEST(UiBindGenerator, BindsOnlyItemsWithNamedChildren) {
  EmitResult r = EmitFixture();
  ASSERT_TRUE(r.ok());
  EXPECT_NE(Find(r, "Fix_WinUis.h"), nullptr);
  EXPECT_NE(Find(r, "Fix_RankComUis.h"), nullptr);
  EXPECT_NE(Find(r, "Fix_Button6_1Uis.h"), nullptr) << "characters outside C++ names become '_'";
  EXPECT_EQ(Find(r, "Fix_starUis.h"), nullptr) << "images have no children";
  EXPECT_EQ(Find(r, "Fix_PlainUis.h"), nullptr) << "automatic names alone give no binding";
  ASSERT_NE(Find(r, "Fix_Uis.h"), nullptr);
  ASSERT_NE(Find(r, "Fix_Uis.cpp"), nullptr);
  ASSERT_NE(Find(r, "Fix_UisSupport.h"), nullptr);
  // The collecting header includes each class header with the "ui/" prefix that was handed to
  // Emit, so the prefix has to match the include path of the code that uses it.
  EXPECT_NE(Find(r, "Fix_Uis.h")->find("#include \"ui/Fix_WinUis.h\""), std::string::npos);
}

TEST(UiBindGenerator, FieldsFollowTheNamingRulesInChildOrder) {
  EmitResult r = EmitFixture();
  ASSERT_TRUE(r.ok());
  const std::string& h = *Find(r, "Fix_WinUis.h");
  // In child order, then controllers, then transitions.
  const char* expected[] = {
      "engine::ui::UITextField* n5 = nullptr;",  // automatic name, but it has a language text
      "engine::ui::UITextField* titleTxt = nullptr;",
      "Fix_RankComUis selfRank;",                // nested binding
      "engine::ui::UIButton* adBtn = nullptr;",  // a bound button item stays a button
      "engine::ui::UIList* itemList = nullptr;",
      "engine::ui::UIProgressBar* energyProgress = nullptr;",
      "engine::ui::UIComboBox* langCombo = nullptr;",
      "engine::ui::UIImage* heartImage = nullptr;",
      "engine::ui::UILoader* iconLoader = nullptr;",
      "engine::ui::UIGraph* mask = nullptr;",
      "engine::ui::UIComponent* holder = nullptr;",
      "engine::ui::UIComponent* other = nullptr;",  // an item of another package
      "engine::ui::UIController* guideCtr = nullptr;",
      "engine::ui::UITransition* start = nullptr;",
  };
  // Position of the field matched last. Each new match must lie strictly behind it, which turns
  // the list above into an order check.
  size_t at = 0;
  for (const char* field : expected) {
    // The search starts from the top of the header each time, so a misplaced field is reported as
    // out of order and not as missing.
    size_t found = h.find(field);
    ASSERT_NE(found, std::string::npos) << field << "\n" << h;
    EXPECT_GT(found, at) << field << " is out of order";
    at = found;
  }
  // This looks for the two characters anywhere in the header, so a longer name that contains "n0"
  // would fail here too.
  EXPECT_EQ(h.find("n0"), std::string::npos) << "an automatic name without a language text is not bound";
  EXPECT_NE(h.find("#include \"ui/Fix_RankComUis.h\""), std::string::npos);
  EXPECT_NE(Find(r, "Fix_Button6_1Uis.h")->find("UITextField* titleTxt"), std::string::npos);
}

TEST(UiBindGenerator, SetLanguageSetsTextsAndTitlesAndCallsNestedBindings) {
  EmitResult r = EmitFixture();
  ASSERT_TRUE(r.ok());
  const std::string& cpp = *Find(r, "Fix_Uis.cpp");
  size_t win = cpp.find("void Fix_WinUis::SetLanguage");
  ASSERT_NE(win, std::string::npos);
  // Cuts out one function, from its signature to the first closing brace that stands alone on a
  // line, so a matching call in another class cannot satisfy the checks on body.
  std::string body = cpp.substr(win, cpp.find("\n}\n", win) - win);
  EXPECT_NE(body.find("n5->SetText(TableExtension::GetLanguageText(tables, lang, 901))"), std::string::npos)
      << body;
  // A button takes its language text through SetTitle, where the text field above uses SetText.
  EXPECT_NE(body.find("adBtn->SetTitle(TableExtension::GetLanguageText(tables, lang, 1003))"),
            std::string::npos);
  EXPECT_NE(body.find("selfRank.SetLanguage(lang);"), std::string::npos);
  // Searched for in the whole source, not in body, so this check does not say which class's
  // function holds the line.
  EXPECT_NE(cpp.find("titleTxt->SetText(TableExtension::GetLanguageText(tables, lang, 801))"),
            std::string::npos);
  // The ad button has no language text, so nothing to call.
  size_t button = cpp.find("void Fix_Button6_1Uis::SetLanguage(std::string_view /*lang*/) {\n}");
  // The match includes the commented-out parameter name and the empty body: the function still
  // exists, so outer bindings can call it without knowing that it has nothing to set.
  EXPECT_NE(button, std::string::npos);
}

TEST(UiBindGenerator, NameHelpers) {
  struct Case {
    // Replaced characters at the end leave no underscore, so "Button6(1)" loses its closing one,
    // while the underscore that "ok_" already had is kept. A leading digit gets an underscore in
    // front, a keyword gets one behind, and an empty name still gives a usable identifier.
    std::string in, out;
  } cases[] = {{"Button6(1)", "Button6_1"}, {"a b-c", "a_b_c"}, {"9lives", "_9lives"},
               {"class", "class_"},         {"ok_", "ok_"},     {"", "_"}};
  for (const Case& c : cases) EXPECT_EQ(BindingEmitter::Identifier(c.in), c.out) << c.in;
  EXPECT_EQ(BindingEmitter::ControllerField("guide"), "guideCtr");
  // The suffix depends on the kind of child: the same name "title" becomes titleTxt for a text but
  // stays title for a button. This is why two different child names can end up as one field.
  EXPECT_EQ(BindingEmitter::FieldName({.name = "title", .kind = uibind::ChildKind::Text}), "titleTxt");
  EXPECT_EQ(BindingEmitter::FieldName({.name = "title", .kind = uibind::ChildKind::Button}), "title");
  // An automatic name is "n" followed by digits only, so "n" alone and "name1" count as names
  // somebody chose.
  EXPECT_TRUE(BindingEmitter::IsAutomaticName("n12"));
  EXPECT_FALSE(BindingEmitter::IsAutomaticName("n"));
  EXPECT_FALSE(BindingEmitter::IsAutomaticName("name1"));
}

TEST(UiBindGenerator, RefusesPackagesItCannotBind) {
  // Each case is a small package with one fault and a piece of the message it must cause. In
  // "field clash" the text "title" becomes titleTxt and meets a child already called that; in
  // "contains itself" A holds B and B holds A, which as nested members by value could never be
  // laid out.
  struct Case {
    const char* what;
    std::string json;
    std::string error;
  } cases[] = {
      {"syntax", R"j({"name": "P", "items": [)j", "not valid JSON"},
      {"no items", R"j({"name": "P"})j", "no array \"items\""},
      {"unknown kind", R"j({"name":"P","items":[{"name":"A","kind":"window"}]})j", "item \"A\": \"kind\""},
      {"kind and src", R"j({"name":"P","items":[{"name":"A","kind":"component",
         "children":[{"name":"x","kind":"text","src":"ui://P/B"}]}]})j",
       "exactly one of"},
      {"missing nested item", R"j({"name":"P","items":[{"name":"A","kind":"component",
         "children":[{"name":"x","src":"ui://P/Nope"}]}]})j",
       "no item ui://P/Nope"},
      {"bad langId", R"j({"name":"P","items":[{"name":"A","kind":"component",
         "children":[{"name":"x","kind":"text","langId":"801"}]}]})j",
       "\"langId\" is not a whole number"},
      {"field clash", R"j({"name":"P","items":[{"name":"A","kind":"component",
         "children":[{"name":"title","kind":"text"},{"name":"titleTxt","kind":"text"}]}]})j",
       "would both be the field titleTxt"},
      {"controller clash", R"j({"name":"P","items":[{"name":"A","kind":"component",
         "children":[{"name":"pageCtr","kind":"graph"}],"controllers":[{"name":"page"}]}]})j",
       "would both be the field pageCtr"},
      {"reserved", R"j({"name":"P","items":[{"name":"A","kind":"component",
         "children":[{"name":"root","kind":"graph"}]}]})j",
       "a name the binding uses itself"},
      {"language on an image", R"j({"name":"P","items":[{"name":"A","kind":"component",
         "children":[{"name":"pic","kind":"image","langId":3}]}]})j",
       "only texts and buttons"},
      {"class clash",
       R"j({"name":"P","items":[{"name":"a(1)","kind":"component","children":[{"name":"x","kind":"text"}]},
         {"name":"a_1","kind":"component","children":[{"name":"x","kind":"text"}]}]})j",
       "both become class P_a_1Uis"},
      {"contains itself", R"j({"name":"P","items":[{"name":"A","kind":"component",
         "children":[{"name":"b","src":"ui://P/B"}]},{"name":"B","kind":"component",
         "children":[{"name":"a","src":"ui://P/A"}]}]})j",
       "contains itself"},
  };
  for (const Case& c : cases) {
    uibind::ReadResult read = PackageReader::ReadText(c.json);
    std::vector<std::string> errors = read.errors;
    // Some faults are found while reading and others only while emitting. Emit runs only on a
    // package that was read without errors, and the case does not say which stage has to object.
    if (read.ok()) errors = BindingEmitter::Emit(read.package, "ui/").errors;
    // Must be fatal, because the message below reads errors.front().
    ASSERT_FALSE(errors.empty()) << c.what;
    // Any of the reported errors may match, so a case still passes when the same fault causes
    // further messages.
    bool found = std::any_of(errors.begin(), errors.end(),
                             [&](const std::string& e) { return e.find(c.error) != std::string::npos; });
    EXPECT_TRUE(found) << c.what << ": got \"" << errors.front() << "\"";
  }
}

// The tool as the build runs it: writes the files, leaves unchanged ones alone, fails with a message.
TEST(UiBindGenerator, ToolWritesFilesAndKeepsUnchangedOnes) {
  namespace fs = std::filesystem;
  fs::path out = fs::path(ROADBRAWL_BINARY_DIR) / "test_tmp" / "uibind_out";
  // Without this, files from an earlier run would already be in place, and the first call would
  // not show that the tool writes them.
  fs::remove_all(out);
  // The paths are quoted for the shell, so directories with spaces in their names work.
  std::string cmd = std::string("\"") + ROADBRAWL_UIBIND + "\" --package \"" + kFixture + "\" --out \"" +
                    out.string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_TRUE(fs::exists(out / "Fix_WinUis.h"));
  auto before = fs::last_write_time(out / "Fix_WinUis.h");
  // Moves the file's time back by an hour. A rewrite right after the first run could otherwise get
  // the same time stamp on a coarse clock and go unnoticed.
  fs::last_write_time(out / "Fix_WinUis.h", before - std::chrono::hours(1));
  // Reads the time back instead of using the computed one, since the file system may store it with
  // less precision.
  before = fs::last_write_time(out / "Fix_WinUis.h");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(fs::last_write_time(out / "Fix_WinUis.h"), before) << "an unchanged file is not rewritten";

  fs::path bad = out / "bad.json";
  // "title" and "titleTxt" both lead to the field titleTxt, so reading works and emitting fails.
  // The temporary stream closes the file before the tool is run.
  std::ofstream(bad) << R"({"name":"P","items":[{"name":"A","kind":"component",
      "children":[{"name":"title","kind":"text"},{"name":"titleTxt","kind":"text"}]}]})";
  fs::path log = out / "err.txt";
  std::string badCmd = std::string("\"") + ROADBRAWL_UIBIND + "\" --package \"" + bad.string() +
                       "\" --out \"" + (out / "bad").string() + "\" 2>\"" + log.string() + "\"";
  // Only a failure is asked for, not a certain exit code, because std::system returns a raw
  // status.
  EXPECT_NE(std::system(badCmd.c_str()), 0);
  EXPECT_NE(ReadAll(log).find("item \"A\""), std::string::npos) << ReadAll(log);
  // A refused package must leave no class header behind that a later build step could pick up.
  EXPECT_FALSE(fs::exists(out / "bad" / "P_AUis.h"));
}

}  // namespace
