/*
 * Forwards each finger call to the shared InputState under one constant touch id, so a press, its
 * moves and its release form one touch.
 */
#include "game/autoplay/InputStateFinger.h"

#include "platform/input/InputState.h"

namespace game {

void InputStateFinger::Press(engine::Vector2 screen) {
  engine::InputState::Instance().TouchBegin(kFingerId, screen);
}
void InputStateFinger::Move(engine::Vector2 screen) {
  engine::InputState::Instance().TouchMove(kFingerId, screen);
}
void InputStateFinger::Release(engine::Vector2 screen) {
  engine::InputState::Instance().TouchEnd(kFingerId, screen);
}

}  // namespace game
