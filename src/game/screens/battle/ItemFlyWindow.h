#pragma once
// A see-through overlay in which coin and diamond icons burst out of where a reward was earned and
// fly to the balances of the home screen. Pure decoration: the rewards are granted before it opens.
#include <any>
#include <vector>

#include "game/data/RewardItem.h"
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "platform/core/Vector2.h"
#include "ui/Main_ItemFlyWindowUis.h"

namespace engine::ui {
class UIObject;
}

namespace game {

class ItemFlyWindow : public BoundWindow<Main_ItemFlyWindowUis> {
 public:
  static constexpr int kMsgFly = 1;  // UIManagerExtension::ItemFlyPayload
  static constexpr int kMinIcons = 5;
  static constexpr int kMaxIcons = 30;
  static constexpr int kCountPerIcon = 10;
  static constexpr float kScatterScale = 0.6f;
  static constexpr float kDefaultScatter = 100.0f;
  static constexpr engine::Vector2 kDefaultStart{384.0f, 831.5f};
  static constexpr const char* kIconItem = "FlyComponent";

  ItemFlyWindow() : BoundWindow("ItemFlyWindow", WinResConfig::ItemFlyWindow) {}

  void HandleMessage(int msgId, const std::any& para) override;

  // Icons shown for a reward of `count`.
  static int IconCount(int count);

 private:
  void Fly(engine::ui::UIObject* start, const std::vector<RewardItem>& rewards);
};

}  // namespace game
