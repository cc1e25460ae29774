/*
 * Turns race records into JSON text, one object per call and no trailing newline. Line renders a
 * single record, while SummaryLine adds up the stored ones and nests the totals under one key.
 * ordered_json keeps keys in the order they are assigned, so moving an assignment changes the
 * output.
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
  line["frames"] = r.frames;
  return line.dump();
}

std::string RaceLog::SummaryLine(double simulatedSeconds, double cpuSeconds) const {
  nlohmann::ordered_json totals;
  int successes = 0, kills = 0, rebirths = 0;
  int64_t coins = 0, diamonds = 0, frames = 0;
  double duration = 0;
  for (const RaceRecord& r : races_) {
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
  // Failures are what is left: 5 races with 3 successes give 2.
  totals["fail"] = static_cast<int>(races_.size()) - successes;
  totals["kills"] = kills;
  totals["rebirths"] = rebirths;
  totals["coins"] = coins;
  totals["diamonds"] = diamonds;
  totals["duration"] = duration;
  totals["frames"] = frames;
  totals["simulated_seconds"] = simulatedSeconds;
  totals["cpu_seconds"] = cpuSeconds;
  // 600 simulated seconds over 20 CPU seconds give 30; a CPU time of zero gives 0 instead of
  // dividing by it.
  totals["speed"] = cpuSeconds > 0 ? simulatedSeconds / cpuSeconds : 0.0;
  nlohmann::ordered_json line;
  line["summary"] = totals;
  return line.dump();
}

}  // namespace game
