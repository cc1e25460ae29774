#include "game/screens/meta/OfflineRewardWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/archive/Archive.h"
#include "game/data/RewardItem.h"
#include "game/screens/meta/MetaUi.h"
#include "game/services/AdSceneId.h"
#include "game/services/RewardedVideo.h"
#include "game/services/ScreenEvents.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIRef.h"

namespace game {

int OfflineRewardWindow::BaseReward(int minutes) { return 2 * std::clamp(minutes, 0, kMaxMinutes) + 500; }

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
  baseRewad = BaseReward(offlineTime);
  multRewad = kVideoMultiplier * baseRewad;
  metaui::SetText(uis.coinCountTxt, std::to_string(baseRewad));
  metaui::SetText(uis.descTxt, metaui::Format(1702, offlineTime));
  metaui::SetChildText(uis.doubleBtn, "multTxt", "x" + std::to_string(kVideoMultiplier));
  if (uis.doubleBtn) uis.doubleBtn->SetTitle(std::to_string(multRewad));
}

void OfflineRewardWindow::OnShown() { ScreenEvents::AdButtonShow(AdSceneId::OfflineReward); }

bool OfflineRewardWindow::Pay(int coins, const char* method) {
  if (*paid_ || coins <= 0) return false;
  *paid_ = true;
  Archive::Group grant;
  Archive::SetOfflineTime();
  UIManagerExtension::ShowRewards(
      UIManager::Singleton(), std::vector<RewardItem>{{RewardItem::kCoinItemId, coins}}, uis.getBtn, method);
  return true;
}

void OfflineRewardWindow::TakeBase() {
  if (Pay(baseRewad, "offline")) CloseSelf();
}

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
