// The keyboard and a gamepad playing the game, on the path SDL delivers them: synthetic SDL key
// events and a virtual SDL pad go through the window driver's input mapping into the frame, and the
// game answers as it does to a finger. Also the bindings kept in the save, the window's own controls
// and the application leaving the foreground.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "../../unit/battle_scene/BattleSession.h"
#include "game/archive/Archive.h"
#include "game/battle/ControlBindings.h"
#include "game/res/ResHelper.h"
#include "platform/app/Application.h"
#include "platform/app/WindowControls.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputState.h"
#include "platform/input/SdlGamepads.h"
#include "platform/input/SdlInput.h"

namespace battletest {
namespace {

class ControlsTest : public BattleSession {
 protected:
  void SetUp() override {
    BattleSession::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    ASSERT_TRUE(engine::SdlGamepads::Start());
    game::ControlBindings::Singleton().Reset();
  }
  void TearDown() override {
    Unplug();
    engine::SdlGamepads::Stop();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    engine::WindowControls::ReportFullscreen(false);
    engine::WindowControls::SetFrameOverlayVisible(false);
    BattleSession::TearDown();
  }

  // Waits at the start line with the home screen up.
  void StartAtTheLine() {
    ASSERT_TRUE(StartGame());
    Frames(10);
    ASSERT_EQ(Top(), "MainWindow");
    ASSERT_TRUE(scene->pause);
  }

  static void Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
  // A key pressed for one frame.
  static void Press(SDL_Keycode key) {
    Key(key, true);
    Frames(1);
    Key(key, false);
    Frames(1);
  }
  // Frames of the game, each after the window driver's pump has handed SDL's events to the input.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) engine::SdlInput::Handle(e, engine::InputState::Instance(), 540, 960);
      engine::Engine::RunFrame(kFrame);
    }
  }
  static void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  void Plug() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16) {
      static_cast<ControlsTest*>(self)->rumbles.push_back(low);
      return 0;
    };
    padIndex_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(padIndex_, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(padIndex_);
    ASSERT_NE(pad_, nullptr);
    Frames(1);
  }
  void Unplug() {
    if (!pad_) return;
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    SDL_JoystickDetachVirtual(padIndex_);
  }
  void PadButton(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(pad_, b, down); }
  void PadPress(SDL_GameControllerButton b) {
    PadButton(b, true);
    Frames(1);
    PadButton(b, false);
    Frames(1);
  }
  void Stick(Sint16 x) { SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, x); }

  float TargetX() const { return host()->targetX(); }
  // Lets the top window's open animation finish (the back and confirm controls wait for it).
  static void Settle() { Seconds(1.0f); }

  std::vector<Uint16> rumbles;

 private:
  int padIndex_ = -1;
  SDL_Joystick* pad_ = nullptr;
};

// How far full steering moves the target in `frames` frames.
float Sweep(int frames) { return frames * kFrame * game::MainScene::kSteerScreensPerSecond * 19.0f; }

