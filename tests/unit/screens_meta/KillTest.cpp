// A reward or a purchase survives the game being killed: a child process makes the grant or the
// spend on a save on disk and is killed, either in the middle (as the grant is logged, before the
// archive's group of writes ends) or right after; the save reopened afterwards holds all of it or
// none of it, and doing it once more pays exactly what was not paid.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string_view>

#include "MetaFixture.h"
#include "game/screens/meta/CarsPage.h"
#include "game/screens/meta/DuanWeiWindow.h"
#include "game/screens/meta/OfflineRewardWindow.h"
#include "game/screens/meta/RedPointDataFilter.h"
#include "game/screens/meta/SignWindow.h"
#include "platform/sdk/AnalyticsEventFile.h"
#include "platform/ui/UIList.h"

namespace game::metatest {
namespace {

enum class KillAt { WhileGranting, AfterwardsAtOnce };

struct Claim {
  const char* name;
  // Puts the save where the claim can be made; called in the child and again in the parent.
  std::function<void()> prepare;
  // Makes the claim through the screen; true when it could be made.
  std::function<bool(MetaTest&)> act;
  // What a claim that went through leaves in the save.
  std::function<bool()> done;
  int coins;  // what it pays (or, negative, costs)
  // Logs its grant inside its group of writes, so a kill there leaves the save as it was before.
  bool logsInsideTheGroup = true;
};

class KillTest : public MetaTest {
 protected:
  std::filesystem::path Save() const { return dir / "save"; }

  // Runs `claim` in a child process on the save on disk and kills it at `at`; the exit status.
  int RunInChild(const Claim& claim, KillAt at) {
    const pid_t pid = fork();
    if (pid == 0) {
      engine::PreferenceStore::Instance().Open(Save());
      Archive::GetCar(kOwnedCar);
      claim.prepare();
      if (at == KillAt::WhileGranting)
        engine::AnalyticsEventFile::SetObserver([](std::string_view, std::string_view line) {
          if (line.find("gt_get_coins") != std::string_view::npos ||
              line.find("gt_cost_coins") != std::string_view::npos)
            raise(SIGKILL);
        });
      claim.act(*this);
      if (at == KillAt::AfterwardsAtOnce) raise(SIGKILL);
      _exit(3);  // neither point was reached
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
};

const Claim kClaims[] = {
    {"sign-in",
     [] {
       for (int i = 0; i < 2; ++i) Archive::AddPassLevelCount();
     },
     [](MetaTest& t) {
       auto* w = UIManager::Singleton().OpenWindow<SignWindow>(UILayer::HUD1, false);
       if (!w || !Archive::CanSign()) return false;
       w->onGet();
       return true;
     },
     [] { return !Archive::CanSign(); }, 100},
    // Away for an hour; the game offers the earnings only for an absence of 5 minutes or more.
    {"offline earnings", [] { Archive::Set<int>("OfflineMinutes", Archive::GetMinuteStamp() - 60); },
     [](MetaTest& t) {
       if (Archive::GetOfflineMinutes() < 5) return false;
       auto* w = dynamic_cast<OfflineRewardWindow*>(
           UIManager::Singleton().OpenWindowWithMsg("OfflineRewardWindow", UILayer::HUD1, 1, std::any(20)));
       if (!w) return false;
       w->TakeBase();
       return true;
     },
     [] { return Archive::GetOfflineMinutes() == 0; }, 540},
    {"rank tier", [] { Archive::AddStar(3); },
     [](MetaTest& t) {
       auto* w = dynamic_cast<DuanWeiWindow*>(
           UIManager::Singleton().OpenWindow("DuanWeiWindow", UILayer::HUD1, false));
       if (!w) return false;
       auto* groups = w->uis.content.allList;
       auto* tiers = dynamic_cast<engine::ui::UIList*>(
           dynamic_cast<engine::ui::UIComponent*>(groups->GetChildAt(1))->GetChild("itemList"));
       engine::ui::UIObject* two = tiers->GetChildAt(0);  // tier 2, the highest of the lower big rank
       if (two->data() != "2") return false;
       w->Claim(two);
       return true;
     },
     [] { return Archive::DuanWeiLevelGetRewardState(2); }, 100},
    {"car service", [] { Archive::AddCoin(150); },
     [](MetaTest& t) {
       auto* home =
           dynamic_cast<MainWindow*>(UIManager::Singleton().OpenWindow("MainWindow", UILayer::MainUI, true));
       if (!home) return false;
       home->uis.carBtn->FireClick();
       if (!RedPointDataFilter::IsCarCanBaoYang(kOwnedCar)) return false;  // what the button shows
       home->carsPage->baoYang();
       return true;
     },
     [] { return Archive::GetCarLevel(kOwnedCar) == 1; }, -150, false},
};

TEST_F(KillTest, AKilledGameHoldsAllOfAClaimOrNoneAndPaysItOnce) {
  for (const Claim& claim : kClaims) {
    for (KillAt at : {KillAt::WhileGranting, KillAt::AfterwardsAtOnce}) {
      SCOPED_TRACE(testing::Message()
                   << claim.name << (at == KillAt::WhileGranting ? ", while granting" : ", after"));
      std::filesystem::remove_all(Save());
      // Both sides start from the same save: the child makes it and the parent reads it back.
      const int status = RunInChild(claim, at);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
          << "the child was not killed: " << status;

      ASSERT_TRUE(engine::PreferenceStore::Instance().Open(Save()));
      const int start = claim.coins < 0 ? -claim.coins : 0;  // what the preparation gave
      const int coins = Archive::GetCoin();
      const bool done = claim.done();
      if (at == KillAt::AfterwardsAtOnce || !claim.logsInsideTheGroup) EXPECT_TRUE(done);
      if (at == KillAt::WhileGranting && claim.logsInsideTheGroup) EXPECT_FALSE(done);
      EXPECT_EQ(coins, done ? start + claim.coins : start) << "half a claim in the save";
      // Once more: a claim that went through is not paid again, one that did not is paid now.
      claim.act(*this);
      EXPECT_TRUE(claim.done());
      EXPECT_EQ(Archive::GetCoin(), start + claim.coins);
      ui().CloseAllWindow(true);
      engine::PreferenceStore::Instance().OpenInMemory();
    }
  }
}

}  // namespace
}  // namespace game::metatest
