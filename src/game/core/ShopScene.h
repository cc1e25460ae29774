#pragma once
// The shop: a page of the main window with no 3D stage of its own; it only has to survive its exits.
#include "game/core/LogicSceneBase.h"

namespace game {

class ShopScene : public LogicSceneBase {
 public:
  void Init() override { ExitDestory = false; }
};

}  // namespace game
