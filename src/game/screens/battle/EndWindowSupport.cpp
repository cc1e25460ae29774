/*
 * Carries the battle scene commands, run figures, reward sums and event parameters that the result
 * windows use. The changeable state kept here is one set of replaceable scene calls, which
 * LoadLevel, ReStart and Rebirth try before the battle scene. Tuning rows supply multipliers and
 * coin amounts; gaps in them are logged and replaced by neutral values, so the arithmetic still
 * gives a result. Run figures are read from the live level at the moment of the call, so log a run
 * before restarting it.
 */
#include "game/screens/battle/EndWindowSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "game/archive/Archive.h"
#include "game/battle/MainScene.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/services/AdSdkManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ScreenEvents.h"
#include "game/vehicles/CarHost.h"
#include "platform/core/Charconv.h"
#include "platform/core/Log.h"

namespace game {

namespace {

EndWindowSupport::SceneCalls& Calls() {
  static EndWindowSupport::SceneCalls calls;
  return calls;
}

MainScene* Scene() {
  if (!MainScene::Instance) engine::Log::Error("EndWindow: there is no battle scene");
  return MainScene::Instance;
}

// Bands of the multiplier bar, as shares of its width from the centre. The small allowance keeps a
// flag standing exactly on a border (0.092 of the width) in the inner band despite float rounding.
constexpr float kCentreBand = 0.092f;
constexpr float kMiddleBand = 0.26f;
constexpr float kBandAllowance = 1e-5f;

// The facade's pacing when the remote configuration does not do it itself: never below the opening
// level, and only once the interval since the last ad has passed.
template <class Config>
void CheckInterstitialWith(Config& config, LevelType type) {
  // The first call that compiles for Config is chosen at build time, so a configuration with its
  // own check bypasses the pacing in the last branch. This needs Config to stay a template
  // parameter.
  if constexpr (requires { config.CheckInterstitial(type); }) {
    config.CheckInterstitial(type);
  } else if constexpr (requires { config.CheckInterstitial(static_cast<int>(type)); }) {
    config.CheckInterstitial(static_cast<int>(type));
  } else {
    const int openLevel = config.config.interstitialOpenLevel;
    if (openLevel < 0) return;
    // With an opening level of 5, 3 passed levels give 4 and stop here, while 4 give 5 and go on.
    if (Archive::TotalPassLevelCount() + 1 < openLevel) return;
    AdSdkBase& ads = AdSdkManager::Instance();
    if (ads.LastAdShowTime() < config.config.interstitialInterval) return;
    ads.ShowInterstitialWithScene(
        type != LevelType::Normal ? AdSceneId::interBonusSuccess : AdSceneId::interNormalSuccess, nullptr);
  }
}

}  // namespace

// Replaces the whole set, so passing a default SceneCalls returns every command to the battle
// scene.
void EndWindowSupport::SetSceneCalls(SceneCalls calls) { Calls() = std::move(calls); }

// A replacement runs without Scene() being asked, so it needs no battle scene. With neither, the
// error is logged and the command is dropped.
void EndWindowSupport::LoadLevel() {
  if (Calls().loadLevel) return Calls().loadLevel();
  if (MainScene* scene = Scene()) scene->LoadLevel();
}

void EndWindowSupport::ReStart() {
  if (Calls().reStart) return Calls().reStart();
  if (MainScene* scene = Scene()) scene->ReStart();
}

void EndWindowSupport::Rebirth() {
  if (Calls().rebirth) return Calls().rebirth();
  if (MainScene* scene = Scene()) scene->Rebirth();
}

// The reference points into the running level's own record, so don't keep it beyond that level.
const LevelStatistics& EndWindowSupport::Statistics() {
  static const LevelStatistics kNone;
  if (LevelRuntime* runtime = LevelRuntime::Instance.Get()) return runtime->statistics;
  return kNone;
}

int EndWindowSupport::HostRank() {
  if (LevelRuntime* runtime = LevelRuntime::Instance.Get()) {
    if (CarHost* host = runtime->host.Get()) return host->rank();
    return runtime->statistics.hostRank;
  }
  return Statistics().hostRank;
}

std::vector<float> EndWindowSupport::Multipliers(bool diamondLevel) {
  const int row = diamondLevel ? kDiamondMultRow : kNormalMultRow;
  std::vector<float> mults;
  if (const AnythingBean* bean = GameDataManager::Instance().AnythingContainer.GetBean(row)) {
    mults = bean->floatArray();
  }
  if (mults.size() < 3) {
    engine::Log::Errorf("EndWindow: tuning row {} has {} multipliers, the bar needs 3", row, mults.size());
    mults.resize(3, 1.0f);
  }
  return mults;
}

int EndWindowSupport::IntValue(int row) {
  const AnythingBean* bean = GameDataManager::Instance().AnythingContainer.GetBean(row);
  if (!bean) {
    engine::Log::Errorf("EndWindow: tuning row {} is missing", row);
    return 0;
  }
  return bean->intValue();
}

int EndWindowSupport::PlaceReward(int rank, int kills, std::size_t multiplierCount) {
  std::vector<int> places;
  if (const AnythingBean* bean = GameDataManager::Instance().AnythingContainer.GetBean(kPlaceRewardRow)) {
    places = bean->intArray();
  }
  const int last = static_cast<int>(multiplierCount) - 1;
  // With three multipliers, rank 5 becomes index 2 and is paid as third place; rank 0 is raised to
  // index 0. The inner max keeps the upper bound at 0 for an empty list, as std::clamp requires.
  const int index = std::clamp(rank - 1, 0, std::max(last, 0));
  int placeReward = 0;
  if (index < static_cast<int>(places.size())) {
    placeReward = places[static_cast<std::size_t>(index)];
  } else {
    engine::Log::Errorf("EndWindow: tuning row {} has no reward for place {}", kPlaceRewardRow, index + 1);
  }
  // Summed in 64 bits so that many kills can't overflow before the clamp brings the total into int
  // range.
  const std::int64_t total = std::int64_t{placeReward} + std::int64_t{IntValue(kKillRewardRow)} * kills;
  return static_cast<int>(std::clamp<std::int64_t>(total, 0, std::numeric_limits<int>::max()));
}

float EndWindowSupport::PickMultiplier(float d, const std::vector<float>& mults) {
  if (mults.size() < 3) return 1.0f;
  if (d <= kCentreBand + kBandAllowance) return mults[0];
  if (d <= kMiddleBand + kBandAllowance) return mults[1];
  return mults[2];
}

double EndWindowSupport::DecimalOf(float value) {
  char buf[32];
  // Reading the printed digits back as a double drops the error that direct widening would keep.
  // The terminator is added by hand because strtod needs one.
  auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return value;
  *end = '\0';
  return std::strtod(buf, nullptr);
}

int EndWindowSupport::MultipliedReward(float mult, int base) {
  // 1.1 x 100 comes out as 110.00000000000001, which a bare ceil would pay as 111; the small
  // subtraction below brings it back to 110.
  const double product = DecimalOf(mult) * base;
  if (!std::isfinite(product) || product <= 0) return 0;
  // What is left of binary rounding after the decimal step is far below one part in a billion.
  const double rounded = std::ceil(product - 1e-9 * std::max(1.0, product));
  return static_cast<int>(std::min<double>(rounded, std::numeric_limits<int>::max()));
}

std::string EndWindowSupport::MultText(float mult) {
  char buf[32];
  auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, mult);
  return ec == std::errc() ? std::string("x").append(buf, end) : std::string("x1");
}

