/*
 * Computes the reward when the message arrives, shows both amounts and pays one of them. Both
 * buttons end in Pay, whose shared flag lets only the first payment through. The message has to
 * come first: until then the amounts are zero, and Pay refuses them.
 */
#include "game/screens/meta/OfflineRewardWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/archive/Archive.h"
#include "game/data/GameDataManager.h"
#include "game/data/RewardItem.h"
#include "game/screens/meta/MetaUi.h"
#include "game/services/AdSceneId.h"
#include "game/services/RewardedVideo.h"
#include "game/services/ScreenEvents.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/core/Log.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIRef.h"

namespace game {

OfflineRewardWindow::Rates OfflineRewardWindow::CurrentRates() {
  Rates rates;
  const AnythingBean* row = GameDataManager::Instance().AnythingContainer.GetBean(kRatesRow);
  if (!row) return rates;
  const std::vector<int>& v = row->intArray();
  // The four entries are taken by position, and extra ones are ignored. A negative minute limit
  // would also break the clamp in BaseReward, whose upper bound must not lie below zero.
  if (v.size() < 4 || v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 1) {
    engine::Log::Error(
        "tuning row 25 is not [coins an hour, base coins, most minutes, video multiplier]; "
        "the offline reward uses its defaults");
    return rates;
  }
  return Rates{v[0], v[1], v[2], v[3]};
}

// With the defaults, 90 minutes pay 90 * 120 / 60 + 500 = 680, and 2000 minutes are cut to 1440
// and pay 3380. The product is formed in long long before the division, which drops fractions of a
// coin.
int OfflineRewardWindow::BaseReward(int minutes) {
  const Rates rates = CurrentRates();
  const long long paid = std::clamp(minutes, 0, rates.maxMinutes);
  return static_cast<int>(paid * rates.coinsPerHour / 60 + rates.baseCoins);
}

void OfflineRewardWindow::OnBound() {
  closeOnBackKey = true;
  metaui::SetClick(uis.getBtn, [this] { TakeBase(); });
  metaui::SetClick(uis.doubleBtn, [this] { TakeMultiplied(); });
}

void OfflineRewardWindow::HandleMessage(int msgId, const std::any& para) {
  if (msgId != kMsgShow) return;
  const int* minutes = std::any_cast<int>(&para);
  if (!minutes) return;
  offlineTime = *minutes;
  const int multiplier = CurrentRates().videoMultiplier;
  baseRewad = BaseReward(offlineTime);
  multRewad = multiplier * baseRewad;
  metaui::SetText(uis.coinCountTxt, std::to_string(baseRewad));
  // The text names the full time away, even where the payment is capped.
  metaui::SetText(uis.descTxt, metaui::Format(1702, offlineTime));
  metaui::SetChildText(uis.doubleBtn, "multTxt", "x" + std::to_string(multiplier));
  if (uis.doubleBtn) uis.doubleBtn->SetTitle(std::to_string(multRewad));
}

void OfflineRewardWindow::OnShown() { ScreenEvents::AdButtonShow(AdSceneId::OfflineReward); }

bool OfflineRewardWindow::Pay(int coins, const char* method) {
  if (*paid_ || coins <= 0) return false;
  *paid_ = true;
  // Lives to the end of the function, so the new leave time and the coins belong to one save.
  Archive::Group grant;
  Archive::SetOfflineTime();
  UIManagerExtension::ShowRewards(
      UIManager::Singleton(), std::vector<RewardItem>{{RewardItem::kCoinItemId, coins}}, uis.getBtn, method);
  return true;
}

void OfflineRewardWindow::TakeBase() {
  if (Pay(baseRewad, "offline")) CloseSelf();
}

// Checked before the video, so none starts for an absence already paid; Pay checks again
// afterwards because TakeBase may run meanwhile. The callback holds a UIRef since the window can
// close before the video ends.
void OfflineRewardWindow::TakeMultiplied() {
  if (*paid_) return;
  engine::ui::UIRef<OfflineRewardWindow> self(this);
  RewardedVideo::Show(
      AdSceneId::OfflineReward,
      [self] {
        // The plain reward taken meanwhile, or the window gone: nothing more.
        OfflineRewardWindow* w = self.Get();
        if (w && w->Pay(w->multRewad, "offline_ad")) w->CloseSelf();
      },
      nullptr);
}

}  // namespace game
