#pragma once
// The selected car's five attributes (speed, acceleration, protection, melee and ranged damage), each
// as a text "car part + module part" and a bar of two parts against the car's full-upgrade figure.
// Filled once by message 1 (payload: const CarBean*); it does not follow later changes.
#include <any>

#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_CarAttributeWindowUis.h"

namespace engine::ui {
class UIProgressBar;
}

namespace game {

struct CarBean;

class CarAttributeWindow : public BoundWindow<Main_CarAttributeWindowUis> {
 public:
  static constexpr int kMsgShow = 1;

  CarAttributeWindow() : BoundWindow("CarAttributeWindow", WinResConfig::CarAttributeWindow) {}

  void HandleMessage(int msgId, const std::any& para) override;
  void Show(const CarBean& car);
  // Widths of "bar2Image" (the car's part) and "bar1Image" (the modules' part); a sum above `max`
  // scales both down so that together they fill the bar.
  static void UpdateBar(engine::ui::UIProgressBar* bar, float max, float levelValue, float weaponValue);

 protected:
  void OnBound() override;
};

}  // namespace game
