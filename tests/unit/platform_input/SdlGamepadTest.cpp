// Game controllers on SDL's own event path: a virtual pad is plugged in, pressed, pushed and pulled
// out, and SDL reports all of it as it would a real one; rumble reaches the pad's motors.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/audio/Haptics.h"
#include "platform/input/InputState.h"
#include "platform/input/SdlGamepads.h"
#include "platform/input/SdlInput.h"

namespace engine {
namespace {

class SdlGamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SdlGamepads::Start());
    Pump();
  }
  void TearDown() override {
    Unplug();
    SdlGamepads::Stop();
  }

  void Plug() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      static_cast<SdlGamepadTest*>(self)->rumbles.push_back({low, high});
      return 0;
    };
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index_);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
  }
  void Unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
  }
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down); }
  void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }
  // What SDL reports goes through the window driver's path into the state; one frame.
  void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) SdlInput::Handle(e, state, 540, 960);
    state.BeginFrame();
  }

  InputState state;
  std::vector<std::pair<Uint16, Uint16>> rumbles;

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(SdlGamepadTest, APadPluggedInPressedPushedAndPulledOut) {
  Plug();
  Pump();
  ASSERT_EQ(state.padCount(), 1);
  EXPECT_EQ(SdlGamepads::openCount(), 1);

  Button(SDL_CONTROLLER_BUTTON_A, true);
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Pump();
  EXPECT_TRUE(state.GetPadButtonDown(GamepadButton::A));
  EXPECT_TRUE(state.GetPadButton(GamepadButton::DpadLeft));
  Button(SDL_CONTROLLER_BUTTON_A, false);
  Pump();
  EXPECT_TRUE(state.GetPadButtonUp(GamepadButton::A));

  // SDL counts the sticks' y downwards; the state, like the screen, upwards.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Pump();
  EXPECT_FLOAT_EQ(state.GetPadAxis(GamepadAxis::LeftX), -1.0f);
  EXPECT_FLOAT_EQ(state.GetPadAxis(GamepadAxis::LeftY), -1.0f);
  EXPECT_TRUE(state.GetPadButtonDown(GamepadButton::LeftStickLeft));
  EXPECT_TRUE(state.GetPadButton(GamepadButton::LeftStickDown));
  EXPECT_FLOAT_EQ(state.GetPadButtonValue(GamepadButton::LeftStickLeft), 1.0f);
  EXPECT_FLOAT_EQ(state.GetPadButtonValue(GamepadButton::LeftStickRight), 0.0f);
  EXPECT_TRUE(state.GetPadButton(GamepadButton::RightTrigger));

  // Pulled out while held: everything comes up, and the pad is gone a frame later.
  Unplug();
  Pump();
  EXPECT_TRUE(state.GetPadButtonUp(GamepadButton::DpadLeft));
  EXPECT_TRUE(state.GetPadButtonUp(GamepadButton::LeftStickLeft));
  EXPECT_FALSE(state.GetPadButton(GamepadButton::RightTrigger));
  EXPECT_EQ(state.GetPadAxis(GamepadAxis::LeftX), 0.0f);
  EXPECT_EQ(SdlGamepads::openCount(), 0);
  Pump();
  EXPECT_EQ(state.padCount(), 0);

  // And plugged in again.
  Plug();
  Pump();
  EXPECT_EQ(state.padCount(), 1);
}

TEST_F(SdlGamepadTest, ImpulsesRumbleThePadsMotors) {
  Plug();
  Pump();
  Haptics::Play(HapticImpulse::Heavy);
  Haptics::Play(HapticImpulse::Light);
  ASSERT_EQ(rumbles.size(), 2u);
  EXPECT_EQ(rumbles[0], std::make_pair(Uint16{0xFFFF}, Uint16{0xFFFF}));
  const auto light = static_cast<Uint16>(Haptics::Strength(HapticImpulse::Light) * 0xFFFF);
  EXPECT_EQ(rumbles[1], std::make_pair(light, light));
  Unplug();
  Pump();
  EXPECT_FALSE(SdlGamepads::Rumble(1.0f, 50));
}

}  // namespace
}  // namespace engine
