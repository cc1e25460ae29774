/*
 * Keeps the game object across scene loads, but only for the instance that holds the singleton.
 */
#include "game/screens/meta/IDFAHelper.h"

#include "platform/core/GameObject.h"

namespace game {

void IDFAHelper::Awake() {
  SingletonBehaviour<IDFAHelper>::Awake();
  if (!isSingletonInstance()) return;
  engine::DontDestroyOnLoad(gameObject());
}

}  // namespace game