TEST_F(ControlsTest, TheKeyboardStartsSteersPausesAndContinuesTheRace) {
  StartAtTheLine();
  // Confirm on a popup over the home screen presses the popup's button, and only that: the same
  // press does not go on to start the race once the popup is gone.
  ui().OpenWindowWithMsg("PauseWindow", game::UILayer::HUD1, 2, std::any());
  Settle();
  Press(SDLK_RETURN);
  ASSERT_EQ(Top(), "MainWindow");
  EXPECT_TRUE(scene->pause);

  // A steering key at the line starts the race as a touch does.
  Press(SDLK_RIGHT);
  ASSERT_FALSE(scene->pause);
  EXPECT_EQ(Top(), "BattleWindow");
  EXPECT_TRUE(host()->drive());

  struct Case {
    SDL_Keycode key;
    float direction;
  };
  for (Case c : {Case{SDLK_RIGHT, 1}, Case{SDLK_LEFT, -1}, Case{SDLK_d, 1}, Case{SDLK_a, -1}}) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    const float before = TargetX();
    Key(c.key, true);
    Frames(12);
    Key(c.key, false);
    Frames(5);
    EXPECT_NEAR(TargetX() - before, c.direction * Sweep(12), 0.05f);
  }
  // In the slow motion after a kill a finger's sweep moves the target as far as ever; so does a key.
  {
    scene->CameraSlowShow(0.15f, 0.3f, 2.0f);
    const float before = TargetX();
    Key(SDLK_RIGHT, true);
    Frames(12);
    Key(SDLK_RIGHT, false);
    Frames(1);
    EXPECT_NEAR(engine::Time::timeScale(), 0.15f, 1e-4f);
    EXPECT_NEAR(TargetX() - before, Sweep(12), 0.05f);
    Seconds(2.5f);
  }

  // Escape on the race pauses it; Enter presses the pause window's primary button (continue).
  Press(SDLK_ESCAPE);
  ASSERT_TRUE(ui().IsWindowOpen("PauseWindow"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  Settle();
  Press(SDLK_RETURN);
  EXPECT_FALSE(ui().IsWindowOpen("PauseWindow"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // The pause key toggles; Escape on the pause window is its back: continue.
  Press(SDLK_p);
  ASSERT_TRUE(ui().IsWindowOpen("PauseWindow"));
  Settle();
  Press(SDLK_p);
  EXPECT_FALSE(ui().IsWindowOpen("PauseWindow"));
  Press(SDLK_p);
  Settle();
  Press(SDLK_ESCAPE);
  EXPECT_FALSE(ui().IsWindowOpen("PauseWindow"));
  EXPECT_FALSE(scene->pause);
}

TEST_F(ControlsTest, APadStartsSteersPausesContinuesAndRumbles) {
  StartAtTheLine();
  Plug();
  PadPress(SDL_CONTROLLER_BUTTON_A);  // the home screen has no primary button: A starts the race
  ASSERT_FALSE(scene->pause);

  // The d-pad steers at full strength, the stick by how far it is pushed past its dead zone.
  float before = TargetX();
  PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Frames(10);
  PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  Frames(2);
  EXPECT_NEAR(TargetX() - before, -Sweep(10), 0.05f);
  before = TargetX();
  Stick(static_cast<Sint16>(0.6f * 32767));  // (0.6 - 0.2) / 0.8 = half strength
  Frames(10);
  Stick(0);
  Frames(2);
  EXPECT_NEAR(TargetX() - before, 0.5f * Sweep(10), 0.05f);

  PadPress(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(ui().IsWindowOpen("PauseWindow"));
  Settle();
  PadPress(SDL_CONTROLLER_BUTTON_A);  // continue, the primary button
  EXPECT_FALSE(ui().IsWindowOpen("PauseWindow"));
  PadPress(SDL_CONTROLLER_BUTTON_B);  // back on the race: pause
  ASSERT_TRUE(ui().IsWindowOpen("PauseWindow"));
  Settle();
  PadPress(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(ui().IsWindowOpen("PauseWindow"));

  // The game's vibration reaches the pad while vibration is on.
  rumbles.clear();
  game::ResHelper::Haptic(engine::HapticImpulse::Heavy);
  EXPECT_EQ(rumbles, std::vector<Uint16>{0xFFFF});
  game::ResHelper::SetVibrationFlag(false);
  game::ResHelper::Haptic(engine::HapticImpulse::Heavy);
  EXPECT_EQ(rumbles.size(), 1u);

  // Pulled out mid-race: nothing stays held, and the race goes on.
  PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Frames(2);
  Unplug();
  Frames(2);
  before = TargetX();
  Frames(10);
  EXPECT_EQ(TargetX(), before);
}

TEST_F(ControlsTest, LeavingTheForegroundPausesTheRaceAndTheSoundAndTheRaceWaitsOnReturn) {
  StartAtTheLine();
  Press(SDLK_SPACE);
  ASSERT_FALSE(scene->pause);
  Seconds(1);
  for (bool minimise : {false, true}) {
    SCOPED_TRACE(minimise ? "minimised" : "focus lost");
    if (minimise)
      engine::Application::NotifyPause(true);
    else
      engine::Application::NotifyFocus(false);
    Frames(1);
    EXPECT_TRUE(ui().IsWindowOpen("PauseWindow"));
    EXPECT_TRUE(engine::AudioMixer::Instance().isSuspended());
    if (minimise)
      engine::Application::NotifyPause(false);
    else
      engine::Application::NotifyFocus(true);
    EXPECT_FALSE(engine::AudioMixer::Instance().isSuspended());
    const float z = host()->transform()->position().z;
    Seconds(2);
    EXPECT_TRUE(ui().IsWindowOpen("PauseWindow")) << "the race waits for the player";
    EXPECT_EQ(host()->transform()->position().z, z);
    Press(SDLK_RETURN);
    ASSERT_FALSE(ui().IsWindowOpen("PauseWindow"));
    Seconds(1);
    EXPECT_GT(host()->transform()->position().z, z);
  }
}

TEST_F(ControlsTest, BindingsComeFromTheSaveAndABadOneFallsBackToItsDefault) {
  using game::ControlAction;
  game::Archive::Set<std::string>(game::ControlBindings::SaveKey(ControlAction::SteerLeft), "J, Pad.X");
  game::Archive::Set<std::string>(game::ControlBindings::SaveKey(ControlAction::Pause), "Pad.Nope");
  engine::LogCapture log;
  StartAtTheLine();
  EXPECT_EQ(log.Count("Binding_pause = \"Pad.Nope\" is not a binding (no pad button \"Nope\"); using the "
                      "default \"P, Pad.Start\""),
            1);
  game::ControlBindings& bindings = game::ControlBindings::Singleton();
  EXPECT_EQ(bindings.Text(ControlAction::SteerLeft), "J, Pad.X");
  EXPECT_EQ(bindings.Text(ControlAction::Pause), "P, Pad.Start");

  Press(SDLK_d);
  ASSERT_FALSE(scene->pause);
  float before = TargetX();
  Key(SDLK_LEFT, true);  // no longer bound
  Frames(10);
  Key(SDLK_LEFT, false);
  EXPECT_EQ(TargetX(), before);
  Key(SDLK_j, true);
  Frames(10);
  Key(SDLK_j, false);
  Frames(1);
  EXPECT_NEAR(TargetX() - before, -Sweep(10), 0.05f);

  // The settings window's calls: a binding is stored, a bad or empty one refused.
  std::string error;
  EXPECT_FALSE(bindings.Set(ControlAction::Confirm, "Enter", &error));
  EXPECT_EQ(error, "no key \"Enter\"");
  EXPECT_FALSE(bindings.Set(ControlAction::Confirm, " ", &error));
  EXPECT_TRUE(bindings.Set(ControlAction::Fullscreen, "F10,Pad.Back"));
  EXPECT_EQ(game::Archive::Get<std::string>("Binding_fullscreen", ""), "F10, Pad.Back");
  bindings.ResetToDefault(ControlAction::SteerLeft);
  EXPECT_EQ(game::Archive::Get<std::string>("Binding_steer_left", ""),
            "LeftArrow, A, Pad.DpadLeft, Pad.LeftStickLeft");
}

TEST_F(ControlsTest, TheWindowControlsToggleFullScreenAndTheFrameOverlay) {
  StartAtTheLine();
  ASSERT_FALSE(engine::WindowControls::fullscreen());
  Press(SDLK_F11);
  EXPECT_TRUE(engine::WindowControls::fullscreen());
  bool wanted = false;
  EXPECT_TRUE(engine::WindowControls::TakeFullscreenRequest(wanted));
  EXPECT_TRUE(wanted);
  Press(SDLK_F11);
  EXPECT_FALSE(engine::WindowControls::fullscreen());

  EXPECT_FALSE(engine::WindowControls::frameOverlayVisible());
  Press(SDLK_F3);
  EXPECT_TRUE(engine::WindowControls::frameOverlayVisible());
  Press(SDLK_F3);
  EXPECT_FALSE(engine::WindowControls::frameOverlayVisible());
  EXPECT_TRUE(scene->pause) << "the window's keys leave the race alone";
}

}  // namespace
}  // namespace battletest
