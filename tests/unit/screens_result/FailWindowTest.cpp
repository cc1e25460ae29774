// The fail window: the three ways on (revival video, garage, countdown), what each pays and logs,
// and that a video that fails or is cut short changes nothing and revives at most once.
#include <gtest/gtest.h>

#include "ResultFixture.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITextField.h"

namespace game::resulttest {
namespace {

class FailWindowTest : public ResultTest {
 protected:
  // The host died on a normal level after three kills; the battle scene counted the failure.
  FailWindow* DieOnNormal() {
    PlayLevel(kNormalLevel);
    stats().killAICount = 3;
    stats().hostMileage = 0.25f;
    stats().hostRank = 4;
    stats().hostDeadReason = 1;
    Archive::AddLevelFaileCount();
    return OpenFail();
  }
};

TEST_F(FailWindowTest, CountdownEndRestartsTheSameLevelAndPaysTheKills) {
  FailWindow* w = DieOnNormal();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->uis.rewardCountTxt->text(), "30");
  EXPECT_EQ(w->uis.levelTypeCtr->selectedPage(), "normal");
  const auto shown = Events("ad_button_show");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["ad_position"], "NormalContinue");

  Seconds(5);
  EXPECT_NEAR(w->uis.countdownImage->fillAmount(), 0.5f, 0.02f);
  EXPECT_EQ(reStarts, 0);
  Seconds(5.1f);
  EXPECT_EQ(reStarts, 1);
  EXPECT_EQ(rebirths, 0);
  EXPECT_EQ(Archive::GetCoin(), 30);
  EXPECT_EQ(ui().GetWindow("FailWindow"), nullptr);
  // The archive still points at the level that was lost.
  EXPECT_EQ(Archive::TotalPassLevelCount(), 0);
  EXPECT_EQ(Archive::GetCurLevelBean()->id(), kNormalLevel);

  const auto end = Events("gt_end_play");
  ASSERT_EQ(end.size(), 1u);
  const nlohmann::ordered_json expected = {{"map_level", "1"},
                                           {"play_type", "normal"},
                                           {"result", "fail"},
                                           {"duration", "0"},
                                           {"kill", "3"},
                                           {"percentage", "0.25"},
                                           {"rank", "4"},
                                           {"deathType", "ai"},
                                           {"revive_behavior", "0"},
                                           {"behavior", "autoskip"},
                                           {"adMultiple", "1"},
                                           {"levelGem", "0"},
                                           {"levelCoin", "30"},
                                           {"failTimes", "1"},
                                           {"car_id", "0"},
                                           {"car_power", "0"},
                                           {"car_level", "0"},
                                           {"car_weapon1", "0"},
                                           {"car_weapon2", "0"},
                                           {"car_weapon3", "0"},
                                           {"car_weapon4", "0"}};
  EXPECT_EQ(end[0], expected);
  Seconds(12);
  EXPECT_EQ(reStarts, 1);
  EXPECT_EQ(Archive::GetCoin(), 30);
}

TEST_F(FailWindowTest, ACompletedRevivalVideoRevivesOnceAndPaysTheKills) {
  FailWindow* w = DieOnNormal();
  ASSERT_NE(w, nullptr);
  w->uis.adBtn->FireClick();
  ASSERT_EQ(ads->requests.size(), 1u);
  // The countdown waits while the video plays, however long it runs.
  Seconds(15);
  EXPECT_EQ(reStarts, 0);
  ads->Answer({"success", "success", "close"});
  EXPECT_EQ(rebirths, 1);
  EXPECT_EQ(reStarts, 0);
  EXPECT_EQ(Archive::GetCoin(), 30);
  EXPECT_EQ(ui().GetWindow("FailWindow"), nullptr);
  const auto end = Events("gt_end_play");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["behavior"], "ads");
  // Nothing is left running that could restart the revived race.
  Seconds(12);
  ads->Answer({"success"});
  EXPECT_EQ(rebirths, 1);
  EXPECT_EQ(reStarts, 0);
  EXPECT_EQ(Archive::GetCoin(), 30);
}

