#pragma once
// Runs the frame loop in a desktop window (SDL2): real frame times, the window's focus and
// minimise events as focus and pause notifications, closing the window as quit.
#include <string>

namespace engine {

struct WindowOptions {
  std::string title = "Roadbrawl";
  int width = 540;  // a phone held upright
  int height = 960;
  int maxFrames = 0;        // 0 = no limit
  float maxSeconds = 0.0f;  // 0 = no limit
  int targetFramesPerSecond = 60;
};

class WindowDriver {
 public:
  explicit WindowDriver(WindowOptions options = {});
  ~WindowDriver();

  // Whether a window can be opened here (a display is reachable).
  static bool DisplayAvailable();

  // Opens the window and runs frames until it is closed or Application::Quit() is called.
  // Returns false when no window could be opened (logged).
  bool Run();
  int framesRun() const { return framesRun_; }

 private:
  WindowOptions options_;
  int framesRun_ = 0;
};

}  // namespace engine