// The window must fill in mapLevel, since it also selects the fail count in the archive. The rank
// sent is the recorded one, not the live place from HostRank.
Params EndWindowSupport::EndPlayParams(const EndPlay& e) {
  const LevelStatistics& s = Statistics();
  Params p;
  p.Add("map_level", e.mapLevel);
  p.Add("play_type", e.diamondLevel ? "bonus" : "normal");
  p.Add("result", e.result);
  p.Add("duration", s.passUseTime);
  p.Add("kill", s.killAICount);
  p.Add("percentage", e.percentage);
  p.Add("rank", s.hostRank);
  p.Add("deathType", e.deathType);
  p.Add("revive_behavior", s.rebirthCount);
  p.Add("behavior", e.behavior);
  p.Add("adMultiple", e.adMultiple);
  p.Add("levelGem", e.levelGem);
  p.Add("levelCoin", e.levelCoin);
  p.Add("failTimes", Archive::GetLevelFaileCount(e.mapLevel));
  p.Add("car_id", s.hostId);
  p.Add("car_power", s.carPower);
  p.Add("car_level", s.hostLevel);
  for (int i = 0; i < 4; ++i) p.Add("car_weapon" + std::to_string(i + 1), s.hostWeaponLevels[i]);
  return p;
}

void EndWindowSupport::LogEndPlay(const EndPlay& e) {
  AnalyticsManager::LogEvent("gt_end_play", EndPlayParams(e));
}

void EndWindowSupport::LogAdButtonShow(const char* placement) { ScreenEvents::AdButtonShow(placement); }

void EndWindowSupport::LogGetCoins(int itemId, int count, std::string_view method) {
  ScreenEvents::GetCoins(itemId, count, method);
}

void EndWindowSupport::CheckInterstitial(LevelType type) {
  CheckInterstitialWith(RemoteConfig::Singleton(), type);
}

}  // namespace game
