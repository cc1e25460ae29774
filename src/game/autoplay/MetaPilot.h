#pragma once
// The autopilot's play between races, through the same finger: on the home screen before each race
// it claims the sign-in and the video rewards, opens the home chest, claims rank tiers, goes to the
// garage to service and improve the selected car, upgrade its modules, merge shards, now and then
// watch a video toward a car, and switch to its strongest car; now and then it visits the shop for
// the daily boxes and offers. It answers the windows of the meta game (sign-in, offline earnings,
// try-out, chest show, video rewards, rank ladder, module window) as a player would.
//
// It reads what a player sees: the screens' buttons, dots and pages, and the tables and the archive
// for what the texts on them say. Its choices come from the game's one seeded generator.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

struct CarBean;

class MetaPilot {
 public:
  // Taps the button at a window path (UIManager::GetWindowChildByPath); false when it is not there
  // or cannot be touched.
  using Press = std::function<bool(const std::string& path)>;

  explicit MetaPilot(Press press);

  // A new level was loaded: the next time the home screen shows, a new visit starts.
  void NewVisit();
  // The home screen is on top and the race has not started. True while the visit still has things
  // to do (the autopilot then keeps its finger off the road).
  bool PlayHome(float frameTime);
  // `top` is on top. True when it is a window of the meta game; the pilot then answers it (or waits
  // to), the autopilot does nothing else with it.
  bool ActOnWindow(const std::string& top, float frameTime);

  // The object at the path can be seen and touched (shown in its hierarchy, not faded, not greyed).
  static bool IsShown(const std::string& path);
  static std::string PageOf(const std::string& path, const std::string& controller);

  // Only what a race needs: no visits at home, and a try-out offer is declined when it can be.
  bool racesOnly = false;

 private:
  enum class Stage { Battle, Garage, Shop, Done };

  bool Tap(const std::string& path);
  bool Thinking(float frameTime);
  bool BattlePage();
  bool Garage();
  bool Shop();
  // The owned car with the highest power (it races), and the one the coins go into: the same car
  // until it has no levels left, then the owned car that can grow past it with the most room (none
  // when no car can).
  static const CarBean* CarToRace();
  static const CarBean* CarToBuild();
  bool ShowCar(const CarBean& car);
  // Spends on the car shown: true when it tapped something.
  bool Upkeep();
  bool ClaimLadder();
  bool UpgradeModule();
  // Video buttons that may be tapped again: false once a tap on it brought no video this visit.
  bool VideoWorked(const std::string& button);
  bool TapVideo(const std::string& button);

  Press press_;
  Stage stage_ = Stage::Done;
  bool visiting_ = false;
  float wait_ = 0;          // seconds before the next tap
  float visitSeconds_ = 0;  // time spent on this visit
  std::string lastTop_;
  std::uint64_t lastWindowId_ = 0;
  int windowTaps_ = 0;       // taps on the current top window
  float windowSeconds_ = 0;  // how long it has been on top
  float sinceTap_ = 0;       // seconds since the last tap on it (ads running meanwhile not counted)
  // Once per visit.
  bool garageDone_ = false, shopDone_ = false, chestDone_ = false, videoUnlockDone_ = false,
       bigServiceDone_ = false, buyLooked_ = false, buildDone_ = false;
  int moduleUpgrades_ = 0;
  std::vector<std::string> deadButtons_;
  std::string lastVideoTap_;
  int adCountAtTap_ = 0;
};

}  // namespace game
