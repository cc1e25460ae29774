// Theme and level progression, rank tiers.
#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "platform/core/Log.h"

namespace game::testing {
namespace {

// Themes 100, 101, ... with the given level counts; level ids are theme id * 10 + position.
void MakeThemes(const std::vector<int>& levelCounts, int wrap) {
  GameDataManager& tables = GameDataManager::Instance();
  ThemeAllBean order;
  order.m_id = 1;
  std::vector<ThemeBean> themes;
  std::vector<LevelBean> levels;
  for (std::size_t i = 0; i < levelCounts.size(); ++i) {
    ThemeBean theme;
    theme.m_id = 100 + static_cast<int>(i);
    for (int k = 0; k < levelCounts[i]; ++k) {
      LevelBean level;
      level.m_id = theme.m_id * 10 + k;
      theme.m_levels.push_back(level.m_id);
      levels.push_back(level);
    }
    order.m_androidInland.push_back(theme.m_id);
    themes.push_back(theme);
  }
  // Row 2 holds the theme index at which play resumes once the order has run out.
  tables.AnythingContainer.Assign({Tuning(2, wrap), Tuning(11, 1)});
  tables.ThemeAllContainer.Assign({order});
  tables.ThemeContainer.Assign(themes);
  tables.LevelContainer.Assign(levels);
}

// The order holds themes 100 to 109. Index 9 is the last, so adding one gives 10, past the end,
// and lands on 3 instead of 0.
TEST_F(ArchiveTest, ThemeIndexWrapsToTheTuningValue) {
  MakeThemes(std::vector<int>(10, 1), 3);
  Archive::SetThemeIndex(9);
  Archive::AddThemeIndex();
  EXPECT_EQ(Archive::GetThemeIndex(), 3);
  EXPECT_EQ(Archive::GetThemeBean(12)->id(), 105);  // 12 mod 10 + 3
  EXPECT_EQ(Archive::GetThemeBean(9)->id(), 109);
  Archive::SetThemeIndex(9);
  EXPECT_EQ(Archive::GetNextThemeBean()->id(), 103);
}

TEST_F(ArchiveTest, LevelIndexAdvancesThroughThemes) {
  // Theme 100 gets levels 1000 and 1001, theme 101 gets 1010. With a wrap index of 0 the fourth
  // round starts over at 1000.
  MakeThemes({2, 1}, 0);
  std::vector<int> played;
  for (int i = 0; i < 5; ++i) {
    played.push_back(Archive::GetCurLevelBean()->id());
    Archive::AddLevelIndex();
  }
  EXPECT_EQ(played, (std::vector<int>{1000, 1001, 1010, 1000, 1001}));
}

TEST_F(ArchiveTest, CurrentLevelSkipsEmptyAndExhaustedThemes) {
  MakeThemes({2, 0, 1, 2}, 1);
  Archive::SetThemeIndex(0);
  Archive::SetLevelIndex(2);  // past the end of theme 100
  // Index 2 minus the two levels of theme 100 leaves 0; theme 101 is empty, so the first level of
  // theme 102 is chosen.
  EXPECT_EQ(Archive::GetCurLevelBean()->id(), 1020);
  // Reading the current level also stores the resolved position, so both indexes have moved from 0
  // and 2 to 2 and 0.
  EXPECT_EQ(Archive::GetThemeIndex(), 2);
  EXPECT_EQ(Archive::GetLevelIndex(), 0);

  // An index beyond several themes is carried over: 6 - 2 (100) - 0 (101) - 1 (102) - 2 (103) = 1,
  // wrap to 101, - 0 - 1 (102) = 0: the first level of 103.
  Archive::SetThemeIndex(0);
  Archive::SetLevelIndex(6);
  EXPECT_EQ(Archive::GetCurLevelBean()->id(), 1030);
  EXPECT_EQ(Archive::GetThemeIndex(), 3);
  EXPECT_EQ(Archive::GetLevelIndex(), 0);
}

// With no level anywhere the search has to end with a logged error and a null result, not circle
// through the order forever.
TEST_F(ArchiveTest, AllEmptyThemeOrderGivesNoLevel) {
  MakeThemes({0, 0, 0}, 0);
  engine::LogCapture cap;
  EXPECT_EQ(Archive::GetCurLevelBean(), nullptr);
  EXPECT_TRUE(cap.Contains("no theme of the theme order has a level"));

  GameDataManager::Instance().Clear();  // no tables at all
  EXPECT_EQ(Archive::GetCurLevelBean(), nullptr);
  EXPECT_EQ(Archive::GetCurThemeBean(), nullptr);
}

// Row ids start at 1, while tier levels are positions starting at 0: needs[i] is the number of
// stars spent on leaving tier i.
void MakeRanks(const std::vector<int>& needs) {
  std::vector<rankBean> rows;
  for (std::size_t i = 0; i < needs.size(); ++i) {
    rankBean row;
    row.m_id = static_cast<int>(i) + 1;
    row.m_toNextNeedStar = needs[i];
    rows.push_back(row);
  }
  GameDataManager::Instance().rankContainer.Assign(rows);
}

TEST_F(ArchiveTest, StarsPromoteTierByTier) {
  MakeRanks({3, 3, 3, 3});
  // 7 - 3 = 4 reaches tier 1, 4 - 3 = 1 reaches tier 2, and the last star is too few for another
  // step.
  Archive::AddStar(7);
  EXPECT_EQ(Archive::GetDuanWeiLevel(), 2);
  EXPECT_EQ(Archive::GetStar(), 1);
  EXPECT_EQ(EventCount(EventID::StarChange), 3);  // two promotion steps and the end

  events.clear();
  // 1 - 5 = -4: losing stars neither stops at zero nor lowers the tier, and raises one event.
  Archive::SubStar(5);
  EXPECT_EQ(Archive::GetStar(), -4);
  EXPECT_EQ(Archive::GetDuanWeiLevel(), 2);
  EXPECT_EQ(EventCount(EventID::StarChange), 1);
}

TEST_F(ArchiveTest, TopTierKeepsStarsAndStoredTierIsClamped) {
  MakeRanks({3, 3});
  // Three stars pay for the step to tier 1, the last one. The other 7 stay, although they exceed
  // that tier's need of 3.
  Archive::AddStar(10);
  EXPECT_EQ(Archive::GetDuanWeiLevel(), 1);
  EXPECT_EQ(Archive::GetStar(), 7);
  EXPECT_EQ(Archive::ComputerNewDuanWeiLevel(), 1);

  // A stored tier outside the table is pulled to the nearest valid one when read: 99 gives 1, and
  // -4 gives 0.
  store().SetInt("duanwei_level", 99);
  EXPECT_EQ(Archive::GetDuanWeiLevel(), 1);
  store().SetInt("duanwei_level", -4);
  EXPECT_EQ(Archive::GetDuanWeiLevel(), 0);

  Archive::SetDuanWeiLevelGetRewardState(1, true);
  EXPECT_TRUE(Archive::DuanWeiLevelGetRewardState(1));
  EXPECT_FALSE(Archive::DuanWeiLevelGetRewardState(0));
}

}  // namespace
}  // namespace game::testing
