// The layout record: its JSON form, partial texts and damaged texts.
#include <gtest/gtest.h>

#include "game/core/Utils.h"
#include "game/level/LevelSceneConfig.h"
#include "platform/core/Log.h"

namespace game {
namespace {

TEST(LevelSceneConfigTest, RoundTripsEveryMember) {
  LevelSceneConfig a;
  // 50.5 has an exact binary form, and z and len differ within each block, so swapped or truncated
  // members would show up.
  a.mapBlocks = {{"Map/1/a", 0, 50.5f}, {"Map/1/b", 50.5f, 30}};
  LevelSceneConfig::PropsInfo p;
  p.path = "Entities/MapProps/End/end";
  p.pos = {1, 2, 300};
  p.scale = {2, 2, 2};
  p.angle = {0, 90, 0};
  a.mapProps = {p};

  LevelSceneConfig b;
  ASSERT_TRUE(b.FromJson(a.ToJson()));
  ASSERT_EQ(b.mapBlocks.size(), 2u);
  EXPECT_EQ(b.mapBlocks[1].path, "Map/1/b");
  EXPECT_FLOAT_EQ(b.mapBlocks[1].z, 50.5f);
  EXPECT_FLOAT_EQ(b.mapBlocks[0].len, 50.5f);
  ASSERT_EQ(b.mapProps.size(), 1u);
  EXPECT_EQ(b.mapProps[0].path, p.path);
  EXPECT_EQ(b.mapProps[0].pos, p.pos);
  EXPECT_EQ(b.mapProps[0].scale, p.scale);
  EXPECT_EQ(b.mapProps[0].angle, p.angle);

  // The text a Base64-wrapping tool stores reads the same after DecryptString.
  LevelSceneConfig c;
  ASSERT_TRUE(c.FromJson(Utils::DecryptString(Utils::EncryptString(a.ToJson()))));
  // Comparing the two texts covers both lists at once, without naming the members again.
  EXPECT_EQ(c.ToJson(), a.ToJson());
}

TEST(LevelSceneConfigTest, OverwritesOnlyTheMembersPresent) {
  LevelSceneConfig c;
  c.mapBlocks = {{"keep", 0, 10}};
  // FromJson writes into the record it is called on and does not clear it first. A caller who
  // reuses a record therefore keeps the old values of lists the text leaves out.
  ASSERT_TRUE(c.FromJson(R"({"mapProps":[{"path":"p","pos":{"z":5}}]})"));
  ASSERT_EQ(c.mapBlocks.size(), 1u);  // absent list untouched
  EXPECT_EQ(c.mapBlocks[0].path, "keep");
  ASSERT_EQ(c.mapProps.size(), 1u);
  EXPECT_EQ(c.mapProps[0].pos, engine::Vector3(0, 0, 5));  // absent components keep defaults
  EXPECT_EQ(c.mapProps[0].scale, engine::Vector3(1, 1, 1));
}

TEST(LevelSceneConfigTest, DamagedTextsAreRefusedWithALogLine) {
  struct Case {
    const char* text;
    const char* logged;
    // A refused text is not rolled back. In the row with the stray 7, the first block was already
    // read and stays, so the list holds one entry although FromJson returned false. An entry that
    // is itself damaged is not added.
    size_t blocksKept;
  };
  const Case cases[] = {
      {"", "not JSON", 0},
      {"this is not json", "not JSON", 0},
      {"[1,2,3]", "not a JSON object", 0},
      {R"({"mapBlocks":{"path":"a"}})", "\"mapBlocks\" is not an array", 0},
      {R"({"mapBlocks":[{"path":"a","z":0,"len":5}, 7]})", "mapBlocks[1]: entry is not an object", 1},
      {R"({"mapBlocks":[{"path":1}]})", "\"path\" is not a string", 0},
      {R"({"mapBlocks":[{"path":"a","len":"long"}]})", "\"len\" is not a number", 0},
      {R"({"mapBlocks":[{"path":"a","z":1e300}]})", "\"z\" is out of range", 0},
      {R"({"mapProps":[{"path":"a","pos":[1,2,3]}]})", "\"pos\" is not an object", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::LogCapture cap;
    LevelSceneConfig cfg;
    EXPECT_FALSE(cfg.FromJson(c.text));
    // Lines() may be empty when nothing was logged, and front() on an empty list is undefined,
    // hence the check before printing.
    EXPECT_TRUE(cap.Contains(c.logged)) << (cap.Lines().empty() ? "" : cap.Lines().front());
    EXPECT_EQ(cfg.mapBlocks.size(), c.blocksKept);
  }
}

}  // namespace
}  // namespace game
