// The rank ladder: its groups and positions, the bar, the opening scroll target and claims.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/screens/meta/DuanWeiWindow.h"
#include "platform/ui/UIList.h"

namespace game::metatest {
namespace {

class RankLadderTest : public MetaTest {
 protected:
  DuanWeiWindow* Open() {
    auto* w = dynamic_cast<DuanWeiWindow*>(ui().OpenWindow("DuanWeiWindow", UILayer::HUD1, false));
    Frames(2);
    return w;
  }
  // The tier item of tier `id`, searched through the groups.
  static engine::ui::UIObject* Tier(DuanWeiWindow& w, int id) {
    engine::ui::UIList* groups = w.uis.content.allList;
    for (int g = 0; g < groups->numChildren(); ++g) {
      auto* tiers = dynamic_cast<engine::ui::UIList*>(ChildOf(groups->GetChildAt(g), "itemList"));
      for (int t = 0; tiers && t < tiers->numChildren(); ++t)
        if (tiers->GetChildAt(t)->data() == std::to_string(id)) return tiers->GetChildAt(t);
    }
    return nullptr;
  }
  static float Y(int position) { return static_cast<float>(DuanWeiWindow::smallItemPosYs.at(position)); }
  static float BarHeight(DuanWeiWindow& w) { return w.uis.content.bar.barImage->height(); }
};

TEST_F(RankLadderTest, TheLadderGroupsTiersByBigRankHighestFirst) {
  DuanWeiWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(DuanWeiWindow::allCfgs.size(), 2u);
  EXPECT_EQ(DuanWeiWindow::allCfgs[0][0].id(), 4);
  EXPECT_EQ(DuanWeiWindow::allCfgs[0][1].id(), 3);
  EXPECT_EQ(DuanWeiWindow::allCfgs[1][1].id(), 1);
  // (j + 1) x 168 + gap x (big rank - 1) + big rank x 120, the list's gap being 0.
  EXPECT_FLOAT_EQ(Y(0), 288);
  EXPECT_FLOAT_EQ(Y(2), 3 * 168 + 240);
  ASSERT_EQ(w->uis.content.allList->numChildren(), 2);
  EXPECT_EQ(dynamic_cast<engine::ui::UIButton*>(ChildOf(w->uis.content.allList->GetChildAt(0), "titleBtn"))
                ->title(),
            "Silver");
  EXPECT_FLOAT_EQ(w->uis.content.allList->GetChildAt(0)->height(), 2 * 168 + 120);
  EXPECT_EQ(ui().GetWinLayer("DuanWeiWindow"), UILayer::HUD1);
}

TEST_F(RankLadderTest, TheBarReachesTheTierAndTheStarsShareOfTheNextOne) {
  Archive::AddStar(7);  // tier 3 (position 2), 10 needed toward tier 4
  Archive::AddStar(5);
  DuanWeiWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Archive::GetDuanWeiLevel(), 2);
  EXPECT_FLOAT_EQ(BarHeight(*w), Y(2) + (Y(3) - Y(2)) / 2);
  // The bar's foot is the ladder's foot, wherever the list is scrolled.
  engine::ui::UIList* list = w->uis.content.allList;
  list->SetScrollPosition(0, 100);
  engine::ui::UIObject* bar = w->uis.content.bar.root;
  ASSERT_GT(list->scrollY(), 0);
  EXPECT_FLOAT_EQ(bar->y() + bar->height(), list->y() + list->contentHeight() - list->scrollY());
  Archive::AddStar(5);  // the last tier: the bar stops there whatever the stars
  Archive::AddStar(40);
  w->UpdateBar();
  EXPECT_FLOAT_EQ(BarHeight(*w), Y(3));
}

TEST_F(RankLadderTest, ReachedTiersClaimOnceAndTierOneNeverMovesTheOpeningScroll) {
  EXPECT_EQ(DuanWeiWindow::ScrollTarget(), 0);  // tier 1 reached, never a target
  Archive::AddStar(7);                          // tiers 2 and 3 reached, both unclaimed
  EXPECT_EQ(DuanWeiWindow::ScrollTarget(), 2);
  DuanWeiWindow* w = Open();
  ASSERT_NE(w, nullptr);
  engine::ui::UIObject* two = Tier(*w, 2);
  engine::ui::UIObject* four = Tier(*w, 4);
  ASSERT_TRUE(two && four);
  EXPECT_TRUE(two->touchable());
  EXPECT_FALSE(four->touchable());  // above the player's tier
  int raised = 0;
  const EventNoParaAction count(HandlerId::Tagged(this, 7), [&] { ++raised; });
  EventDispatcher::Singleton().AddListener(EventID::GetDuanWeiReward, count);
  Click(two);
  Click(two);
  w->Claim(two);
  EventDispatcher::Singleton().RemoveListener(EventID::GetDuanWeiReward, count);
  EXPECT_EQ(Archive::GetCoin(), 100);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(Archive::DuanWeiLevelGetRewardState(2));
  EXPECT_EQ(Events("gt_get_coins").back()["method"], "home_rank");
  auto* rewards = dynamic_cast<engine::ui::UIList*>(ChildOf(two, "rewardList"));
  ASSERT_NE(rewards, nullptr);
  EXPECT_TRUE(ChildVisible(rewards->GetChildAt(0), "get"));
  EXPECT_EQ(Page(rewards->GetChildAt(0), "canGet"), "false");
  EXPECT_EQ(DuanWeiWindow::ScrollTarget(), 2);  // tier 3 still waits
}

TEST_F(RankLadderTest, AReachedTierWithoutRewardsCannotBeClaimed) {
  GameDataManager::Instance().rankContainer.list[1].m_rewardIds = {};
  Archive::AddStar(3);
  DuanWeiWindow* w = Open();
  ASSERT_NE(w, nullptr);
  engine::ui::UIObject* two = Tier(*w, 2);
  ASSERT_NE(two, nullptr);
  EXPECT_TRUE(two->onClick().empty());
  w->Claim(two);
  EXPECT_EQ(Events("gt_get_coins").size(), 0u);
}

}  // namespace
}  // namespace game::metatest
