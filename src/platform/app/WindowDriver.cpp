#include "platform/app/WindowDriver.h"

#include <SDL2/SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/app/Application.h"
#include "platform/app/WindowControls.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlGamepads.h"
#include "platform/input/SdlInput.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/UiPass.h"
#include "platform/ui/UIStage.h"
#include "platform/ui/draw/UIRenderPass.h"

namespace engine {
namespace {

SDL_Window* AsWindow(void* w) { return static_cast<SDL_Window*>(w); }

double Seconds(Uint64 ticks) { return double(ticks) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

WindowDriver::WindowDriver(WindowOptions options) : options_(std::move(options)) {}
WindowDriver::~WindowDriver() = default;

bool WindowDriver::DisplayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

void WindowDriver::FitWindow(int wantedWidth, int wantedHeight, int usableX, int usableY, int usableWidth,
                             int usableHeight, int& x, int& y, int& width, int& height) {
  width = std::max(1, wantedWidth);
  height = std::max(1, wantedHeight);
  if (usableWidth > 0 && usableHeight > 0 && (width > usableWidth || height > usableHeight)) {
    const double scale = std::min(double(usableWidth) / width, double(usableHeight) / height);
    width = std::max(1, static_cast<int>(std::floor(width * scale)));
    height = std::max(1, static_cast<int>(std::floor(height * scale)));
  }
  x = usableX + std::max(0, (usableWidth - width) / 2);
  y = usableY + std::max(0, (usableHeight - height) / 2);
}

void WindowDriver::HandleEvent(const SDL_Event& event) {
  InputState& input = InputState::Instance();
  if (event.type == SDL_QUIT) {
    Application::Quit();
    return;
  }
  // The renderer's own key: F4 switches the graphics quality. (The frame overlay and full screen are
  // controls of the game's bindings, asked for through WindowControls.)
  if (event.type == SDL_KEYDOWN && !event.key.repeat) {
    if (event.key.keysym.sym == SDLK_F4) {
      GraphicsQuality::Toggle();
      return;
    }
  }
  if (SdlInput::Handle(event, input, windowWidth_, windowHeight_)) return;  // queued for the next frame
  if (AudioMixer::Instance().HandleDeviceEvent(event)) return;
  if (event.type != SDL_WINDOWEVENT) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      SDL_GetWindowSize(AsWindow(window_), &windowWidth_, &windowHeight_);
      SDL_GL_GetDrawableSize(AsWindow(window_), &drawableWidth_, &drawableHeight_);
      ui::UIStage::Instance().SetScreenSize(static_cast<float>(drawableWidth_),
                                            static_cast<float>(drawableHeight_));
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

void WindowDriver::ApplyWindowControls() {
  bool fullscreen = false;
  if (WindowControls::TakeFullscreenRequest(fullscreen) &&
      SDL_SetWindowFullscreen(AsWindow(window_), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Errorf("full screen {}: {}", fullscreen ? "on" : "off", SDL_GetError());
    WindowControls::ReportFullscreen(!fullscreen);
  }
  if (renderer_) renderer_->SetOverlayVisible(WindowControls::frameOverlayVisible());
}

void WindowDriver::RequestScreenshot(std::string path, std::function<void(bool written)> written) {
  requestedShot_ = std::move(path);
  requestedShotDone_ = std::move(written);
}

// What one run of the window keeps from frame to frame.
struct WindowDriver::Loop {
  SDL_GLContext context = nullptr;
  std::unique_ptr<GlRenderer> renderer;
  ui::UIRenderPass uiPass;
  UiPass* previousUi = nullptr;
  Uint64 last = 0;
  Uint64 runStart = 0;
  RenderFrameStats totals;
  double swapSeconds = 0;
  Uint64 fpsWindowStart = 0;
  int fpsFrames = 0;
  FrameTimings timings;
  double simulated = 0.0;
};

bool WindowDriver::Run() {
  if (!Open()) return false;
#ifdef __EMSCRIPTEN__
  // The browser runs the frames, one per display refresh (as fast as it can with --no-vsync), and
  // this call does not return: the page lives until its tab closes. A limit of the run still ends
  // the frames and closes the window.
  if (!options_.vsync) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto* driver = static_cast<WindowDriver*>(self);
        if (driver->Frame()) return;
        emscripten_cancel_main_loop();
        driver->Close();
      },
      this, 0, 1);
#endif
  while (Frame()) {
  }
  Close();
  return true;
}

bool WindowDriver::Open() {
  // The mouse and the fingers each arrive as themselves; SDL's copies of one as the other would
  // count every press twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  // Android's back key must reach the game (as Escape) instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Errorf("no window ({}); running headless", SDL_GetError());
    return false;
  }
#ifdef __EMSCRIPTEN__
  // WebGL 2 is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = options_.width,
      height = options_.height;
  if (!options_.fullscreen)
    FitWindow(options_.width, options_.height, usable.x, usable.y, usable.w, usable.h, x, y, width, height);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(options_.title.c_str(), x, y, width, height, flags);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
#ifdef __EMSCRIPTEN__
  const bool glTooOld = false;  // the context is WebGL 2 or none
#else
  const bool glTooOld = context && epoxy_gl_version() < 33;
#endif
  if (!context || glTooOld) {
    Log::Errorf("no window ({}); running headless", !window    ? SDL_GetError()
                                                    : !context ? SDL_GetError()
                                                               : "OpenGL 3.3 is not available");
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  window_ = window;
  loop_ = std::make_unique<Loop>();
  Loop& loop = *loop_;
  loop.context = context;
  WindowControls::ReportFullscreen(options_.fullscreen);
  SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
#ifdef __EMSCRIPTEN__
  // A hidden tab gets no frames, so its pause (and the save's safe point) cannot wait for the next
  // frame's event pump: SDL hands the page's visibility changes over as they happen.
  SDL_AddEventWatch(
      [](void*, SDL_Event* event) {
        if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN) {
          InputState::Instance().ReleaseAll();
          Application::NotifyPause(true);
        } else if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN) {
          Application::NotifyPause(false);
        }
        return 0;
      },
      nullptr);
#endif

