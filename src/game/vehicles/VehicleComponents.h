#pragma once

namespace game {

// Registers the car components (Car, CarHost, CarAI, AnimatorIKHolder) and their content fields.
// Safe to call more than once.
void RegisterVehicleComponents();

}  // namespace game
