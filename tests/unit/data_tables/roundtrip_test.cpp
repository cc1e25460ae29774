// Every row type through its generated writer and reader, its JSON form, and truncation at every byte.
#include <gtest/gtest.h>

#include "TestBeans.h"
#include "game/data/TableWriter.h"
#include "platform/core/Log.h"

namespace {

using namespace game;

// The field counts of the row layouts: a field added or dropped from a list shows here.
static_assert(CarBean::kFieldCount == 26);
// These checks run at compile time, so a changed field list stops the build of the tests until its
// number here is updated.
static_assert(CarAttributeBean::kFieldCount == 21);
static_assert(CarRemouldBean::kFieldCount == 8);
static_assert(WeaponBean::kFieldCount == 30);
static_assert(WeaponLevelBean::kFieldCount == 7);
static_assert(BulletBean::kFieldCount == 7);
static_assert(LevelBean::kFieldCount == 11);
static_assert(ThemeBean::kFieldCount == 9);
static_assert(ThemeAllBean::kFieldCount == 5);
static_assert(CarAIBean::kFieldCount == 16);
static_assert(MainBean::kFieldCount == 2);
static_assert(itemBean::kFieldCount == 9);
static_assert(RewardItemBean::kFieldCount == 3);
static_assert(signinBean::kFieldCount == 2);
static_assert(watchAdRewardBean::kFieldCount == 3);
static_assert(dayFreeBean::kFieldCount == 8);
static_assert(limitTimeRewardBean::kFieldCount == 8);
static_assert(rankBean::kFieldCount == 4);
static_assert(AnythingBean::kFieldCount == 8);
static_assert(LanguageBean::kFieldCount == 4);
static_assert(SoundBean::kFieldCount == 5);

template <class Bean>
class BeanRoundTrip : public ::testing::Test {};
// Each typed test below is instantiated once per type in this list, so a new row type is covered
// only after it is added there.
TYPED_TEST_SUITE(BeanRoundTrip, data_test::AllBeanTypes);

TYPED_TEST(BeanRoundTrip, WriterThenReaderGivesTheSameRows) {
  using Bean = TypeParam;
  // The seeds must produce different ids, because a repeated id would end the load early.
  std::vector<Bean> rows = {data_test::FilledBean<Bean>(1), data_test::FilledBean<Bean>(2),
                            data_test::FilledBean<Bean>(-3)};
  GameDataManager m;
  engine::LogCapture log;
  TableImageBuilder().AddAll(rows).LoadInto(m);
  EXPECT_TRUE(log.Errors().empty());
  const auto& table = m.Table<Bean>();
  // Compares the whole rows in file order and stops on a mismatch, before the loop dereferences
  // lookups that might be null.
  ASSERT_EQ(table.getList(), rows);
  for (const Bean& row : rows) EXPECT_EQ(*table.GetBean(row.m_id), row);
}

TYPED_TEST(BeanRoundTrip, JsonFormReadsBack) {
  using Bean = TypeParam;
  Bean original = data_test::FilledBean<Bean>(5);
  nlohmann::json json = BeanToJson(original);
  // A key that matches no field must be ignored, not reported as an error.
  json["_comment"] = "ignored";
  Bean copy;
  // Going through dump and parse tests the text form, where numbers and strings must survive
  // printing, and not just the object in memory.
  auto error = ReadBeanFromJson(nlohmann::json::parse(json.dump()), copy);
  ASSERT_FALSE(error) << error->field << ": " << error->message;
  EXPECT_EQ(copy, original);
}

// Cutting the last row anywhere keeps the rows before it and names the row type.
TYPED_TEST(BeanRoundTrip, TruncationAtEveryByteOfTheLastRow) {
  using Bean = TypeParam;
  TableWriter first;
  data_test::FilledBean<Bean>(1).WriteData(first);
  // Starts as a copy of the first row, so the size of `first` is also the offset at which the
  // second row begins.
  TableWriter both = first;
  data_test::FilledBean<Bean>(2).WriteData(both);
  const std::string message = "import data error: Unable to read beyond the end of the stream." +
                              std::string(Bean::kRowType) + ".bytes";
  data_test::QuietConsole quiet;  // one error line per cut
  // Runs from none of the second row's bytes up to all but the last. If the rows took 40 and 44
  // bytes, the sizes tried would be 40 to 83.
  for (size_t size = first.Bytes().size(); size < both.Bytes().size(); ++size) {
    std::span<const uint8_t> rows(both.Bytes().data(), size);
    GameDataManager m;
    engine::LogCapture log;
    // The header claims two rows for every cut, so the reader does start on the second one and has
    // to run out inside it.
    TableImageBuilder().AddRawBlock(Bean::kTableId, 2, rows).LoadInto(m);
    ASSERT_TRUE(log.Contains(message)) << "cut at " << size;
    ASSERT_EQ(m.Table<Bean>().getList().size(), 1u) << "cut at " << size;
  }
}

}  // namespace