  loop.renderer = std::make_unique<GlRenderer>();
  GlRenderer* renderer = loop.renderer.get();
  renderer_ = renderer;
  GraphicsQuality::LoadSetting(renderer->softwareRenderer());
  if (!options_.quality.empty())
    GraphicsQuality::Set(options_.quality == "high" ? GraphicsQualityLevel::High : GraphicsQualityLevel::Low);
  Log::Infof("OpenGL {} on {}{}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
             renderer->rendererName(),
             renderer->softwareRenderer() ? " (software: low quality unless chosen otherwise)" : "");
  loop.previousUi = UiPass::active();
  if (!loop.previousUi) UiPass::SetActive(&loop.uiPass);
  RenderBackend::SetActive(renderer);

  // The UI is laid out for the drawable (pixels) and touches are clamped to the window; both follow
  // resizes.
  InputSystem::Install();
  SdlGamepads::Start();
  SDL_GetWindowSize(window, &windowWidth_, &windowHeight_);
  SDL_GL_GetDrawableSize(window, &drawableWidth_, &drawableHeight_);
  ui::UIStage::Instance().SetScreenSize(static_cast<float>(drawableWidth_),
                                        static_cast<float>(drawableHeight_));

  loop.last = SDL_GetPerformanceCounter();
  loop.runStart = loop.last;
  loop.fpsWindowStart = loop.last;
  return true;
}

bool WindowDriver::Frame() {
  Loop& loop = *loop_;
  GlRenderer* renderer = loop.renderer.get();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  ApplyWindowControls();
  const Uint64 now = SDL_GetPerformanceCounter();
  const double measured = Seconds(now - loop.last);
  loop.last = now;
  const float dt = options_.fixedFrameTime > 0.0f ? options_.fixedFrameTime : static_cast<float>(measured);
  if (options_.beforeFrame) options_.beforeFrame(dt);

  renderer->BeginFrame(drawableWidth_, drawableHeight_);
  Engine::RunFrame(dt);
  ++framesRun_;
  loop.simulated += dt;
  const Uint64 updated = SDL_GetPerformanceCounter();
  const double sceneRenderMs = renderer->frameStats().cpuMilliseconds;
  renderer->EndFrame(loop.timings);
  const bool lastFrame = Application::isQuitRequested() ||
                         (options_.maxFrames > 0 && framesRun_ >= options_.maxFrames) ||
                         (options_.maxSeconds > 0.0f && loop.simulated >= options_.maxSeconds);
  if (!requestedShot_.empty()) {
    const bool written = renderer->SaveScreenshot(requestedShot_);
    if (written) Log::Infof("screenshot {} written", requestedShot_);
    auto done = std::move(requestedShotDone_);
    requestedShot_.clear();
    requestedShotDone_ = nullptr;
    if (done) done(written);
  }
  if (lastFrame && !options_.screenshotPath.empty()) {
    screenshotWritten_ = renderer->SaveScreenshot(options_.screenshotPath);
    if (screenshotWritten_) Log::Infof("screenshot {} written", options_.screenshotPath);
  }
  const Uint64 swapping = SDL_GetPerformanceCounter();
  SDL_GL_SwapWindow(AsWindow(window_));
  ++framesPresented_;
  const Uint64 presented = SDL_GetPerformanceCounter();
  loop.swapSeconds += Seconds(presented - swapping);
#ifdef __EMSCRIPTEN__
  // The page's measure of its start: the first frame handed to the browser.
  if (framesPresented_ == 1) EM_ASM(performance.mark('roadbrawl-first-frame'));
#endif

  FrameTimings& timings = loop.timings;
  timings.updateMilliseconds = std::max(0.0, Seconds(updated - now) * 1000.0 - sceneRenderMs);
  timings.renderMilliseconds = sceneRenderMs + Seconds(presented - updated) * 1000.0;
  ++loop.fpsFrames;
  if (Seconds(presented - loop.fpsWindowStart) >= 0.5) {
    timings.framesPerSecond = loop.fpsFrames / Seconds(presented - loop.fpsWindowStart);
    loop.fpsFrames = 0;
    loop.fpsWindowStart = presented;
  }
  RenderFrameStats& totals = loop.totals;
  totals.drawCalls += renderer->frameStats().drawCalls;
  totals.triangles += renderer->frameStats().triangles;
  totals.cpuMilliseconds += renderer->frameStats().cpuMilliseconds;
  totals.threadCpuMilliseconds += renderer->frameStats().threadCpuMilliseconds;
  totals.buildMilliseconds += renderer->frameStats().buildMilliseconds;
  return !lastFrame;
}

void WindowDriver::Close() {
  Loop& loop = *loop_;
  const RenderFrameStats& totals = loop.totals;
  // Frames really handed to the display, for measuring (--no-vsync): averages over the run.
  const double wall = Seconds(SDL_GetPerformanceCounter() - loop.runStart);
  const int n = std::max(1, framesPresented_);
  // The render code's time on the wall clock includes the driver's waits for its own threads; the
  // thread's CPU time does not; culling, sorting and batching are ours alone.
  Log::Infof(
      "window: {} frames presented in {:.2f} s ({:.1f} fps); per frame {} draw calls, {} triangles, "
      "render code {:.2f} ms ({:.2f} ms CPU of the render thread, {:.3f} ms culling, sorting and batching), "
      "swap {:.2f} ms",
      framesPresented_, wall, framesPresented_ / std::max(wall, 1e-9), totals.drawCalls / n,
      totals.triangles / n, totals.cpuMilliseconds / n, totals.threadCpuMilliseconds / n,
      totals.buildMilliseconds / n, loop.swapSeconds * 1000.0 / n);
  Engine::SendApplicationQuit();
  SdlGamepads::Stop();
  RenderBackend::SetActive(nullptr);
  if (UiPass::active() == &loop.uiPass) UiPass::SetActive(loop.previousUi);
  loop.renderer.reset();
  renderer_ = nullptr;
  SDL_GL_DeleteContext(loop.context);
  SDL_DestroyWindow(AsWindow(window_));
  window_ = nullptr;
  loop_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace engine
