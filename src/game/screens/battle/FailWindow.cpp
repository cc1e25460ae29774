#include "game/screens/battle/FailWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "game/archive/Archive.h"
#include "game/data/RewardItem.h"
#include "game/screens/battle/EndWindowSupport.h"
#include "game/services/AdSdkManager.h"
#include "game/services/RewardedVideo.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinResConfig.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITextField.h"

namespace game {

using Support = EndWindowSupport;

FailWindow::FailWindow() : BaseWindow("FailWindow") {}

void FailWindow::OnInit() {
  // `uis` is bound only when the content could be built; the null checks on its members cover the
  // other case.
  if (InitContentFromConfig(WinResConfig::FailWindow)) uis = Main_FailWindowUis(contentPane());
  SetLanguage(UIManager::Singleton().curLanguage);
  // The buttons are children of this window, so their listeners never outlive it.
  if (uis.adBtn) uis.adBtn->onClick().Add([this] { OnAd(); });
  if (uis.bianqiangBtn) uis.bianqiangBtn->onClick().Add([this] { OnBeStronger(); });
}

void FailWindow::SetLanguage(const std::string& lang) {
  if (uis.root) uis.SetLanguage(lang);
}

bool FailWindow::IsDiamondLevel() const { return Support::IsDiamondLevel(levelcfg); }

void FailWindow::OnShown() {
  if (const LevelBean* level = Archive::GetCurLevelBean()) {
    // A copy, so the label, the payment and the log go by one level even if the archive's current
    // one changes while the window is open.
    levelcfg = *level;
  } else {
    engine::Log::Error("FailWindow: no current level, paying as a normal level");
    levelcfg = LevelBean{};
  }
  const bool diamond = IsDiamondLevel();
  if (uis.levelTypeCtr) uis.levelTypeCtr->SetSelectedPage(diamond ? "diamond" : "normal", false);
  if (diamond) {
    totalBaseReward = 0;
  } else {
    // Multiplied in 64 bits and then clamped: 20 coins for each of 4 cars give 80, and a product
    // too large for int is cut to its maximum.
    const std::int64_t coins =
        std::int64_t{Support::IntValue(Support::kKillRewardRow)} * Support::Statistics().killAICount;
    totalBaseReward = static_cast<int>(std::clamp<std::int64_t>(coins, 0, std::numeric_limits<int>::max()));
  }
  if (uis.rewardCountTxt) uis.rewardCountTxt->SetText(std::to_string(totalBaseReward));

  // Ends a countdown left from an earlier showing, so that two never run at once, and draws the
  // full ring before the first tween step.
  countdown_.Kill();
  ShowCountdown(1.0f);
  if (engine::ui::UIComponent* pane = contentPane()) {
    // The callbacks keep a reference and ask it again at each step, so a step that comes after the
    // window has gone does nothing.
    auto me = self();
    countdown_ = engine::Tweens::Value(pane->tweenOwner(), 1.0f, 0.0f, kCountdownSeconds,
                                       [me](float v) {
                                         if (FailWindow* w = me.Get()) w->ShowCountdown(v);
                                       })
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([me] {
                       if (FailWindow* w = me.Get()) w->BackToLevelStart();
                     });
  }

  Support::LogAdButtonShow(diamond ? AdSceneId::BonusContinue : AdSceneId::NormalContinue);
}

void FailWindow::ShowCountdown(float value) {
  countdownValue_ = value;
  if (uis.countdownImage) uis.countdownImage->SetFillAmount(value);
  if (uis.countdownTxt) {
    // Rounding up shows a second until it has fully passed: 0.55 gives 5.4999 and shows 6. The
    // small deduction keeps 0.5 at 5 when float rounding puts the product just above it.
    uis.countdownTxt->SetText(std::to_string(static_cast<int>(std::ceil(value * kCountdownSeconds - 1e-4f))));
  }
}

void FailWindow::OnAd() {
  if (left_) return;
  // A press while a video is pending asks again: a video closed without a word from the network
  // must not lock the button.
  AdSdkBase& ads = AdSdkManager::Instance();
  // Where the facade reports a cancelled video, the countdown waits while one plays: a run out
  // countdown would restart the level the player is watching a revival for.
  if (RewardedVideo::ReportsCancel() && ads.IsRewardedVideoAvailable(ads.placementIdRewardvideo())) {
    countdown_.Pause();
  }
  auto me = self();
  RewardedVideo::Show(
      IsDiamondLevel() ? AdSceneId::BonusContinue : AdSceneId::NormalContinue,
      [me] {
        FailWindow* w = me.Get();
        // A revival only makes sense while this death is still on screen.
        if (!w || !w->IsShow() || w->left_) return;
        std::shared_ptr<engine::ui::UIObject> keep = w->shared_from_this();
        w->left_ = true;
        w->AnalyticsEvent("ads");
        w->Back();
        Support::Rebirth();
      },
      [me] {
        FailWindow* w = me.Get();
        if (w) w->countdown_.Resume();
      });
}

void FailWindow::OnBeStronger() {
  if (left_) return;
  left_ = true;
  std::shared_ptr<engine::ui::UIObject> keep = shared_from_this();
  AnalyticsEvent("close");
  UIManager& ui = UIManager::Singleton();
  // A restart gives up the run, so the battle window goes as well; the revival path leaves it
  // open.
  ui.CloseWindow("BattleWindow");
  Back();
  Support::ReStart();
  // The restart has just reopened the home screen; its garage page is where the car gets stronger.
  ui.SendWindowMessage("MainWindow", kMsgGaragePage, std::any());
}

void FailWindow::BackToLevelStart() {
  if (left_) return;
  left_ = true;
  std::shared_ptr<engine::ui::UIObject> keep = shared_from_this();
  AnalyticsEvent("autoskip");
  UIManager::Singleton().CloseWindow("BattleWindow");
  Back();
  Support::ReStart();
}

void FailWindow::Back() {
  countdown_.Kill();
  if (!IsDiamondLevel() && totalBaseReward > 0) {
    {
      Archive::Group grant;
      Archive::AddCoin(totalBaseReward);
    }
    // Logged like every other grant, so the balance can be checked against the analytics.
    Support::LogGetCoins(RewardItem::kCoinItemId, totalBaseReward, "normal_fail_result");
  }
  UIManager::Singleton().CloseWindow("FailWindow");
}

void FailWindow::AnalyticsEvent(const std::string& continueReason) {
  const LevelStatistics& stats = Support::Statistics();
  const bool diamond = IsDiamondLevel();
  Support::EndPlay e;
  // The level being played is the one after those passed: with 7 passed, 8 is logged.
  e.mapLevel = Archive::TotalPassLevelCount() + 1;
  e.diamondLevel = diamond;
  e.result = "fail";
  e.percentage = stats.hostMileage;
  // Reason 1 is logged as "ai"; every other value falls under "deadobstacle".
  e.deathType = stats.hostDeadReason == 1 ? "ai" : "deadobstacle";
  e.behavior = continueReason;
  e.adMultiple = 1;
  e.levelGem = diamond ? totalBaseReward : 0;
  e.levelCoin = diamond ? 0 : totalBaseReward;
  Support::LogEndPlay(e);
}

}  // namespace game
