/*
 * Pays the reward for a won race and leads on to the next level. OnShown fixes the base reward,
 * then a repeating update reads the moving flag's place on the bar and keeps the current
 * multiplier. The ad button pays the multiplied sum, the close button the plain one, and both ways
 * end in close, which settles what is still owed, reports the result and loads the level. The
 * shared reward_ record holds kind, base, multiplier and the `taken` mark; a video callback keeps
 * it alive, so the reward is paid once even if the window has gone.
 */
#include "game/screens/battle/EndWindow.h"

#include <cmath>

#include "game/archive/Archive.h"
#include "game/data/GameDataManager.h"
#include "game/data/RewardItem.h"
#include "game/res/ResHelper.h"
#include "game/screens/battle/EndWindowSupport.h"
#include "game/services/AdSdkManager.h"
#include "game/services/RewardedVideo.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinResConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Vector3.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UITextField.h"

namespace game {

namespace {

using Support = EndWindowSupport;

engine::Vector2 CentreIn(const engine::ui::UIObject* object, const engine::ui::UIObject* space) {
  return object->TransformPoint({object->width() * 0.5f, object->height() * 0.5f}, space);
}

// The flag is frozen while a multiplier is being settled, so the band the player sees is the one
// that is paid.
void PauseFlag(Main_EndWindowUis& uis) {
  if (uis.multBar.flagMove) uis.multBar.flagMove->Pause();
}

void ResumeFlag(Main_EndWindowUis& uis) {
  if (uis.multBar.flagMove) uis.multBar.flagMove->Resume();
}

}  // namespace

EndWindow::EndWindow() : BaseWindow("EndWindow") {}

void EndWindow::OnInit() {
  // The widgets are bound only when the content was built, which is why later code tests each one
  // before use.
  if (InitContentFromConfig(WinResConfig::EndWindow)) uis = Main_EndWindowUis(contentPane());
  SetLanguage(UIManager::Singleton().curLanguage);
  // The buttons are children of this window, so their listeners never outlive it.
  if (uis.endBtn) uis.endBtn->onClick().Add([this] { ad(); });
  if (uis.closeBtn) uis.closeBtn->onClick().Add([this] { TakePlainReward(); });

  engine::PreferenceStore& prefs = engine::PreferenceStore::Instance();
  // Only the key's presence counts, not its value. It is read before it is written, so just the
  // first window ever opened on this store is the first; that one pays the multiplied reward
  // without a video.
  isFirst = !prefs.HasKey(kFirstEndKey);
  prefs.SetInt(kFirstEndKey, 1);  // the race's end, a safe point, follows at once
}

void EndWindow::SetLanguage(const std::string& lang) {
  if (uis.root) uis.SetLanguage(lang);
}

bool EndWindow::IsDiamondLevel() const { return Support::IsDiamondLevel(levelcfg); }

// Works from the multiplier last stored, so a caller about to pay runs UpdateMultValue first.
int EndWindow::MultipliedTotal() const { return Support::MultipliedReward(curMultValue, totalBaseReward); }

void EndWindow::OnShown() {
  RefreshBalances();

  // The row is copied, because the window still needs this level's type when it closes.
  if (const LevelBean* level = Archive::GetCurLevelBean()) {
    levelcfg = *level;
  } else {
    engine::Log::Error("EndWindow: no current level, paying as a normal level");
    levelcfg = LevelBean{};
  }
  // levelcfg must be set by now: the kind of level decides the multipliers, the base reward and
  // the currency.
  const bool diamond = IsDiamondLevel();
  mults_ = Support::Multipliers(diamond);
  if (uis.multBar.mult1Txt) uis.multBar.mult1Txt->SetText(Support::MultText(mults_[0]));
  // Left and right bands share an entry, as UpdateMultValue measures only the distance from the
  // middle.
  if (uis.multBar.mult2lTxt) uis.multBar.mult2lTxt->SetText(Support::MultText(mults_[1]));
  if (uis.multBar.mult2rTxt) uis.multBar.mult2rTxt->SetText(Support::MultText(mults_[1]));
  if (uis.multBar.mult3lTxt) uis.multBar.mult3lTxt->SetText(Support::MultText(mults_[2]));
  if (uis.multBar.mult3rTxt) uis.multBar.mult3rTxt->SetText(Support::MultText(mults_[2]));

  const LevelStatistics& stats = Support::Statistics();
  // A diamond level pays the diamonds picked up in the race, never less than zero; other levels
  // pay by finishing place and kills.
  if (diamond) {
    totalBaseReward = std::max(0, stats.curLevelGetDiamond);
  } else {
    totalBaseReward = Support::PlaceReward(Support::HostRank(), stats.killAICount, mults_.size());
  }
  // Copied into the shared record so that a video callback can pay without the window. Both this
  // and totalBaseReward must be filled before StartMultUpdates, whose first update runs at once
  // and shows the product.
  reward_->diamond = diamond;
  reward_->base = totalBaseReward;
  if (uis.rewardCountTxt) uis.rewardCountTxt->SetText(std::to_string(totalBaseReward));

  StartMultUpdates();

  const char* page = diamond ? "diamond" : "coin";
  if (uis.rewardTypeCtr) uis.rewardTypeCtr->SetSelectedPage(page, false);
  if (uis.endBtn) {
    if (engine::ui::UIController* c = uis.endBtn->GetController("rewardType"))
      c->SetSelectedPage(page, false);
  }

  // Added before the tier is read, so the icon and number below already take this win into
  // account.
  Archive::AddStar(kStarsPerWin);
  const int tier = Archive::GetDuanWeiLevel();
  const auto& ranks = GameDataManager::Instance().rankContainer.getList();
  // The tier is an index from 0, checked against the rank list before use; the text shows it from
  // 1, so tier 0 reads "1".
  if (uis.duanweiLoader && tier >= 0 && tier < static_cast<int>(ranks.size())) {
    const std::string item = "ranking_icon" + std::to_string(ranks[static_cast<size_t>(tier)].bigRank());
    const std::string url = UIManager::Singleton().GetItemUrl("Main", item);
    if (url.empty()) {
      engine::Log::Errorf("EndWindow: no rank icon {}", item);
    } else {
      uis.duanweiLoader->SetUrl(url);
    }
  }
  if (uis.duanweiLevelTxt) uis.duanweiLevelTxt->SetText(std::to_string(tier + 1));

  Support::LogAdButtonShow(diamond ? AdSceneId::BonusSuccess : AdSceneId::NormalSuccess);

  if (uis.endBtn) {
    // The first end screen needs no video, so its button carries no ad icon.
    if (engine::ui::UIObject* icon = uis.endBtn->GetChild("adLoader")) icon->SetVisible(!isFirst);
  }
}

void EndWindow::StartMultUpdates() {
  // Showing the window again replaces the running updates instead of adding a second set.
  multUpdates_.Kill();
  engine::ui::UIComponent* pane = contentPane();
  if (!pane) return;
  auto me = self();
  multUpdates_ = engine::Tweens::RepeatWhile(
      pane->tweenOwner(), kMultUpdateInterval,
      [me] {
        // A window that is gone yields false, which ends the repetition.
        EndWindow* w = me.Get();
        return w && w->UpdateMultValue();
      },
      /*callNow=*/true);
}

bool EndWindow::UpdateMultValue() {
  const engine::ui::UIComponent* bar = uis.multBar.root;
  const engine::ui::UIImage* flag = uis.multBar.barImage;
  if (bar && flag && bar->width() > 0) {
    // The flag's centre marks its place, whatever its width.
    const float centre = flag->x() + flag->width() * 0.5f;
    // The distance from the middle as a share of the bar, 0 to 0.5 while the centre is on it. On a
    // bar 400 wide, centres at 300 and at 100 both give 0.25 and so the same multiplier. With no
    // bar or a zero width the last value stays.
    const float d = std::fabs(centre / bar->width() - 0.5f);
    curMultValue = Support::PickMultiplier(d, mults_);
  }
  // Kept in step on every update, so a video that ends after the window has gone pays the last
  // multiplier shown.
  reward_->mult = curMultValue;

  engine::ui::UIObject* multTxt = uis.endBtn ? uis.endBtn->GetChild("multTxt") : nullptr;
  if (!multTxt) multTxt = uis.multTxt;
  if (multTxt) multTxt->SetText(Support::MultText(curMultValue));
  // The button shows what will be paid: the product rounded up.
  if (uis.endBtn) uis.endBtn->SetTitle(std::to_string(MultipliedTotal()));
  // The updates are ended by killing multUpdates_, not from in here.
  return true;
}

void EndWindow::ad() {
  if (reward_->taken || closing_) return;
  // The free first reward takes the same paying path as a finished video.
  if (isFirst) {
    PauseFlag(uis);
    UpdateMultValue();
    onAdEnd();
    return;
  }
  AdSdkBase& ads = AdSdkManager::Instance();
  // With no video ready the flag keeps moving, as the press may lead to nothing.
  if (ads.IsRewardedVideoAvailable(ads.placementIdRewardvideo())) {
    // The band under the flag now is the one the video pays.
    PauseFlag(uis);
    UpdateMultValue();
  }
  // A press while a video is pending asks again: a video closed without a word from the network
  // must not lock the button.
  auto me = self();
  std::shared_ptr<RewardState> reward = reward_;
  RewardedVideo::Show(
      IsDiamondLevel() ? AdSceneId::BonusSuccess : AdSceneId::NormalSuccess,
      [me, reward] {
        // Several presses can leave several callbacks pending; the first to pay sets the mark and
        // the others stop here, as they do after the plain reward was taken.
        if (reward->taken) return;
        EndWindow* w = me.Get();
        // A hidden or closing window can't run the fly-in, so it is treated like one that has
        // gone.
        if (w && w->IsShow() && !w->closing_) {
          w->onAdEnd();
          return;
        }
        // The window went away while the video played; the reward is still the player's.
        reward->taken = true;
        const int total = Support::MultipliedReward(reward->mult, reward->base);
        const int item = reward->diamond ? RewardItem::kDiamondItemId : RewardItem::kCoinItemId;
        {
          Archive::Group grant;
          Archive::AddItemCount(item, total);
        }
        Support::LogGetCoins(item, total, reward->diamond ? "bonus_result_ad" : "normal_result_ad");
      },
      [me] {
        EndWindow* w = me.Get();
        // Lets the player try for another band, unless the reward was paid in the meantime.
        if (w && !w->reward_->taken) ResumeFlag(w->uis);
      });
}

void EndWindow::onAdEnd() {
  if (reward_->taken || closing_) return;
  // Marked before anything is paid, so a second callback or a press on the close button can't pay
  // again.
  reward_->taken = true;
  // A video that succeeded without being ready at the press pays the band under the flag now.
  PauseFlag(uis);
  UpdateMultValue();
  // Stopped after the last update, so the button keeps showing the sum that is paid.
  multUpdates_.Kill();

  engine::ui::UIComponent* pane = contentPane();
  auto me = self();
  if (pane) {
    // Blocks further presses during the fly-in; the delayed close then takes the window away.
    pane->SetTouchable(false);
    engine::Tweens::DelayedCall(pane->tweenOwner(), kCloseDelay, [me] {
      if (EndWindow* w = me.Get()) w->close();
    });
  }

  const bool diamond = IsDiamondLevel();
  const int total = MultipliedTotal();
  FlyIcons(total);
  ResHelper::PlaySound(diamond ? kDiamondSound : kCoinSound);
  // The icons carry equal whole shares and the remainder is paid here. If kFlyCount were 10, a
  // total of 47 would give ten shares of 4 and 7 at once.
  AddReward(total % kFlyCount);
  Support::LogGetCoins(diamond ? RewardItem::kDiamondItemId : RewardItem::kCoinItemId, total,
                       diamond ? "bonus_result_ad" : "normal_result_ad");
  // Without a pane there was nothing to own the delayed close, so the window closes now that all
  // is paid.
  if (!pane) close();
}

void EndWindow::FlyIcons(int total) {
  flyShare_ = total / kFlyCount;
  flyPartsLeft_ = kFlyCount;
  flyItems_.clear();
  engine::ui::UIComponent* pane = contentPane();
  engine::ui::UIObject* from = uis.endBtn;
  engine::ui::UIObject* to = IsDiamondLevel() ? static_cast<engine::ui::UIObject*>(uis.diamondBtn)
                                              : static_cast<engine::ui::UIObject*>(uis.coinBtn);
  // With no start or end point for the icons, all their shares are paid immediately.
  if (!pane || !from || !to) {
    PayPendingFlyParts();
    return;
  }
  const engine::Vector2 start = CentreIn(from, pane);
  // Icons vanish into the middle of the balance chip they add to.
  const engine::Vector2 target = CentreIn(to, pane);
  auto me = self();
  for (int i = 0; i < kFlyCount; ++i) {
    std::shared_ptr<engine::ui::UIObject> created =
        UIManager::Singleton().CreateObject("Main", "FlyComponent");
    auto* item = dynamic_cast<engine::ui::UIComponent*>(created.get());
    if (!item) {
      engine::Log::Error("EndWindow: no FlyComponent, paying the fly-in at once");
      // Pays every share still owed, those of icons already launched included, and stops their
      // tweens so that they can't pay again.
      PayPendingFlyParts();
      return;
    }
    if (engine::ui::UIController* icon = item->GetController("icon")) {
      icon->SetSelectedPage(IsDiamondLevel() ? "diamond" : "coin", false);
    }
    item->SetTouchable(false);
    pane->AddChild(created);
    const engine::Vector2 half{item->width() * 0.5f, item->height() * 0.5f};
    item->SetXY(start.x - half.x, start.y - half.y);
    const engine::Vector3 a{start.x - half.x, start.y - half.y, 0};
    // Each icon first bursts to a random spot, up to about 300 units sideways and 100 up or down,
    // then flies to the balance. The legs take 0.1 to 0.3 and 1.0 to 1.7 seconds, so icons land
    // one after another, 1.1 to 2 seconds after the press.
    const engine::Vector3 b{a.x + static_cast<float>(engine::Random::Range(-300, 300)),
                            a.y + static_cast<float>(engine::Random::Range(-100, 100)), 0};
    const engine::Vector3 c{target.x - half.x, target.y - half.y, 0};
    const float burst = engine::Random::Range(0.1f, 0.3f);
    const float travel = engine::Random::Range(1.0f, 1.7f);
    engine::ui::UIRef<engine::ui::UIObject> ref(item);
    flyItems_.push_back(ref);
    auto move = [ref](const engine::Vector3& p) {
      if (engine::ui::UIObject* o = ref.Get()) o->SetXY(p.x, p.y);
    };
    engine::Tweens::Value(item->tweenOwner(), a, b, burst, move)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([ref, b, c, travel, move, me] {
          engine::ui::UIObject* o = ref.Get();
          if (!o) return;
          engine::Tweens::Value(o->tweenOwner(), b, c, travel, move)
              .SetEase(engine::Ease::InQuad)
              .OnComplete([ref, me] {
                if (engine::ui::UIObject* landed = ref.Get()) landed->Dispose();
                EndWindow* w = me.Get();
                // The count is zero once PayPendingFlyParts has settled the rest; an icon landing
                // later then adds nothing.
                if (w && w->flyPartsLeft_ > 0) {
                  --w->flyPartsLeft_;
                  w->AddReward(w->flyShare_);
                }
              });
        });
  }
}

void EndWindow::PayPendingFlyParts() {
  if (flyPartsLeft_ <= 0) return;
  // With 3 icons still flying and a share of 4, this pays 12. The count is cleared before paying,
  // so a further call finds nothing owed.
  const int rest = flyPartsLeft_ * flyShare_;
  flyPartsLeft_ = 0;
  AddReward(rest);
  for (const auto& ref : flyItems_) {
    if (engine::ui::UIObject* o = ref.Get()) engine::Tweens::Kill(o->tweenOwner());
  }
}

void EndWindow::AddReward(int n) {
  // A zero sum leaves the archive alone, but the balances are still redrawn.
  if (n != 0) {
    if (IsDiamondLevel()) {
      Archive::AddDiamond(n);
    } else {
      Archive::AddCoin(n);
    }
  }
  RefreshBalances();
}

void EndWindow::RefreshBalances() {
  if (uis.coinBtn) uis.coinBtn->SetTitle(std::to_string(Archive::GetCoin()));
  if (uis.diamondBtn) uis.diamondBtn->SetTitle(std::to_string(Archive::GetDiamond()));
}

void EndWindow::TakePlainReward() {
  if (closing_) return;
  // Already paid (the multiplied reward): the button only hurries the way out.
  if (reward_->taken) return close();
  // Also turns away a video that succeeds later.
  reward_->taken = true;
  // close reports curMultValue, so the plain reward has to go out with a multiplier of 1.
  curMultValue = 1;
  reward_->mult = 1;
  AddReward(totalBaseReward);
  const bool diamond = IsDiamondLevel();
  Support::LogGetCoins(diamond ? RewardItem::kDiamondItemId : RewardItem::kCoinItemId, totalBaseReward,
                       diamond ? "bonus_result" : "normal_result");
  close();
}

void EndWindow::close() {
  if (closing_) return;
  // Set first, because the delayed close and a press on the button can both arrive, and closing
  // the window below may lead back here.
  closing_ = true;
  // Closing disposes this window; keep it alive until the level is loaded.
  std::shared_ptr<engine::ui::UIObject> keep = shared_from_this();
  // Must come before the safe point, so that shares of icons still in the air belong to the paid
  // reward.
  PayPendingFlyParts();
  Archive::SafePoint();  // the reward is paid

  const bool diamond = IsDiamondLevel();
  // The report carries the product before rounding, under gems or coins by the level's kind, with
  // the other left at 0.
  const float product = static_cast<float>(Support::DecimalOf(curMultValue) * totalBaseReward);
  Support::EndPlay e;
  e.mapLevel = Archive::TotalPassLevelCount() + 1;
  e.diamondLevel = diamond;
  e.result = "success";
  e.percentage = 1;
  e.adMultiple = curMultValue;
  e.levelGem = diamond ? product : 0.0f;
  e.levelCoin = diamond ? 0.0f : product;
  Support::LogEndPlay(e);

  UIManager& ui = UIManager::Singleton();
  ui.CloseWindow("BattleWindow");
  ui.CloseWindow("EndWindow");
  // Comes last, once the HUD and this window are closed and the result is reported.
  Support::LoadLevel();
}

void EndWindow::OnHide() {
  multUpdates_.Kill();
  // This also drops a delayed close still waiting, since it belongs to the pane.
  if (engine::ui::UIComponent* pane = contentPane()) engine::Tweens::Kill(pane->tweenOwner());
  // Icons still in the air when the window goes are paid at once.
  PayPendingFlyParts();
}

// Uses the level row copied in OnShown, not whatever level is current by the time the window
// closes.
void EndWindow::OnClose() { Support::CheckInterstitial(levelcfg.type()); }

}  // namespace game
