#pragma once
// What the page around the web build (its tests and benchmarks) can read of the running game, as
// one JSON object: {"started": start-up finished, "top": the top window's name or "", "racing": a
// race runs (not waiting at the line, not paused)}.
#include <string>

namespace game {

std::string PageStatusJson();

}  // namespace game
