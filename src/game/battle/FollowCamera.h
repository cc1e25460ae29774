#pragma once
// The camera rig of a level: a showcase view at the start, smooth following of the player's car
// during the race, a fixed end view at the finish, and a shake when the player's car dies.
#include "game/core/SingletonBehaviour.h"

namespace game {

class FollowCamera : public SingletonBehaviour<FollowCamera> {
 public:
  bool isEnd = false;  // end view reached; no more shakes

  // Plays the shake animation unless the end view is reached.
  void Shake();
  void ChangeToEndView(float endZ);
};

}  // namespace game
