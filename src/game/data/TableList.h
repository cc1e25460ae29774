#pragma once
// The 21 tables in the declaration order of the table owner. T(Name) stands for row type Name##Bean
// and container Name##Container.
#include "game/data/LevelTables.h"
#include "game/data/RewardTables.h"
#include "game/data/TuningTables.h"
#include "game/data/VehicleTables.h"

#define ROADBRAWL_TABLES(T) \
  T(Language)               \
  T(Anything)               \
  T(CarAI)                  \
  T(Main)                   \
  T(Sound)                  \
  T(Theme)                  \
  T(Level)                  \
  T(signin)                 \
  T(watchAdReward)          \
  T(dayFree)                \
  T(limitTimeReward)        \
  T(RewardItem)             \
  T(ThemeAll)               \
  T(rank)                   \
  T(CarRemould)             \
  T(Weapon)                 \
  T(Bullet)                 \
  T(WeaponLevel)            \
  T(CarAttribute)           \
  T(Car)                    \
  T(item)