TEST_F(FailWindowTest, AFailedOrCutShortVideoChangesNothingAndTheWindowStaysUsable) {
  for (const std::vector<std::string>& script :
       {std::vector<std::string>{"error"}, {"close"}, {"interrupt", "close"}}) {
    SCOPED_TRACE(script[0]);
    ads->requests.clear();
    const int coins = Archive::GetCoin();
    const int rebirthsBefore = rebirths;
    FailWindow* w = DieOnNormal();
    ASSERT_NE(w, nullptr);
    w->uis.adBtn->FireClick();
    ads->Answer(script);
    Seconds(1);
    EXPECT_EQ(rebirths, rebirthsBefore);
    EXPECT_EQ(Archive::GetCoin(), coins);
    ASSERT_EQ(ui().GetWindow("FailWindow"), w);
    // The countdown waits only while a video may still pay; the facade reports an early close
    // as an interrupt (a bare close never reaches the window).
    if (script[0] != "close") EXPECT_TRUE(w->countdownRunning());
    // A second try that succeeds revives.
    w->uis.adBtn->FireClick();
    ASSERT_EQ(ads->requests.size(), 2u);
    ads->Answer({"success"});
    EXPECT_EQ(rebirths, rebirthsBefore + 1);
    EXPECT_EQ(Archive::GetCoin(), coins + 30);
    Seconds(0.5f);
  }
}

TEST_F(FailWindowTest, WithoutAVideoTheCountdownStillEndsTheRun) {
  ads->available = false;
  FailWindow* w = DieOnNormal();
  ASSERT_NE(w, nullptr);
  w->uis.adBtn->FireClick();
  ads->Answer({"error"});
  Seconds(10.5f);
  EXPECT_EQ(reStarts, 1);
  EXPECT_EQ(rebirths, 0);
  // The answer of a video that arrives after the run was restarted revives nothing.
  ads->Answer({"success"});
  EXPECT_EQ(rebirths, 0);
  EXPECT_EQ(Archive::GetCoin(), 30);
}

TEST_F(FailWindowTest, GetStrongerOnADiamondLevelPaysNothingAndRestarts) {
  PlayLevel(kDiamondLevel);
  stats().killAICount = 5;
  stats().hostDeadReason = 2;
  FailWindow* w = OpenFail();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->uis.rewardCountTxt->text(), "0");
  EXPECT_EQ(w->uis.levelTypeCtr->selectedPage(), "diamond");
  w->uis.bianqiangBtn->FireClick();
  EXPECT_EQ(reStarts, 1);
  EXPECT_EQ(Archive::GetCoin(), 0);
  EXPECT_EQ(ui().GetWindow("FailWindow"), nullptr);
  const auto end = Events("gt_end_play");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["play_type"], "bonus");
  EXPECT_EQ(end[0]["behavior"], "close");
  EXPECT_EQ(end[0]["deathType"], "deadobstacle");
  EXPECT_EQ(end[0]["levelGem"], "0");
  Seconds(12);
  EXPECT_EQ(reStarts, 1);
}

TEST_F(FailWindowTest, BothWindowsBindAndTheirButtonsTakeTouchesAtTheirCentres) {
  auto hits = [](engine::ui::UIObject* button) {
    const engine::Vector2 centre = button->LocalToGlobal({button->width() * 0.5f, button->height() * 0.5f});
    engine::ui::UIObject* hit = engine::ui::UIStage::Instance().root().HitTest(centre);
    for (engine::ui::UIObject* o = hit; o; o = o->parent())
      if (o == button) return true;
    return false;
  };
  FailWindow* fail = DieOnNormal();
  ASSERT_NE(fail, nullptr);
  EXPECT_TRUE(fail->uis.valid());
  EXPECT_TRUE(hits(fail->uis.adBtn));
  EXPECT_TRUE(hits(fail->uis.bianqiangBtn));
  ui().CloseAllWindow(true);
  Seconds(0.5f);
  PlayLevel(kNormalLevel);
  EndWindow* end = OpenEnd();
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE(end->uis.valid());
  EXPECT_TRUE(hits(end->uis.endBtn));
  EXPECT_TRUE(hits(end->uis.closeBtn));
}

}  // namespace
}  // namespace game::resulttest
