// Lookups shared by the game: clamped level rows, theme order, texts, reward amounts.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "game/data/TableExtension.h"
#include "game/data/TableWriter.h"
#include "platform/core/Log.h"

namespace {

using namespace game;

// The fixture is rebuilt for each test, so a test may replace or clear tables in its own `m`
// without touching the others. Rows are written into an image and loaded from it, so the lookups
// run on tables that went through the real loader.
class TableExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TableImageBuilder b;
    // Attribute ids and remould ids do not overlap, and each encodes its level: index 2 of car 1
    // must give 11 + 2 = 13 and 21 + 2 = 23.
    for (int id = 11; id <= 15; ++id) b.Add(CarAttributeBean{.m_id = id, .m_HP = id * 10});
    for (int id = 21; id <= 27; ++id) b.Add(CarRemouldBean{.m_id = id, .m_hp = id});
    b.Add(CarBean{
        .m_id = 1, .m_attribute = {11, 12, 13, 14, 15}, .m_gailiangIds = {21, 22, 23, 24, 25, 26, 27}});
    // Both id lists are left empty here, which the level lookups must answer with null because
    // there is no row to clamp to.
    b.Add(CarBean{.m_id = 2});
    b.Add(WeaponLevelBean{.m_id = 31, .m_effectValue = 1})
        .Add(WeaponLevelBean{.m_id = 32, .m_effectValue = 2});
    b.Add(WeaponBean{.m_id = 5, .m_levelIds = {31, 32}});
    b.Add(ThemeAllBean{.m_id = 1, .m_androidInland = {3, 1, 2}});
    // The two columns differ on purpose: a result of {2} shows that the Android column was read,
    // since the iOS one would give {9}.
    b.Add(ThemeAllBean{.m_id = 2, .m_iosInland = {9}, .m_androidInland = {2}});
    b.Add(AnythingBean{.m_id = 11, .m_intValue = 1});
    b.Add(LanguageBean{.m_id = 7, .m_chinese = "简", .m_chinese_tw = "繁", .m_english = "en"});
    // {3} has no matching argument in these tests, and the doubled braces are an escape that must
    // come out as a plain {0}.
    b.Add(LanguageBean{.m_id = 8, .m_english = "{0} of {1} at {2}, {{0}} {3}"});
    b.Add(itemBean{.m_id = 2});
    b.Add(RewardItemBean{.m_id = 1, .m_itemId = 2, .m_count = {5, 5}});
    b.Add(RewardItemBean{.m_id = 2, .m_itemId = 2, .m_count = {5, 8}});
    b.Add(RewardItemBean{.m_id = 3, .m_itemId = 404, .m_count = {1, 1}});
    b.LoadInto(m);
  }

  // Dereferences without a check, so the id must be one that SetUp loads.
  const CarBean& Car(int id) { return *m.CarContainer.GetBean(id); }

  GameDataManager m;
};

TEST_F(TableExtensionTest, LevelLookupsClampTheIndex) {
  struct Case {
    int level;
    int attribute;  // 0: none
    int remould;
  };
  // The index is clamped against each list separately. Car 1 has five attribute ids and seven
  // remould ids, so level 6 falls back to the last attribute, 15, but is still a valid remould
  // index, 27.
  const Case cases[] = {{0, 11, 21}, {2, 13, 23}, {99, 15, 27}, {-1, 11, 21}, {6, 15, 27}};
  for (const Case& c : cases) {
    const CarAttributeBean* a = TableExtension::GetCarAttribute(m, Car(1), c.level);
    const CarRemouldBean* r = TableExtension::GetCarGaiLiangAttribute(m, Car(1), c.level);
    ASSERT_NE(a, nullptr) << c.level;
    ASSERT_NE(r, nullptr) << c.level;
    EXPECT_EQ(a->id(), c.attribute) << c.level;
    EXPECT_EQ(r->id(), c.remould) << c.level;
  }
  EXPECT_EQ(TableExtension::GetCarAttribute(m, Car(2), 0), nullptr);
  EXPECT_EQ(TableExtension::GetCarGaiLiangAttribute(m, Car(2), 3), nullptr);

  // Weapon 5 has two levels, so -1 gives the first and 50 the last. The weapon is looked up by id,
  // so an unknown id is a further case: null plus a logged error.
  EXPECT_EQ(TableExtension::GetWeaponLevelBean(m, 5, -1)->id(), 31);
  EXPECT_EQ(TableExtension::GetWeaponLevelBean(m, 5, 1)->id(), 32);
  EXPECT_EQ(TableExtension::GetWeaponLevelBean(m, 5, 50)->id(), 32);
  engine::LogCapture log;
  EXPECT_EQ(TableExtension::GetWeaponLevelBean(m, 77, 0), nullptr);
  EXPECT_TRUE(log.Contains("不能找到武器配置：77"));
}

