/*
 * Plays the chest show as a chain of delayed calls on the content pane. HandleMessage sets up the
 * buttons and calls Present, which starts the chest animation, later fills the list with empty
 * slots and schedules one FlyReward per reward. FlyReward places a loose icon on the pane and
 * moves it over its slot. Because the waiting steps belong to the pane, Finish can cancel them
 * together.
 */
#include "game/screens/meta/OpenBaoXiangWindow.h"

#include <memory>
#include <string>

#include "game/data/GameDataManager.h"
#include "game/screens/meta/MetaUi.h"
#include "game/services/AdSdkManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIRef.h"

namespace game {

void OpenBaoXiangWindow::OnBound() {
  metaui::SetClick(uis.okBtn, [this] { Finish(); });
  metaui::SetClick(uis.closeBtn, [this] { Finish(); });
}

void OpenBaoXiangWindow::Finish() {
  // Stops the steps not yet started, so no reward is launched while the window closes. Flights
  // under way run on their icons' own tween owners.
  if (engine::ui::UIComponent* pane = contentPane()) engine::Tweens::Kill(pane->tweenOwner());
  CloseSelf();
}

void OpenBaoXiangWindow::HandleMessage(int msgId, const std::any& para) {
  if (msgId != kMsgShow) return;
  const auto* payload = std::any_cast<UIManagerExtension::BaoXiangPayload>(&para);
  if (!payload) return;
  // An empty action selects the "continue" state; a set one selects "again" and gives that button
  // its handler.
  again_ = payload->second;
  if (again_) {
    if (uis.stateCtr) uis.stateCtr->SetSelectedPage("again", false);
    metaui::SetClick(uis.againBtn, [this] {
      // The action outlives this window: it asks for the next video and opens a new show.
      std::function<void()> again = again_;
      AdSdkBase& ads = AdSdkManager::Instance();
      // Finish can end this window and its again_ member, so only the local copy is used from here
      // on. With no video ready the show stays open and the action still runs.
      if (ads.IsRewardedVideoAvailable(ads.placementIdRewardvideo())) Finish();
      if (again) again();
    });
  } else if (uis.stateCtr) {
    uis.stateCtr->SetSelectedPage("continue", false);
  }
  Present(payload->first);
}

void OpenBaoXiangWindow::Present(const std::vector<RewardItem>& rewards) {
  engine::ui::UIComponent* pane = contentPane();
  if (!pane) return;
  if (engine::ui::UIComponent* chest = uis.baoxiang.root) {
    chest->SetSortingOrder(10);
    if (uis.baoxiang.open) uis.baoxiang.open->Play();
  }
  engine::ui::UIRef<OpenBaoXiangWindow> self(this);
  engine::Tweens::DelayedCall(pane->tweenOwner(), kOpenDelay, [self, rewards] {
    OpenBaoXiangWindow* w = self.Get();
    if (!w || !w->uis.itemList) return;
    // All slots are added before the first flight, so each target exists and later additions do
    // not shift a slot that an icon is already flying to.
    for (size_t i = 0; i < rewards.size(); ++i) w->uis.itemList->AddItemFromPool();
    for (size_t i = 0; i < rewards.size(); ++i) {
      const RewardItem reward = rewards[i];
      const int slot = static_cast<int>(i);
      // Reward i starts 1.75 + 0.5 * i seconds after the chest: the third, i = 2, starts at 2.75 s
      // and lands at 3.75 s. The reward is captured by value because the outer callback is over by
      // then.
      engine::Tweens::DelayedCall(w->contentPane()->tweenOwner(), kRewardGap * static_cast<float>(i),
                                  [self, reward, slot] {
                                    if (OpenBaoXiangWindow* win = self.Get()) win->FlyReward(reward, slot);
                                  })
          .SetUnscaled();
    }
  }).SetUnscaled();
}

void OpenBaoXiangWindow::FlyReward(const RewardItem& reward, int slot) {
  engine::ui::UIComponent* pane = contentPane();
  engine::ui::UIList* list = uis.itemList;
  engine::ui::UIObject* chest = uis.baoxiang.root;
  // The slot is checked again because this runs after a delay, when the list may hold fewer
  // children.
  if (!pane || !list || !chest || slot >= list->numChildren()) return;
  auto icon = std::dynamic_pointer_cast<engine::ui::UIComponent>(
      UIManager::Singleton().CreateObject("Main", kRewardItem));
  if (!icon) return;
  if (const itemBean* item = GameDataManager::Instance().itemContainer.GetBean(reward.itemId)) {
    metaui::SetChildIcon(icon.get(), "iconLoader", item->icon());
    metaui::SetChildIcon(icon.get(), "bgLoader", item->bgIcon());
  }
  metaui::SetChildText(icon.get(), "title", std::to_string(reward.count));
  // Keeps a flying icon from catching taps meant for the buttons under it.
  icon->SetTouchable(false);
  pane->AddChild(icon);
  // Chest and slot have different parents, so both centres are converted to the pane's
  // coordinates, where the icon lives.
  const engine::Vector2 chestCentre =
      chest->TransformPoint({chest->width() * 0.5f, chest->height() * 0.5f + kStartBelowChest}, pane);
  engine::ui::UIObject* target = list->GetChildAt(slot);
  const engine::Vector2 slotCentre =
      target->TransformPoint({target->width() * 0.5f, target->height() * 0.5f}, pane);
  // Positions are the icon's corner, so half its size is taken off to centre it: an icon 100 wide
  // bound for a centre at x = 300 goes to x = 250.
  const engine::Vector2 half{icon->width() * 0.5f, icon->height() * 0.5f};
  icon->SetPosition(chestCentre - half);
  // Hidden at zero scale until the first tween step, so it does not flash at full size over the
  // chest.
  icon->SetScale(0, 0);
  engine::ui::UIComponent* raw = icon.get();
  const engine::Vector3 from{chestCentre.x - half.x, chestCentre.y - half.y, 0};
  const engine::Vector3 to{slotCentre.x - half.x, slotCentre.y - half.y, 0};
  // The callbacks hold a plain pointer and so do not keep the icon alive; running on its own tween
  // owner ties them to it.
  engine::Tweens::Value(raw->tweenOwner(), from, to, kFlySeconds, [raw](const engine::Vector3& p) {
    raw->SetXY(p.x, p.y);
  }).SetUnscaled();
  // OutBack goes slightly past full size before settling at 1, which gives the landing a small
  // bounce.
  engine::Tweens::Value(raw->tweenOwner(), 0.0f, 1.0f, kFlySeconds, [raw](float s) { raw->SetScale(s, s); })
      .SetEase(engine::Ease::OutBack)
      .SetUnscaled();
  // 720 degrees are two full turns, so the icon ends facing the way it started.
  engine::Tweens::Value(raw->tweenOwner(), 0.0f, 720.0f, kFlySeconds, [raw](float a) {
    raw->SetRotationX(a);
    raw->SetRotationY(a);
  }).SetUnscaled();
}

}  // namespace game
