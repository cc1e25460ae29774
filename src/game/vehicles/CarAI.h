#pragma once
// A computer-driven car.
#include "game/vehicles/Car.h"

namespace game {

class CarAI : public Car {};

}  // namespace game
