#include "game/battle/FollowCamera.h"

namespace game {

void FollowCamera::Shake() {}

void FollowCamera::ChangeToEndView(float) { isEnd = true; }

}  // namespace game
