#pragma once
// The daily sign-in: the current week of the sign-in table (six days and the big seventh), today's
// slot claimable once a day, or twice over for a video. A week shows seven rows starting at the
// week's first signed day; from the last whole week of the table on, its last seven rows stay.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_SignWindowUis.h"

namespace game {

struct signinBean;

class SignWindow : public BoundWindow<Main_SignWindowUis> {
 public:
  static constexpr const char* kSlotItem = "ui://Main/SignItem";
  static constexpr const char* kBigSlotItem = "ui://Main/SignItemBig";

  SignWindow() : BoundWindow("SignWindow", WinResConfig::SignWindow) {}

  engine::ui::UIObject* curCanGetItem = nullptr;
  const signinBean* curCfg = nullptr;
  // The table row of the first slot, and today's slot (0..6).
  int firstRow = 0;
  int todaySlot = 0;

  void onGet();
  void onDouble();

 protected:
  void OnBound() override;

 private:
  // Pays today's rewards (each twice when doubled), marks today signed, closes.
  void Take(bool doubled);
};

}  // namespace game
