/*
 * Each id is built under one lock, so concurrent callers cannot read the same counter value.
 */
#include "game/core/IdAssginer.h"

namespace game {

int64_t IdAssginer::getId(IdType type) {
  std::lock_guard<std::mutex> lock(mLock);
  auto [it, inserted] = mIds.try_emplace(type, Default_ID_Begin);
  const int64_t value = it->second;
  it->second = value + 1;
  constexpr uint64_t kCounterMask = (uint64_t{1} << 56) - 1;
  const uint64_t kind = static_cast<uint64_t>(static_cast<uint8_t>(static_cast<int>(type)));
  // The mask keeps the counter out of the kind byte: ActorId at 100 gives 144115188075855972.
  return static_cast<int64_t>((kind << 56) | (static_cast<uint64_t>(value) & kCounterMask));
}

void IdAssginer::Reset() {
  std::lock_guard<std::mutex> lock(mLock);
  mIds.clear();
}

}  // namespace game
