#pragma once
// The result screen of a won race. It shows the run's reward (coins, or diamonds on a diamond level),
// the rank tier after this win's three stars, and a multiplier bar whose flag swings between bands.
// `closeBtn` takes the plain reward; `endBtn` watches a video (none on the installation's very first
// end window) and pays the reward times the band under the flag, flying the icons into the balance.
// Either way the level result is logged and the next level is loaded.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "game/data/LevelTables.h"
#include "game/ui/BaseWindow.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIRef.h"
#include "ui/Main_EndWindowUis.h"

namespace game {

class EndWindow : public BaseWindow {
 public:
  static constexpr float kMultUpdateInterval = 0.04f;  // seconds between flag readings
  static constexpr float kCloseDelay = 2.0f;           // game seconds from the multiplied reward to closing
  static constexpr int kFlyCount = 20;
  static constexpr int kCoinSound = 1006;
  static constexpr int kDiamondSound = 1007;
  static constexpr int kStarsPerWin = 3;
  static constexpr const char* kFirstEndKey = "FirstEnd";

  EndWindow();

  Main_EndWindowUis uis;
  float curMultValue = 1;
  int totalBaseReward = 1;
  LevelBean levelcfg;
  bool isFirst = true;

  void OnInit() override;
  void SetLanguage(const std::string& lang) override;
  void OnShown() override;
  void OnHide() override;
  void OnClose() override;
  void HandleMessage(int msgId, const std::any& para) override {}

  // Reads the band under the flag; always asks to be called again.
  bool UpdateMultValue();
  // The multiplier button and the plain reward button.
  void ad();
  void TakePlainReward();
  // Pays the multiplied reward with the fly-in, then closes after kCloseDelay.
  void onAdEnd();
  void AddReward(int n);
  // Logs the result, closes the HUD and this window, loads the next level.
  void close();

  bool IsDiamondLevel() const;
  // The multiplied reward as it is paid.
  int MultipliedTotal() const;
  // Fly-in parts that have not landed yet.
  int pendingFlyParts() const { return flyPartsLeft_; }

 private:
  // Shared with the video callbacks, which may outlive the window.
  struct RewardState {
    bool taken = false;
    bool diamond = false;
    int base = 0;
    float mult = 1;
  };

  void RefreshBalances();
  void StartMultUpdates();
  void FlyIcons(int total);
  void PayPendingFlyParts();
  engine::ui::UIRef<EndWindow> self() { return engine::ui::UIRef<EndWindow>(this); }

  std::vector<float> mults_{1, 1, 1};
  std::shared_ptr<RewardState> reward_ = std::make_shared<RewardState>();
  bool closing_ = false;
  int flyPartsLeft_ = 0;
  int flyShare_ = 0;
  engine::Tween multUpdates_;
  std::vector<engine::ui::UIRef<engine::ui::UIObject>> flyItems_;
};

}  // namespace game
