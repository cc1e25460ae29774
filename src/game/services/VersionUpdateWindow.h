#pragma once
// The invitation to update: the remote record's newer version has been announced. OK closes it and
// opens the record's store link in the system's browser; the close button only closes it.
#include <any>

#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_VersionUpdateWindowUis.h"

namespace game {

class VersionUpdateWindow : public BoundWindow<Main_VersionUpdateWindowUis> {
 public:
  VersionUpdateWindow() : BoundWindow("VersionUpdateWindow", WinResConfig::VersionUpdateWindow) {}

  void OnInit() override;
  void HandleMessage(int, const std::any&) override {}

  void Ok();
  void Close();
};

}  // namespace game
