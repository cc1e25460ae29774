#pragma once
// A one-line message that hides itself after one second of game time; a new message within that
// second replaces the text and starts the second again.
#include <any>

#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "platform/tween/Tween.h"
#include "ui/Main_TipsWindowUis.h"

namespace game {

class TipsWindow : public BoundWindow<Main_TipsWindowUis> {
 public:
  static constexpr int kMsgShow = 1;  // std::string
  static constexpr float kShowTime = 1.0f;

  TipsWindow() : BoundWindow("TipsWindow", WinResConfig::TipsWindow) {}

  void HandleMessage(int msgId, const std::any& para) override;

 private:
  engine::Tween hide_;
};

}  // namespace game
