#pragma once
// Screenshots taken when windows come up (--screenshot-on WINDOW=FILE): in order, each as soon as
// its window has been on top, opened, for half a second; the UI's layout (platform/ui/draw/
// StageLayout.h) is written beside the picture as FILE with ".layout.json" for its extension. The
// game quits after the last one, so a scripted run ends by itself.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class WindowScreenshots {
 public:
  // Asks the window for a picture of the frame about to run; `written` hears back once it is saved.
  using Request = std::function<void(std::string path, std::function<void(bool written)> done)>;
  WindowScreenshots(std::vector<std::pair<std::string, std::string>> shots, Request request);

  // Before every frame, with the frame time.
  void BeforeFrame(float dt);
  bool done() const { return next_ >= shots_.size(); }
  // Shots whose picture or layout could not be written.
  int failures() const { return failures_; }
  static std::string LayoutPathFor(const std::string& picture);

 private:
  static constexpr float kSettleSeconds = 0.5f;
  std::vector<std::pair<std::string, std::string>> shots_;
  Request request_;
  size_t next_ = 0;
  float ready_ = 0;  // seconds the next shot's window has been on top and open
  bool waiting_ = false;
  int failures_ = 0;
};

}  // namespace game
