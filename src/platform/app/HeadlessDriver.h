#pragma once
// Runs the frame loop without a window at a fixed frame time, so a run is a pure function of the
// seed, the inputs and the data.
#include <functional>
#include <vector>

namespace engine {

struct HeadlessOptions {
  float frameTime = 1.0f / 60.0f;  // seconds per frame
  int maxFrames = 0;               // stop after this many frames; 0 = no limit
  float maxSeconds = 0.0f;         // stop after this much unscaled simulated time; 0 = no limit
  bool sendQuitAtEnd = true;       // deliver OnApplicationQuit when the run ends
};

enum class HeadlessStop { FrameLimit, TimeLimit, QuitRequested };

class HeadlessDriver {
 public:
  explicit HeadlessDriver(HeadlessOptions options = {});

  // Delivered just before the frame with that number (1 = the first frame of Run) starts.
  void InjectFocus(int frame, bool focused);
  void InjectPause(int frame, bool paused);
  // Called before every frame with its number (for autopilots and tests). Input written into
  // engine::InputState here (touches, key presses) is seen by the UI and the game in that frame.
  void SetBeforeFrame(std::function<void(int frame)> callback);

  // Runs until a limit is reached or Application::Quit() is called (checked after every frame).
  // With neither limit set, only a quit ends the run. Returns the number of frames run.
  int Run();
  HeadlessStop stopReason() const { return stopReason_; }
  int framesRun() const { return framesRun_; }

 private:
  struct Injection {
    int frame;
    bool focus;  // else pause
    bool value;
  };
  HeadlessOptions options_;
  std::vector<Injection> injections_;
  std::function<void(int)> beforeFrame_;
  HeadlessStop stopReason_ = HeadlessStop::FrameLimit;
  int framesRun_ = 0;
};

}  // namespace engine
