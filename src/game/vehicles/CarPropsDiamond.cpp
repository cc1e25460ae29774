/*
 * Turns the death of a car into a payout that does not wait for its animation. OnDead runs from
 * the car's callback, spawns the diamonds around the wreck, gives each a delayed FlyToHost and
 * credits the full count in the same call through Pay. LivingHost is asked once at the death and
 * again as each diamond sets off, since the player's car can die in between.
 */
#include "game/vehicles/CarPropsDiamond.h"

#include <algorithm>
#include <array>

#include "game/archive/Archive.h"
#include "game/data/RewardItem.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/services/AnalyticsManager.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {

Car* LivingHost() {
  if (!LevelRuntime::Instance) return nullptr;
  Car* host = LevelRuntime::Instance->host.Get();
  return host && !host->IsDead() ? host : nullptr;
}

}  // namespace

void CarPropsDiamond::OnDead() {
  if (paid_) return;
  Car* host = LivingHost();
  if (!host) return;
  // Set only once a living host is found, so a death without one leaves the flag clear. It comes
  // before the count check, so an empty carrier is settled too.
  paid_ = true;
  if (count <= 0) {
    // A negative amount would take diamonds away from the player.
    if (count < 0)
      engine::Log::Errorf("CarPropsDiamond: \"{}\" carries {} diamonds", gameObject()->name(), count);
    return;
  }
  LevelRuntime* runtime = LevelRuntime::Instance.Get();
  const engine::Vector3 origin = transform()->position();
  // The cap limits the show only: a count of 40 spawns at most 25 diamonds and still pays 40.
  const int flying = std::min(count, kMaxFlying);
  for (int i = 0; i < flying; ++i) {
    engine::GameObject* diamond = ResHelper::Instantiate(eftDiamondPath, runtime->transform());
    if (!diamond) break;  // logged by ResHelper; the reward does not depend on the show
    const float x = engine::Random::Range(-4.0f, 4.0f);
    const float y = engine::Random::Range(0.0f, 2.0f);
    diamond->transform()->SetPosition(origin + engine::Vector3{x, y, 0});
    // The last of 25 diamonds sets off at 0.7 + 0.02 * 24 = 1.18 s.
    engine::Tweens::DelayedCall(diamond, kFlyDelay + kFlyStagger * static_cast<float>(i),
                                [diamond] { FlyToHost(diamond); });
  }
  Pay();
}

void CarPropsDiamond::FlyToHost(engine::GameObject* diamond) {
  Car* host = LivingHost();
  if (!host) {
    engine::Destroy(diamond);
    return;
  }
  engine::Transform* node = diamond->transform();
  // Under the host the path runs in its local space, so the diamond keeps up while the car drives.
  node->SetParent(host->transform(), true);
  const engine::Vector3 p0 = node->localPosition();
  const engine::Vector3 e{0, 1.3f + engine::Random::Range(-0.4f, 0.7f), 0};
  const float dx = engine::Random::Range(-5.0f, 5.0f);
  const float dy = engine::Random::Range(0.0f, 2.0f);
  // Before the random offset this point lies 60% of the way: from z 10 to z 0 it sits at z 4.
  const engine::Vector3 p1 = p0 + (e - p0) * 0.6f + engine::Vector3{dx, dy, 0};
  const std::array<engine::Vector3, 4> points{p0, p1, e, e};
  engine::PathOptions options;
  options.lookAhead = 0.01f;
  engine::Tweens::LocalPath(node, points, kFlyTime, options).OnComplete([diamond] {
    ResHelper::PlaySound(kArriveSound);
    engine::Destroy(diamond);
  });
}

void CarPropsDiamond::Pay() {
  LevelRuntime* runtime = LevelRuntime::Instance.Get();
  if (runtime->levelCfg.type() == LevelType::Diamond) {
    // Paid out by the end window.
    runtime->statistics.curLevelGetDiamond += count;
    return;
  }
  // Added before the event is logged, so item_left already includes this payout.
  Archive::AddDiamond(count);
  AnalyticsManager::LogEvent("gt_get_coins",
                             Params{{"map_level", Archive::TotalPassLevelCount() + 1},
                                    {"item_id", RewardItem::kDiamondItemId},
                                    {"item_num", count},
                                    {"item_left", Archive::GetItemCount(RewardItem::kDiamondItemId)},
                                    {"method", "normal_result"}});
}

}  // namespace game
