#pragma once
// Levels, themes, theme orders, computer-driven car setups and the shop settings row.
#include "game/data/BeanDefinition.h"

namespace game {

// m_aiCars: CarAIBean ids placed at the start, also the pool of extra cars; m_offsetPos and
// m_eulerAngles: follow-camera offset and rotation (degrees), zero meaning the camera keeps its own.
#define LEVEL_BEAN_FIELDS(F)   \
  F(int, id)                   \
  F(LevelType, type)           \
  F(std::string, configPath)   \
  F(std::string, curveMapPath) \
  F(float, curveY)             \
  F(IntList, aiCars)           \
  F(Vec3, offsetPos)           \
  F(Vec3, eulerAngles)         \
  F(int, otherAINum)           \
  F(int, tips)                 \
  F(IntList, tryRandomCarIds)
ROADBRAWL_DECLARE_BEAN(LevelBean, 2092485434, LEVEL_BEAN_FIELDS)

// Fog components are 0..255; m_levels are LevelBean ids in play order.
#define THEME_BEAN_FIELDS(F)        \
  F(int, id)                        \
  F(std::string, skybox)            \
  F(bool, enableStamp)              \
  F(std::string, defaultTireEffect) \
  F(int, fogR)                      \
  F(int, fogG)                      \
  F(int, fogB)                      \
  F(std::string, icon)              \
  F(IntList, levels)
ROADBRAWL_DECLARE_BEAN(ThemeBean, 73081021, THEME_BEAN_FIELDS)

// Theme orders per platform and market; the game plays m_androidInland.
#define THEME_ALL_BEAN_FIELDS(F) \
  F(int, id)                     \
  F(IntList, iosInland)          \
  F(IntList, iosOversea)         \
  F(IntList, androidInland)      \
  F(IntList, androidOversea)
ROADBRAWL_DECLARE_BEAN(ThemeAllBean, 6426494, THEME_ALL_BEAN_FIELDS)

// Distances are world units; m_hideLayer names the physics layers the forward probe detects.
#define CAR_AI_BEAN_FIELDS(F)   \
  F(int, id)                    \
  F(int, carId)                 \
  F(int, level)                 \
  F(int, weaponLevel)           \
  F(int, remouldLevel)          \
  F(float, waitingDistance)     \
  F(float, approachDistance)    \
  F(float, approachSpeed)       \
  F(float, nearPursuitDistance) \
  F(float, backPursuitDistance) \
  F(float, pursuitWidth)        \
  F(float, idlingScale)         \
  F(float, sprintScale)         \
  F(float, speedScale)          \
  F(float, radarCastDistance)   \
  F(StringList, hideLayer)
ROADBRAWL_DECLARE_BEAN(CarAIBean, 271917060, CAR_AI_BEAN_FIELDS)

#define MAIN_BEAN_FIELDS(F) \
  F(int, id)                \
  F(IntList, shopMotorcycle)
ROADBRAWL_DECLARE_BEAN(MainBean, 1227442299, MAIN_BEAN_FIELDS)

}  // namespace game
