#pragma once
// One rewarded-video request of a screen. Ads networks call back in many orders: success then
// close, close without success, an error, success twice, or long after the screen went away. This
// turns whatever arrives into at most one `rewarded` call (the first success, whenever it comes) and
// at most one `notRewarded` call (the first error or cancel that comes before any success). The
// handlers decide themselves whether their window is still there to act.
#include <functional>
#include <memory>

namespace game {

class RewardedVideo {
 public:
  using Action = std::function<void()>;

  // Whether the facade can tell a cancelled video from one still playing (see Show).
  static bool ReportsCancel();

  // Asks the ads facade for a video at `placement` (an AdSceneId name).
  static void Show(const char* placement, Action rewarded, Action notRewarded);

 private:
  struct State {
    bool rewarded = false;
    bool notRewarded = false;
    Action onRewarded;
    Action onNotRewarded;
  };
  static void Succeed(const std::shared_ptr<State>& state);
  static void Fail(const std::shared_ptr<State>& state);
};

}  // namespace game