TEST_F(TableExtensionTest, ThemeOrderFollowsTuningRow11) {
  EXPECT_EQ(TableExtension::GeThemeIds(m), (std::vector<int>{3, 1, 2}));
  // The value in row 11 is the id of the theme row to use, so changing it from 1 to 2 switches the
  // order from {3, 1, 2} to {2}.
  m.AnythingContainer.Assign({{.m_id = 11, .m_intValue = 2}});
  EXPECT_EQ(TableExtension::GeThemeIds(m), (std::vector<int>{2}));

  engine::LogCapture log;
  // There is no theme row 3, and after the Clear below there is no row 11 either. Both failures
  // give an empty order, and together they log two errors.
  m.AnythingContainer.Assign({{.m_id = 11, .m_intValue = 3}});
  EXPECT_TRUE(TableExtension::GeThemeIds(m).empty());
  m.AnythingContainer.Clear();
  EXPECT_TRUE(TableExtension::GeThemeIds(m).empty());
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(TableExtensionTest, LanguageChoice) {
  struct Case {
    const char* lang;
    const char* expected;
  };
  // An empty code selects Chinese, while codes without a column of their own, such as "fr", fall
  // back to English.
  const Case cases[] = {{"english", "en"},    {"chinese", "简"}, {"", "简"},
                        {"chinese_tw", "繁"}, {"fr", "en"},      {"ar", "en"}};
  for (const Case& c : cases) {
    EXPECT_EQ(TableExtension::GetLanguageText(m, c.lang, 7), c.expected) << c.lang;
    EXPECT_EQ(TableExtension::GetLanguageText(m, c.lang, 0), "") << c.lang;
  }
  // No language at all, given as nullopt or a null pointer, means English. That differs from the
  // empty string, which gives Chinese.
  EXPECT_EQ(TableExtension::GetLanguageText(m, std::nullopt, 7), "en");
  EXPECT_EQ(TableExtension::GetLanguageText(m, nullptr, 7), "en");
  std::string tw = "chinese_tw";
  EXPECT_EQ(TableExtension::GetLanguageText(m, &tw, 7), "繁");
  EXPECT_EQ(TableExtension::GetLanguageText(m, std::nullopt, 0), "");
}

TEST_F(TableExtensionTest, FormatFillsNumberedPlaceholders) {
  EXPECT_EQ(TableExtension::GetLanguageTextFormat(m, "english", 8, 3, 1.5f, std::string("home")),
            "3 of 1.5 at home, {0} {3}");
  EXPECT_EQ(TableExtension::GetLanguageTextFormat(m, "english", 8, 1.0f, -2, "x"), "1 of -2 at x, {0} {3}");
  // With one argument, {1} and {2} stay as written, while the escaped braces are still reduced.
  EXPECT_EQ(TableExtension::GetLanguageTextFormat(m, "english", 8, 0.1f), "0.1 of {1} at {2}, {0} {3}");
  EXPECT_EQ(TableExtension::GetLanguageTextFormat(m, "english", 99, 1), "");
  // A repeated number is filled each time. Braces without a number, or left open at the end, are
  // copied through.
  EXPECT_EQ(TableExtension::FormatPlaceholders("{0}{0}{x}{", {"a"}), "aa{x}{");
}

TEST_F(TableExtensionTest, RewardCountsAreDrawnFromTheRange) {
  std::mt19937 engine(42);
  int calls = 0;
  // The upper bound is exclusive, but the standard distribution includes both ends, hence high -
  // 1. Equal bounds would hand it a reversed range, which it does not allow.
  TableExtension::IntRange random = [&](int low, int high) {
    ++calls;
    return std::uniform_int_distribution<int>(low, high - 1)(engine);
  };
  // A range of {5, 5} leaves nothing to draw, so the amount is returned without calling the
  // generator.
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(TableExtension::DrawRewardCount(*m.RewardItemContainer.GetBean(1), random), 5);
  EXPECT_EQ(calls, 0);

  std::set<int> seen;
  // Range {5, 8} may yield 5, 6 or 7. With 200 draws, missing one of the three values is
  // practically impossible.
  for (int i = 0; i < 200; ++i)
    seen.insert(TableExtension::DrawRewardCount(*m.RewardItemContainer.GetBean(2), random));
  EXPECT_EQ(seen, (std::set<int>{5, 6, 7}));

  // Entry 3 pays an item that does not exist; entry 9 does not exist at all.
  engine::LogCapture log;
  // Bad entries are skipped without ending the batch, and a repeated id pays again: 1, 3, 9, 1
  // gives two separate rewards.
  auto paid = TableExtension::DrawRewardItemsByIds(m, {1, 3, 9, 1}, random);
  EXPECT_EQ(paid, (std::vector<RewardItem>{{2, 5}, {2, 5}}));
  EXPECT_TRUE(log.Contains("no reward entry 9"));
  EXPECT_FALSE(TableExtension::DrawRewardItem(m, *m.RewardItemContainer.GetBean(3), random));

  // Malformed ranges never reach the generator with an empty range.
  EXPECT_EQ(TableExtension::DrawRewardCount(RewardItemBean{.m_count = {}}, random), 0);
  // A lone bound is the amount itself, and a reversed pair such as {9, 3} yields its first bound.
  EXPECT_EQ(TableExtension::DrawRewardCount(RewardItemBean{.m_count = {4}}, random), 4);
  EXPECT_EQ(TableExtension::DrawRewardCount(RewardItemBean{.m_count = {9, 3}}, random), 9);
}

}  // namespace
