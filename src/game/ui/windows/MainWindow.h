#pragma once
// The home screen. Until its screen logic exists it keeps the self-opening windows it is sent
// (message 3) in the window manager's popup queue, so none is lost.
#include <any>

#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_MainWindowUis.h"

namespace game {

class MainWindow : public BoundWindow<Main_MainWindowUis> {
 public:
  static constexpr int kMsgRegisterPopup = 3;

  MainWindow() : BoundWindow("MainWindow", WinResConfig::MainWindow) {}

  void HandleMessage(int msgId, const std::any& para) override;
};

}  // namespace game
