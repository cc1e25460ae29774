/*
 * Turns race records into JSON text, one object per call on a single line. Line works from the
 * record it is given and needs no log, while SummaryLine walks the stored races once, adds them up
 * and wraps the totals under "summary", which tells that line from a race line. Both use
 * ordered_json, which keeps keys in the order they are first assigned, so the order of the
 * statements is the order of the output.
 */
#include "game/autoplay/RaceLog.h"

#include <nlohmann/json.hpp>

namespace game {

std::string RaceLog::Line(const RaceRecord& r) {
  nlohmann::ordered_json line;
  line["level"] = r.level;
  line["result"] = r.success ? "success" : "fail";
  line["rank"] = r.rank;
  line["kills"] = r.kills;
  line["duration"] = r.duration;
  line["rebirths"] = r.rebirths;
  line["coins"] = r.coins;
  line["diamonds"] = r.diamonds;
  line["day"] = r.day;
  line["car_id"] = r.carId;
  line["car_level"] = r.carLevel;
  line["tryout"] = r.tryOut;
  line["coin_balance"] = r.coinBalance;
  line["diamond_balance"] = r.diamondBalance;
  line["cars_owned"] = r.carsOwned;
  line["frames"] = r.frames;
  line["robots"] = r.robots;
  line["deaths"] = r.deaths;
  // Hit points the player's car lost to each weapon of the computer cars.
  nlohmann::ordered_json hurtBy = nlohmann::ordered_json::object();
  // Weapons that did no damage are left out. A race without any hurt still writes {} and not null,
  // because hurtBy starts as an object.
  for (const ShotCount& c : r.shots)
    if (!c.byHost && c.damage > 0) hurtBy[std::to_string(c.weaponId)] = c.damage;
  line["hurt_by"] = hurtBy;
  return line.dump();
}

std::string RaceLog::SummaryLine(double simulatedSeconds, double cpuSeconds,
                                 const RunProgress& progress) const {
  nlohmann::ordered_json totals;
  int successes = 0, kills = 0, rebirths = 0;
  int64_t coins = 0, diamonds = 0, frames = 0;
  double duration = 0;
  int robotRaces = 0, earlyDeaths = 0;
  // Both sides exist from the start, so they are written even when nobody fired.
  nlohmann::ordered_json shots = {{"host", nlohmann::ordered_json::object()},
                                  {"ai", nlohmann::ordered_json::object()}};
  for (const RaceRecord& r : races_) {
    robotRaces += r.robots > 0 ? 1 : 0;
    // The limit itself is not early: 4.9 counts and 5.0 does not. Two early deaths in one race add
    // two.
    for (double t : r.deaths) earlyDeaths += t < kEarlySeconds ? 1 : 0;
    for (const ShotCount& c : r.shots) {
      nlohmann::ordered_json& entry = shots[c.byHost ? "host" : "ai"][std::to_string(c.weaponId)];
      // A weapon not seen before on this side yields a null entry. It needs its zeros first, since
      // get on a missing number throws.
      if (entry.is_null()) entry = {{"shots", 0}, {"hits", 0}, {"damage", 0}};
      entry["shots"] = entry["shots"].get<int>() + c.shots;
      entry["hits"] = entry["hits"].get<int>() + c.hits;
      entry["damage"] = entry["damage"].get<int64_t>() + c.damage;
    }
    successes += r.success ? 1 : 0;
    kills += r.kills;
    rebirths += r.rebirths;
    coins += r.coins;
    diamonds += r.diamonds;
    frames += r.frames;
    duration += r.duration;
  }
  totals["races"] = races_.size();
  totals["success"] = successes;
  totals["fail"] = static_cast<int>(races_.size()) - successes;
  totals["kills"] = kills;
  totals["rebirths"] = rebirths;
  totals["coins"] = coins;
  totals["diamonds"] = diamonds;
  totals["duration"] = duration;
  totals["frames"] = frames;
  totals["robot_races"] = robotRaces;
  totals["early_deaths"] = earlyDeaths;
  totals["shots"] = shots;
  totals["cars_owned"] = progress.carsOwned;
  totals["highest_theme_index"] = progress.highestThemeIndex;
  totals["highest_theme"] = progress.highestThemeId;
  totals["simulated_seconds"] = simulatedSeconds;
  totals["cpu_seconds"] = cpuSeconds;
  // With no CPU time measured the speed is 0 and not a division by zero; 600 simulated seconds in
  // 12 CPU seconds give 50.
  totals["speed"] = cpuSeconds > 0 ? simulatedSeconds / cpuSeconds : 0.0;
  nlohmann::ordered_json line;
  line["summary"] = totals;
  return line.dump();
}

}  // namespace game
