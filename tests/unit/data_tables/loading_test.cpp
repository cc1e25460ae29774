// Parsing whole images into the table owner: block handling, replacement, failures mid-table.
#include <gtest/gtest.h>

#include "TestBeans.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableWriter.h"
#include "platform/core/Log.h"

namespace {

using namespace game;

// The icon is derived from the id, so a test can tell that a row's string field was read along
// with the right id.
std::vector<CarBean> Cars(std::initializer_list<int> ids) {
  std::vector<CarBean> out;
  for (int id : ids) out.push_back({.m_id = id, .m_icon = "car" + std::to_string(id)});
  return out;
}

// Walks the list, not the map, so file order and duplicate rows stay visible.
std::vector<int> Ids(const CarContainer& c) {
  std::vector<int> out;
  for (const CarBean& car : c.getList()) out.push_back(car.id());
  return out;
}

TEST(GameDataManager, EmptyImageLoadsNothing) {
  GameDataManager m;
  engine::LogCapture log;
  m.loadAll({});
  int containers = 0;
  // The containers have different types, so the callback has to be generic.
  m.ForEachContainer([&](const auto& c) {
    ++containers;
    EXPECT_FALSE(c.isLoad);
    EXPECT_TRUE(c.getList().empty());
    EXPECT_TRUE(c.getMap().empty());
  });
  // One container per row type. Adding a table changes this number, and the new type also needs
  // its field count in the round-trip tests.
  EXPECT_EQ(containers, 21);
  EXPECT_TRUE(log.Errors().empty());
}

TEST(GameDataManager, InstanceIsOneObject) {
  EXPECT_EQ(&GameDataManager::Instance(), &GameDataManager::Instance());
}

TEST(GameDataManager, ContainersAreNamedAfterTheirRowType) {
  EXPECT_EQ(CarContainer::Name(), "CarContainer");
  EXPECT_EQ(itemContainer::Name(), "itemContainer");
  EXPECT_EQ(watchAdRewardContainer::Name(), "watchAdRewardContainer");
}

TEST(GameDataManager, BlocksReplaceTheirTable) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> blocks;
    std::vector<int> expected;
  };
  // A block replaces the rows of its table instead of adding to them: {1, 2} followed by {7}
  // leaves 7 alone. An empty block clears the rows, yet the table still counts as loaded.
  const Case cases[] = {
      {"one block in file order", {{3, 1, 2}}, {3, 1, 2}},
      {"second block replaces the first", {{1, 2}, {7}}, {7}},
      {"row count 0 clears", {{1, 2}, {}}, {}},
  };
  for (const Case& c : cases) {
    TableImageBuilder b;
    for (const auto& ids : c.blocks) {
      std::vector<CarBean> rows;
      for (int id : ids) rows.push_back({.m_id = id});
      b.AddBlock(rows);
    }
    GameDataManager m;
    m.loadAll(b.Bytes());
    EXPECT_TRUE(m.CarContainer.isLoad) << c.name;
    EXPECT_EQ(Ids(m.CarContainer), c.expected) << c.name;
    // Equal sizes show that the id map was replaced together with the list, leaving no stale ids
    // from the earlier block.
    EXPECT_EQ(m.CarContainer.getMap().size(), c.expected.size()) << c.name;
    for (int id : c.expected) EXPECT_EQ(m.CarContainer.GetBean(id)->id(), id) << c.name;
    EXPECT_FALSE(m.WeaponContainer.isLoad) << c.name;
  }
}

TEST(GameDataManager, UnknownBlockIsSkippedByItsByteLength) {
  // Bytes that would parse as rows if the reader looked at them.
  std::vector<uint8_t> foreign = {0, 0, 0, 5, 0, 0, 0xFF, 0xFF, 0xFF};
  TableImageBuilder b;
  // The claimed row count of 99 does not match the nine bytes that follow, so the car block is
  // found only if the reader moves on by the byte length.
  b.AddRawBlock(12345, 99, foreign).AddAll(Cars({4, 5}));
  GameDataManager m;
  engine::LogCapture log;
  m.loadAll(b.Bytes());
  EXPECT_EQ(Ids(m.CarContainer), (std::vector<int>{4, 5}));
  EXPECT_EQ(m.CarContainer.GetBean(5)->icon(), "car5");
  EXPECT_EQ(m.CarContainer.GetBean(6), nullptr);
  EXPECT_TRUE(log.Errors().empty());
}

TEST(GameDataManager, TruncatedLastRowKeepsEarlierRows) {
  TableWriter rows;
  // WriteData emits bare rows without a block header, so the bytes can be cut before AddRawBlock
  // wraps them.
  for (const WeaponBean& w : {WeaponBean{.m_id = 1}, WeaponBean{.m_id = 2}}) w.WriteData(rows);
  std::vector<uint8_t> bytes = rows.Bytes();
  // The second row loses its last three bytes while the header still promises two rows. The first
  // row must survive, and the half-read one must not be added.
  bytes.resize(bytes.size() - 3);
  TableImageBuilder b;
  b.AddRawBlock(WeaponBean::kTableId, 2, bytes);

  GameDataManager m;
  engine::LogCapture log;
  m.loadAll(b.Bytes());
  EXPECT_TRUE(
      log.Contains("import data error: Unable to read beyond the end of the stream.WeaponBean.bytes"));
  ASSERT_EQ(m.WeaponContainer.getList().size(), 1u);
  EXPECT_NE(m.WeaponContainer.GetBean(1), nullptr);
  EXPECT_EQ(m.WeaponContainer.GetBean(2), nullptr);
}

