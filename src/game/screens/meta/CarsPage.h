#pragma once
// The garage page of the home screen.
#include "ui/Main_CarsPageUis.h"

namespace game {

class CarsPage {
 public:
  explicit CarsPage(const Main_CarsPageUis& bindings) : uis(bindings) {}

  Main_CarsPageUis uis;

  void OnInit() {}
  void OnShow() {}
  void OnHide() {}
};

}  // namespace game
