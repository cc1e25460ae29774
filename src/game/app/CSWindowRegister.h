#pragma once
// Registers every window class with the window manager, in the order close-all visits them.
namespace game {

class CSWindowRegister {
 public:
  static void Register();
};

}  // namespace game
