#pragma once
// The player's car.
#include "game/vehicles/Car.h"

namespace game {

class CarHost : public Car {
 public:
  CarHost() { isHost = true; }
};

}  // namespace game