TEST(GameDataManager, DuplicateIdEndsTheTableAndLaterTablesStillLoad) {
  std::vector<CarBean> cars = {
      {.m_id = 1, .m_icon = "first"}, {.m_id = 2}, {.m_id = 1, .m_icon = "second"}, {.m_id = 3}};
  TableImageBuilder b;
  b.AddBlock(cars).Add(SoundBean{.m_id = 9, .m_clipPath = "boom"});
  GameDataManager m;
  engine::LogCapture log;
  m.loadAll(b.Bytes());

  // A duplicate is reported twice: the container names the key, then the loader names the row type
  // whose table it gave up on.
  EXPECT_TRUE(log.Contains("CarContainer same key:1"));
  EXPECT_TRUE(
      log.Contains("import data error: An item with the same key has already been added.CarBean.bytes"));
  // The duplicate is in the list but the first row keeps the id; the row after it was never read.
  EXPECT_EQ(Ids(m.CarContainer), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(m.CarContainer.GetBean(1)->icon(), "first");
  EXPECT_EQ(m.CarContainer.GetBean(3), nullptr);
  // Reading stopped before car 3, so the sound table can be reached only by jumping to the end of
  // the failed block.
  ASSERT_NE(m.SoundContainer.GetBean(9), nullptr);
  EXPECT_EQ(m.SoundContainer.GetBean(9)->clipPath(), "boom");
}

TEST(GameDataManager, BadImagesAreLoggedNotFatal) {
  struct Case {
    const char* name;
    std::vector<uint8_t> image;
    const char* logged;
  };
  std::vector<uint8_t> cutHeader = TableImageBuilder().AddAll(Cars({1})).Bytes();
  // A header is three 4-byte integers, twelve bytes in all, so these five extra bytes end inside
  // one. The complete car block before them must still load.
  cutHeader.insert(cutHeader.end(), {0, 0, 0, 1, 0});
  // Failing tables (a duplicate id) whose byte lengths cannot be used to find the next block.
  auto failingCars = [](int byteLength) {
    // The header is written by hand, as table id, byte length and row count, so that the length
    // can be wrong. The second row repeats id 1 and makes the table fail.
    TableWriter out;
    out.WriteInt(CarBean::kTableId);
    out.WriteInt(byteLength);
    out.WriteInt(2);
    CarBean{.m_id = 1}.WriteData(out);
    CarBean{.m_id = 1}.WriteData(out);
    return out.Take();
  };
  const Case cases[] = {
      {"image ends inside a block header", cutHeader, "truncated table header"},
      {"failed table whose block ends past the image", failingCars(1000), "import data error"},
      {"failed table with a negative byte length", failingCars(-8), "negative byte length"},
  };
  for (const Case& c : cases) {
    GameDataManager m;
    engine::LogCapture log;
    m.loadAll(c.image);
    EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    // The first row was read before the failure, so it stays available in all three cases.
    EXPECT_EQ(m.CarContainer.GetBean(1)->id(), 1) << c.name;
  }
}

TEST(GameDataManager, LongStringsLoad) {
  std::string text(6000, 'x');
  // This character takes three bytes in UTF-8, giving 6003 bytes in total, so counting characters
  // instead of bytes would cut the text short.
  text += "漢";
  TableImageBuilder b;
  b.Add(LanguageBean{.m_id = 1, .m_english = text});
  b.LoadInto(GameDataManager::Instance());
  EXPECT_EQ(GameDataManager::Instance().LanguageContainer.GetBean(1)->english(), text);
  // The shared instance outlives this test, so it is cleared to keep these rows from leaking into
  // others.
  GameDataManager::Instance().Clear();
  EXPECT_FALSE(GameDataManager::Instance().LanguageContainer.isLoad);
}

TEST(Container, AddForTestsKeepsIdsUnique) {
  CarContainer c;
  EXPECT_TRUE(c.Add({.m_id = 1, .m_icon = "a"}));
  EXPECT_TRUE(c.Add({.m_id = 2}));
  // Unlike loading, where a duplicate stays in the list, Add rejects it and leaves the list at two
  // rows.
  EXPECT_FALSE(c.Add({.m_id = 1, .m_icon = "b"}));
  EXPECT_TRUE(c.isLoad);
  EXPECT_EQ(c.getList().size(), 2u);
  EXPECT_EQ(c.GetBean(1)->icon(), "a");
  // The lookup points at the element in the list, not at a copy.
  EXPECT_EQ(c.GetBean(2), &c.getList()[1]);
}

}  // namespace
