#include "game/services/AdSdkBase.h"

#include "platform/core/Time.h"

namespace game {

void AdSdkBase::Update() { adTimeAccumulate += engine::Time::deltaTime(); }

}  // namespace game
