#pragma once
// Runs the frame loop in a desktop window (SDL2 with an OpenGL 3.3 core context): the OpenGL
// renderer draws every frame, the window's focus and minimise events become focus and pause
// notifications, closing the window quits. Without a display or without OpenGL 3.3, Run() logs one
// line and returns false, and the caller runs headless. In the page (the web build) the window is
// the canvas with a WebGL 2 context, the browser calls the frames, and a hidden tab pauses.
#include <functional>
#include <memory>
#include <string>

union SDL_Event;

namespace engine {

struct WindowOptions {
  std::string title = "Roadbrawl";
  int width = 540;  // a phone held upright; fitted into the display's usable area, aspect kept
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  int maxFrames = 0;            // 0 = no limit
  float maxSeconds = 0.0f;      // 0 = no limit, else stop after this much simulated time
  float fixedFrameTime = 0.0f;  // > 0: every frame advances the game by this (reproducible runs)
  std::string screenshotPath;   // PNG of the last frame, written when a limit ends the run
  std::string quality;          // "low" / "high" chooses (and saves) the graphics quality
  // Called before every frame with the frame time it will run (autopilot, tests).
  std::function<void(float frameTime)> beforeFrame;
};

class WindowDriver {
 public:
  explicit WindowDriver(WindowOptions options = {});
  ~WindowDriver();

  // Whether a window can be opened here (a display is reachable).
  static bool DisplayAvailable();

  // Opens the window and runs frames until it is closed, a limit is reached or Application::Quit()
  // is called. Returns false when no window could be opened (logged). In the page it does not return
  // once the canvas is open: the browser calls the frames from then on.
  bool Run();
  int framesRun() const { return framesRun_; }
  // Frames handed to the display (swapped); the benchmark's frame count.
  int framesPresented() const { return framesPresented_; }
  bool screenshotWritten() const { return screenshotWritten_; }

  // Writes the frame being run as PNG once it is drawn; `written` hears whether it was, right after.
  void RequestScreenshot(std::string path, std::function<void(bool written)> written = {});

  // Fits a window of the wanted size into the usable display area, keeping its aspect, and centres
  // it there. Out: x, y, width, height.
  static void FitWindow(int wantedWidth, int wantedHeight, int usableX, int usableY, int usableWidth,
                        int usableHeight, int& x, int& y, int& width, int& height);

 private:
  // One event of the pump: quit, the renderer's keys, input, window changes.
  void HandleEvent(const SDL_Event& event);
  // Full screen and the frame overlay as the game last asked for them.
  void ApplyWindowControls();
  // The run in three steps, so that the browser can call the frames: false when no window opens,
  // false from Frame() after the run's last frame.
  bool Open();
  bool Frame();
  void Close();

  WindowOptions options_;
  int framesRun_ = 0;
  int framesPresented_ = 0;
  bool screenshotWritten_ = false;
  int windowWidth_ = 1, windowHeight_ = 1;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  std::string requestedShot_;
  std::function<void(bool)> requestedShotDone_;
  void* window_ = nullptr;  // SDL_Window
  class GlRenderer* renderer_ = nullptr;
  struct Loop;
  std::unique_ptr<Loop> loop_;
};

}  // namespace engine
