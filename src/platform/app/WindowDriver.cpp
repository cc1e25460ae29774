#include "platform/app/WindowDriver.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInput.h"
#include "platform/ui/UIStage.h"

namespace engine {

WindowDriver::WindowDriver(WindowOptions options) : options_(std::move(options)) {}
WindowDriver::~WindowDriver() = default;

bool WindowDriver::DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

bool WindowDriver::Run() {
  // The mouse and the fingers each arrive as themselves; SDL's copies of one as the other would
  // count every press twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  // Android's back key must reach the game (as Escape) instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Errorf("no window: {}", SDL_GetError());
    return false;
  }
  SDL_Window* window =
      SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                       options_.height, SDL_WINDOW_RESIZABLE);
  if (!window) {
    Log::Errorf("no window: {}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  // Until the OpenGL renderer draws the scene, the window shows the game's backdrop colour.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);

  // The UI is laid out for the window and touches are clamped to it; both follow resizes.
  InputSystem::Install();
  InputState& input = InputState::Instance();
  int windowWidth = options_.width, windowHeight = options_.height;
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  ui::UIStage::Instance().SetScreenSize(static_cast<float>(windowWidth), static_cast<float>(windowHeight));

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const double targetFrame = 1.0 / std::max(1, options_.targetFramesPerSecond);
  Uint64 last = SDL_GetPerformanceCounter();
  double simulated = 0.0;
  bool running = true;
  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        Application::Quit();
      } else if (SdlInput::Handle(event, input, windowWidth, windowHeight)) {
        // Queued; the frame below applies it first thing.
      } else if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            windowWidth = std::max(1, event.window.data1);
            windowHeight = std::max(1, event.window.data2);
            ui::UIStage::Instance().SetScreenSize(static_cast<float>(windowWidth),
                                                  static_cast<float>(windowHeight));
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            Application::NotifyFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Buttons, keys and fingers held while the window loses focus never report their release.
            input.ReleaseAll();
            Application::NotifyFocus(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            Application::NotifyPause(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            Application::NotifyPause(false);
            break;
          default:
            break;
        }
      }
    }
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = double(now - last) / double(frequency);
    last = now;
    Engine::RunFrame(static_cast<float>(dt));
    ++framesRun_;
    simulated += dt;
    if (renderer) {
      SDL_SetRenderDrawColor(renderer, 24, 28, 40, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    }
    double spent = double(SDL_GetPerformanceCounter() - now) / double(frequency);
    if (!renderer && spent < targetFrame) SDL_Delay(static_cast<Uint32>((targetFrame - spent) * 1000.0));
    if (Application::isQuitRequested()) running = false;
    if (options_.maxFrames > 0 && framesRun_ >= options_.maxFrames) running = false;
    if (options_.maxSeconds > 0.0f && simulated >= options_.maxSeconds) running = false;
  }
  Engine::SendApplicationQuit();
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return true;
}

}  // namespace engine
