#pragma once
// The battle page of the home screen: the progress through the current theme, the rank button with
// the next tier's reward, the sign-in, video-reward and home-chest buttons, and the developer's level
// jump (shown only on the "debug" page). The road behind it takes the touch that starts the race.
#include <memory>

#include "ui/Main_MainBattlePageUis.h"

namespace engine::ui {
class UIComboBox;
}

namespace game {

class MainBattlePage {
 public:
  // Tuning rows.
  static constexpr int kBigRankNamesRow = 10;
  static constexpr int kSignButtonRow = 17;
  static constexpr int kRankButtonRow = 18;
  static constexpr int kWatchAdButtonRow = 19;
  static constexpr int kChestButtonRow = 20;
  static constexpr int kChestVideoHoursRow = 22;
  static constexpr int kChestRewardsRow = 23;
  static constexpr float kChestTimerInterval = 1.0f;

  explicit MainBattlePage(const Main_MainBattlePageUis& uis);
  ~MainBattlePage();

  Main_MainBattlePageUis uis;
  engine::ui::UIComboBox* themeComboBox = nullptr;
  engine::ui::UIComboBox* levelComboBox = nullptr;

  void OnInit();
  void OnShow();
  void OnHide();
  void OnDestroy();

  void Refresh();
  void updateStar();
  // One tick of the chest timer; true keeps it running.
  bool updateBaoXiangState();
  void onBaoXiang();
  void ToLevel();

 private:
  void FillLevels();
  bool subscribed_ = false;
  // Expires with the page: late video callbacks test it before they touch the page.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace game
