#pragma once
// Shown when the player's car is wrecked. Three ways on, exactly one of which is taken: `adBtn`
// revives the car where it died after a rewarded video, `bianqiangBtn` restarts the level and opens
// the garage, and when the ten-second countdown runs out the level starts again. On a normal level
// the coins earned for destroyed cars are paid whichever way the player goes.
#include <any>
#include <string>

#include "game/data/LevelTables.h"
#include "game/ui/BaseWindow.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIRef.h"
#include "ui/Main_FailWindowUis.h"

namespace game {

class FailWindow : public BaseWindow {
 public:
  static constexpr float kCountdownSeconds = 10.0f;  // game time
  static constexpr int kMsgGaragePage = 2;           // to "MainWindow"

  FailWindow();

  Main_FailWindowUis uis;
  int totalBaseReward = 0;
  LevelBean levelcfg;

  void OnInit() override;
  void SetLanguage(const std::string& lang) override;
  void OnShown() override;
  void HandleMessage(int msgId, const std::any& para) override {}

  void OnAd();
  void OnBeStronger();
  void BackToLevelStart();
  // Pays the kill coins (normal levels) and closes the window.
  void Back();
  void AnalyticsEvent(const std::string& continueReason);

  bool IsDiamondLevel() const;
  // 1 at the start, 0 when the countdown has run out.
  float countdownValue() const { return countdownValue_; }
  bool countdownRunning() const { return countdown_.IsPlaying(); }

 private:
  void ShowCountdown(float value);
  engine::ui::UIRef<FailWindow> self() { return engine::ui::UIRef<FailWindow>(this); }

  bool left_ = false;  // a way out was taken
  float countdownValue_ = 1.0f;
  engine::Tween countdown_;
};

}  // namespace game
