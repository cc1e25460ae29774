#pragma once
// Screenshots taken when windows come up (--screenshot-on WHEN=FILE): in order, each as soon as its
// moment has lasted long enough; the UI's layout (platform/ui/draw/StageLayout.h) is written beside
// the picture as FILE with ".layout.json" for its extension. The game quits after the last one, so
// a scripted run ends by itself.
//
// WHEN is a window ("EndWindow": on top and opened), or a window on one page of its "page"
// controller ("MainWindow:car", the garage), either followed by "@SECONDS" for how long the moment
// must have lasted (default half a second): "BattleWindow@12" is twelve seconds into a race.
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

  struct Moment {
    std::string window;
    std::string page;  // empty: any page
    float seconds = 0.5f;
  };
  static Moment ParseMoment(const std::string& when);

  // Before every frame, with the frame time.
  void BeforeFrame(float dt);
  bool done() const { return next_ >= shots_.size(); }
  // Shots whose picture or layout could not be written.
  int failures() const { return failures_; }
  static std::string LayoutPathFor(const std::string& picture);

 private:
  bool Showing(const Moment& moment) const;

  std::vector<std::pair<Moment, std::string>> shots_;
  Request request_;
  size_t next_ = 0;
  float ready_ = 0;  // seconds the next shot's moment has lasted
  bool waiting_ = false;
  int failures_ = 0;
};

}  // namespace game
