/*
 * Keeps a list of clip players, without owning them, and ticks them all from one frame callback
 * that the first Add installs.
 */
#include "platform/anim/AnimTicker.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace engine::detail {

namespace {

// Built on first use, so it exists whichever file calls Add first.
std::vector<AnimTickable*>& Players() {
  static std::vector<AnimTickable*> players;
  return players;
}
bool ticking = false;
int callbackId = 0;

void TickAll(float deltaTime) {
  auto& players = Players();
  const float unscaled = Time::unscaledDeltaTime();
  ticking = true;
  // By index: players added by a tick are appended and run this frame too.
  for (size_t i = 0; i < players.size(); ++i)
    if (AnimTickable* p = players[i]) p->Tick(deltaTime, unscaled);
  ticking = false;
  std::erase(players, nullptr);
}

}  // namespace

void AnimTicker::Add(AnimTickable* player) {
  if (callbackId == 0) callbackId = Engine::AddFrameCallback(FramePhase::Scheduler, kOrder, TickAll);
  auto& players = Players();
  if (std::find(players.begin(), players.end(), player) == players.end()) players.push_back(player);
}

void AnimTicker::Remove(AnimTickable* player) {
  auto& players = Players();
  auto it = std::find(players.begin(), players.end(), player);
  if (it == players.end()) return;
  // Erasing during the loop would shift the list: with players A, B, C, if A removed itself, B
  // would move to index 0 and miss its tick.
  if (ticking)
    *it = nullptr;
  else
    players.erase(it);
}

}  // namespace engine::detail
