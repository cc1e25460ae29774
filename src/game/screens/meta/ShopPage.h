#pragma once
// The shop page of the home screen.
#include "ui/Main_ShopPageUis.h"

namespace game {

class ShopPage {
 public:
  explicit ShopPage(const Main_ShopPageUis& bindings) : uis(bindings) {}

  Main_ShopPageUis uis;

  void OnInit() {}
  void OnShow() {}
  void OnHide() {}
};

}  // namespace game
