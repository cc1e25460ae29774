/*
 * Fills a popup with one list slot per granted reward. The rewards arrive through HandleMessage,
 * which unpacks them for Show; Show empties the list, sizes it and binds each slot to the item's
 * table row. The close button, both backgrounds and the back key end in Back.
 */
#include "game/screens/battle/RewardWindow.h"

#include <string>

#include "game/data/GameDataManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/core/Log.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UITextField.h"
#include "ui/Main_CommonRewardUis.h"

namespace game {
namespace {

// A null object is skipped, so a package item without that part still works. The handler keeps its
// own copy of the callable, because it runs after this call has returned.
template <class F>
void OnClick(engine::ui::UIObject* object, F&& f) {
  if (object) object->onClick().Add([f = std::forward<F>(f)](engine::ui::EventContext&) { f(); });
}

}  // namespace

void RewardWindow::OnInit() {
  BoundWindow::OnInit();
  OnClick(uis.closeBtn, [this] { Back(); });
}

void RewardWindow::OnOpenAnimationCmp() {
  // Handlers add up, so the flag keeps a second call from wiring the backgrounds twice.
  if (backgroundWired_) return;
  backgroundWired_ = true;
  OnClick(bgMask.Get(), [this] { Back(); });
  OnClick(uis.bg, [this] { Back(); });
}

void RewardWindow::Back() { UIManager::Singleton().CloseWindow("RewardWindow"); }

void RewardWindow::HandleMessage(int msgId, const std::any& para) {
  if (msgId != kMsgShow) return;
  // The pointer form of any_cast yields null for another payload type instead of throwing, so such
  // a message is ignored.
  if (const auto* rewards = std::any_cast<std::vector<RewardItem>>(&para)) Show(*rewards);
}

void RewardWindow::Show(const std::vector<RewardItem>& rewards) {
  engine::ui::UIList* list = uis.itemList;
  if (!list) {
    engine::Log::Error("RewardWindow: no reward list in the package item");
    return;
  }
  // Slots of an earlier show go back to the pool first; otherwise the new rewards would be
  // appended to them.
  list->RemoveChildrenToPool();
  // Rounds up to whole rows: 4 rewards give (4 + 2) / 3 = 2 rows, a height of 444; none gives 0.
  const int rows = (static_cast<int>(rewards.size()) + kItemsPerRow - 1) / kItemsPerRow;
  list->SetHeight(static_cast<float>(rows) * kRowHeight);
  UIManager& ui = UIManager::Singleton();
  for (const RewardItem& reward : rewards) {
    const itemBean* item = GameDataManager::Instance().itemContainer.GetBean(reward.itemId);
    // A reward whose id has no table row gets no slot.
    if (!item) continue;
    auto* slot = dynamic_cast<engine::ui::UIComponent*>(list->AddItemFromPool());
    if (!slot) {
      engine::Log::Error("RewardWindow: the reward list has no slot item");
      return;
    }
    Main_CommonRewardUis bound(slot);
    if (bound.iconLoader) bound.iconLoader->SetUrl(UIManagerExtension::GetItemUrl(ui, item->icon()));
    if (bound.bgLoader) bound.bgLoader->SetUrl(UIManagerExtension::GetItemUrl(ui, item->bgIcon()));
    if (bound.titleTxt) bound.titleTxt->SetText(std::to_string(reward.count));
  }
}

}  // namespace game
