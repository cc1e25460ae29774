/*
 * Checks KivoPlayerPrefs, a process-wide set of values kept as one JSON object. Setters and
 * getters are tried against each other and against the text from ToJson, which Serialize reads
 * back in. Reads are strict about type, and a document that Serialize refuses leaves the current
 * values alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/archive/KivoPlayerPrefs.h"
#include "platform/core/Log.h"

namespace game {
namespace {

using nlohmann::json;

// The values are static and outlive a test, so they are cleared on both sides of each one.
class KivoPlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { KivoPlayerPrefs::Clear(); }
  void TearDown() override { KivoPlayerPrefs::Clear(); }
};

// Each getter accepts exactly one JSON type; everything else reads as the default.
TEST_F(KivoPlayerPrefsTest, GettersReadOnlyTheirOwnJsonType) {
  KivoPlayerPrefs::Serialize(R"({"int":3, "neg":-5, "huge":4000000000, "float":3.0, "half":0.5,
      "text":"hi", "null":null, "bool":true, "array":[1], "object":{"int":1}})");
  struct Case {
    const char* key;
    int asInt;  // defaults: int -1, float 1.5, string "d"
    float asFloat;
    const char* asString;
  };
  // Every key goes through all three getters, and at most one may differ from its default.
  // 4000000000 is an integer but exceeds the int range, so it reads as -1; 3.0 counts as a float
  // only.
  const Case cases[] = {
      {"int", 3, 1.5f, "d"},     {"neg", -5, 1.5f, "d"},     {"huge", -1, 1.5f, "d"},
      {"float", -1, 3.0f, "d"},  {"half", -1, 0.5f, "d"},    {"text", -1, 1.5f, "hi"},
      {"null", -1, 1.5f, "d"},   {"bool", -1, 1.5f, "d"},    {"array", -1, 1.5f, "d"},
      {"object", -1, 1.5f, "d"}, {"missing", -1, 1.5f, "d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(KivoPlayerPrefs::GetInt(c.key, -1), c.asInt);
    EXPECT_FLOAT_EQ(KivoPlayerPrefs::GetFloat(c.key, 1.5f), c.asFloat);
    EXPECT_EQ(KivoPlayerPrefs::GetString(c.key, "d"), c.asString);
  }
  EXPECT_EQ(KivoPlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(KivoPlayerPrefs::GetFloat("missing"), 0.0f);
  EXPECT_EQ(KivoPlayerPrefs::GetString("missing"), "");
}

TEST_F(KivoPlayerPrefsTest, SettersStoreTheirTypeAndReplaceAnyOther) {
  KivoPlayerPrefs::SetInt("a", 3);
  EXPECT_EQ(KivoPlayerPrefs::GetInt("a"), 3);
  EXPECT_FLOAT_EQ(KivoPlayerPrefs::GetFloat("a", 1.5f), 1.5f);

  KivoPlayerPrefs::SetFloat("a", 2.0f);  // a whole float must stay a float
  EXPECT_EQ(KivoPlayerPrefs::GetInt("a", 7), 7);
  EXPECT_FLOAT_EQ(KivoPlayerPrefs::GetFloat("a"), 2.0f);

  KivoPlayerPrefs::SetString("a", "x");
  EXPECT_EQ(KivoPlayerPrefs::GetString("a"), "x");
  EXPECT_FLOAT_EQ(KivoPlayerPrefs::GetFloat("a", 1.5f), 1.5f);
  // Three writes of different types to one key leave a single member holding the last value.
  EXPECT_EQ(json::parse(KivoPlayerPrefs::ToJson()), json({{"a", "x"}}));
}

TEST_F(KivoPlayerPrefsTest, DeleteKeyLeavesANullMember) {
  KivoPlayerPrefs::SetInt("gone", 4);
  KivoPlayerPrefs::DeleteKey("gone");
  // Deleting a key that was never set adds no null member, as the text below shows.
  KivoPlayerPrefs::DeleteKey("never");
  EXPECT_EQ(KivoPlayerPrefs::GetInt("gone", 7), 7);
  EXPECT_EQ(KivoPlayerPrefs::ToJson(), R"({"gone":null})");
}

TEST_F(KivoPlayerPrefsTest, ToJsonRoundTripsThroughSerialize) {
  KivoPlayerPrefs::SetInt("i", -12);
  // A whole float has to be saved with its fraction part. Written as 4 it would come back as an
  // integer, and GetFloat would return 0.
  KivoPlayerPrefs::SetFloat("f", 4.0f);
  KivoPlayerPrefs::SetString("s", "quote \" and \\ and ünïcode");
  KivoPlayerPrefs::DeleteKey("s2");
  const std::string saved = KivoPlayerPrefs::ToJson();
  KivoPlayerPrefs::Clear();
  EXPECT_EQ(KivoPlayerPrefs::ToJson(), "{}");

  KivoPlayerPrefs::Serialize(saved);
  EXPECT_EQ(KivoPlayerPrefs::GetInt("i"), -12);
  EXPECT_FLOAT_EQ(KivoPlayerPrefs::GetFloat("f"), 4.0f);
  EXPECT_EQ(KivoPlayerPrefs::GetString("s"), "quote \" and \\ and ünïcode");

  // Loading replaces the whole set, so an empty object wipes the earlier values.
  KivoPlayerPrefs::Serialize("{}");
  EXPECT_EQ(KivoPlayerPrefs::GetString("s"), "");
  EXPECT_EQ(KivoPlayerPrefs::GetInt("i", 9), 9);
}

TEST_F(KivoPlayerPrefsTest, InvalidUtf8IsWrittenOutWithoutThrowing) {
  // The byte 0xff cannot occur in UTF-8, and the JSON library's default dump throws on it. The
  // output must still parse.
  KivoPlayerPrefs::SetString("bad", "\xff\xfe ok");
  std::string text;
  ASSERT_NO_THROW(text = KivoPlayerPrefs::ToJson());
  EXPECT_TRUE(json::accept(text)) << text;
}

TEST_F(KivoPlayerPrefsTest, RefusedDocumentsKeepTheCurrentValues) {
  // 1000 nested arrays are well-formed JSON, so this document is refused for its depth alone.
  const std::string deep = std::string(1000, '[') + std::string(1000, ']');
  // The rest are empty, cut off, followed by extra text, not an object at the root, or not valid
  // UTF-8.
  const std::string cases[] = {
      "",   "{",    "not json",           R"({"a":1} trailing)",     "[1, 2]",
      "42", "null", "{\"bad\":\"\xff\"}", "{\"deep\":" + deep + "}",
  };
  KivoPlayerPrefs::SetInt("kept", 1);
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    // A new capture for each document makes the count of one error apply to that document alone.
    engine::LogCapture log;
    KivoPlayerPrefs::Serialize(text);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(KivoPlayerPrefs::GetInt("kept"), 1);
  }

  engine::LogCapture log;
  // The overload taking a parsed value also insists on an object at the root.
  KivoPlayerPrefs::Serialize(json::array({1, 2}));
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(KivoPlayerPrefs::GetInt("kept"), 1);

  KivoPlayerPrefs::Serialize(json{{"new", 2}});
  EXPECT_EQ(KivoPlayerPrefs::GetInt("new"), 2);
  // An accepted document is not merged: "kept" survived every refusal but is gone now, so its
  // default is returned.
  EXPECT_EQ(KivoPlayerPrefs::GetInt("kept", -1), -1);
}

}  // namespace
}  // namespace game
