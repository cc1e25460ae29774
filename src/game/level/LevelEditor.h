#pragma once
// Marks the object that layout authoring works on; no behaviour in the game.
#include "platform/core/Component.h"

namespace game {

class LevelEditor : public engine::Component {};

}  // namespace game
