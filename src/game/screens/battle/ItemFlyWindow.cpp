/*
 * Shows rewards as icons that burst out from a start point and then fly to the matching balance
 * button. HandleMessage unpacks the request and passes it to Fly, which creates the icons and
 * gives each a chain of two tweens, the second ending in its disposal. Coins head for the coin
 * button and every other item for the diamond button. This is display only: no balance is changed
 * here.
 */
#include "game/screens/battle/ItemFlyWindow.h"

#include <algorithm>
#include <memory>

#include "game/data/RewardItem.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIController.h"

namespace game {
namespace {

engine::Vector2 CentreIn(const engine::ui::UIObject& object, const engine::ui::UIObject& space) {
  return object.TransformPoint({object.width() * 0.5f, object.height() * 0.5f}, &space);
}

// SetXY takes the top left corner: centring a 40 x 40 icon on (100, 50) puts it at (80, 30).
void PlaceCentre(engine::ui::UIObject& object, engine::Vector2 centre) {
  object.SetXY(centre.x - object.width() * 0.5f, centre.y - object.height() * 0.5f);
}

}  // namespace

// The lower limit is applied last, so even a count of 0 shows kMinIcons icons.
int ItemFlyWindow::IconCount(int count) {
  return std::max(std::min(count / kCountPerIcon, kMaxIcons), kMinIcons);
}

void ItemFlyWindow::HandleMessage(int msgId, const std::any& para) {
  if (msgId != kMsgFly) return;
  // The pointer form of any_cast gives null for a payload of another type instead of throwing.
  const auto* payload = std::any_cast<UIManagerExtension::ItemFlyPayload>(&para);
  if (!payload) return;
  Fly(payload->first.Get(), payload->second);
}

void ItemFlyWindow::Fly(engine::ui::UIObject* start, const std::vector<RewardItem>& rewards) {
  engine::ui::UIComponent* pane = contentPane();
  if (!pane) return;
  engine::Vector2 from = kDefaultStart;
  engine::Vector2 scatter{kDefaultScatter, kDefaultScatter};
  if (start) {
    from = CentreIn(*start, *pane);
    // Only a button spreads the burst by its own size; another start object keeps the default
    // scatter.
    if (dynamic_cast<engine::ui::UIButton*>(start))
      scatter = {start->width() * kScatterScale, start->height() * kScatterScale};
  }
  UIManager& ui = UIManager::Singleton();
  for (const RewardItem& reward : rewards) {
    const bool coin = reward.itemId == RewardItem::kCoinItemId;
    engine::ui::UIObject* balance = coin ? static_cast<engine::ui::UIObject*>(uis.coinBtn) : uis.diamondBtn;
    if (!balance) {
      engine::Log::Errorf("ItemFlyWindow: no {} target in the package item", coin ? "coinBtn" : "diamondBtn");
      continue;
    }
    const engine::Vector2 target = CentreIn(*balance, *pane);
    const int icons = IconCount(reward.count);
    for (int i = 0; i < icons; ++i) {
      auto icon = std::dynamic_pointer_cast<engine::ui::UIComponent>(ui.CreateObject("Main", kIconItem));
      if (!icon) {
        engine::Log::Errorf("ItemFlyWindow: package item Main/{} is missing", kIconItem);
        // Every reward uses this same package item, so the remaining ones are given up too.
        return;
      }
      icon->SetTouchable(false);
      pane->AddChild(icon);
      if (engine::ui::UIController* page = icon->GetController("icon"))
        page->SetSelectedPage(coin ? "coin" : "diamond");
      PlaceCentre(*icon, from);
      const engine::Vector2 burst{from.x + engine::Random::Range(-scatter.x, scatter.x),
                                  from.y + engine::Random::Range(-scatter.y, scatter.y)};
      // Times are drawn per icon, so arrivals are spread between 0.6 and 1.4 seconds after the
      // start.
      const float burstTime = engine::Random::Range(0.1f, 0.3f);
      const float flyTime = engine::Random::Range(0.5f, 1.1f);
      // The tweens use this raw pointer after the local shared pointer has gone, so the icon must
      // stay a child of the pane until the last tween disposes of it.
      engine::ui::UIComponent* raw = icon.get();
      auto place = [raw](const engine::Vector3& p) { PlaceCentre(*raw, {p.x, p.y}); };
      // Both legs run on unscaled time: the balance should fill while the game is slowed or paused.
      engine::Tweens::Value(raw->tweenOwner(), {from.x, from.y, 0}, {burst.x, burst.y, 0}, burstTime, place)
          .SetUnscaled()
          .OnComplete([raw, burst, target, flyTime, place] {
            engine::Tweens::Value(raw->tweenOwner(), {burst.x, burst.y, 0}, {target.x, target.y, 0}, flyTime,
                                  place)
                .SetUnscaled()
                .OnComplete([raw] { raw->Dispose(); });
          });
    }
  }
}

}  // namespace game
