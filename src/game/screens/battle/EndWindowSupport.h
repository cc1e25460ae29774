#pragma once
// What the two result windows (end and fail) share: the calls they make on the battle scene, the
// run's statistics, the "gt_end_play" parameters, the reward arithmetic and the interstitial check.
// The scene calls can be replaced (tests watch them without building a whole level).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/LevelTables.h"
#include "game/data/RewardItem.h"
#include "game/level/LevelStatistics.h"
#include "game/services/AnalyticsValue.h"

namespace game {

class EndWindowSupport {
 public:
  // Tuning rows.
  static constexpr int kNormalMultRow = 4;   // floatArray: [centre, middle, outer]
  static constexpr int kPlaceRewardRow = 5;  // intArray: coins by finishing place
  static constexpr int kKillRewardRow = 6;   // intValue: coins per destroyed computer car
  static constexpr int kDiamondMultRow = 9;  // floatArray, as row 4

  struct SceneCalls {
    std::function<void()> loadLevel;
    std::function<void()> reStart;
    std::function<void()> rebirth;
  };
  // An empty member goes to the battle scene.
  static void SetSceneCalls(SceneCalls calls);
  static void LoadLevel();
  static void ReStart();
  static void Rebirth();

  // The running level's record; an empty record when no level is loaded.
  static const LevelStatistics& Statistics();
  // The host's place in the running order (the record's when the host is gone).
  static int HostRank();
  static bool IsDiamondLevel(const LevelBean& level) { return level.type() == LevelType::Diamond; }

  // The multipliers of the bar for this kind of level; missing or short rows are logged and padded
  // with 1 so the bar always has its three bands.
  static std::vector<float> Multipliers(bool diamondLevel);
  static int IntValue(int row);
  // Coins for finishing at `rank` (1-based) with `kills` cars destroyed; places past the end of the
  // multiplier list are paid like its last one.
  static int PlaceReward(int rank, int kills, std::size_t multiplierCount);

  // Which band the flag is in: d is its distance from the bar's centre as a share of the bar's width.
  static float PickMultiplier(float d, const std::vector<float>& mults);
  // The multiplied reward, rounded up to a whole number. The multiplier is taken as the decimal the
  // player reads on the bar (1.2, not 1.2000000476...), so 1.2 x 10 pays 12 and 1.5 x 37 pays 56.
  static int MultipliedReward(float mult, int base);
  static double DecimalOf(float value);
  // "x" and the number in its shortest decimal form ("x5", "x1.5").
  static std::string MultText(float mult);

  // "gt_end_play": the outcome fields come from the window, the run's figures from the statistics and
  // the archive, in the event's fixed order.
  struct EndPlay {
    int mapLevel = 0;
    bool diamondLevel = false;
    std::string result;
    AnalyticsValue percentage = 1;
    std::string deathType = "none";
    std::string behavior = "none";
    AnalyticsValue adMultiple = 1;
    AnalyticsValue levelGem = 0;
    AnalyticsValue levelCoin = 0;
  };
  static Params EndPlayParams(const EndPlay& e);
  static void LogEndPlay(const EndPlay& e);
  static void LogAdButtonShow(const char* placement);
  static void LogGetCoins(int itemId, int count, std::string_view method);

  // Whether to show an interstitial after a won level of this type, asked when the end window closes.
  static void CheckInterstitial(LevelType type);
};

}  // namespace game
