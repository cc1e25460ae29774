#pragma once
// Items, reward entries and the rows of the daily and ad-driven reward features. Every reward is a
// list of RewardItemBean ids.
#include "game/data/BeanDefinition.h"

namespace game {

// Item 1 is diamonds, item 2 coins; each car's shards are the item named by its m_suiPianId.
#define ITEM_BEAN_FIELDS(F)  \
  F(int, id)                 \
  F(int, nameId)             \
  F(std::string, icon)       \
  F(std::string, bgIcon)     \
  F(std::string, packIcon)   \
  F(std::string, packBgIcon) \
  F(std::string, quality)    \
  F(int, typeLangId)         \
  F(bool, showInBackage)
ROADBRAWL_DECLARE_BEAN(itemBean, 55452937, ITEM_BEAN_FIELDS)

// m_count is [low, high): the amount paid is drawn when the reward is paid; equal bounds pay exactly low.
#define REWARD_ITEM_BEAN_FIELDS(F) \
  F(int, id)                       \
  F(int, itemId)                   \
  F(IntList, count)
ROADBRAWL_DECLARE_BEAN(RewardItemBean, 769485369, REWARD_ITEM_BEAN_FIELDS)

#define SIGNIN_BEAN_FIELDS(F) \
  F(int, id)                  \
  F(IntList, rewardIds)
ROADBRAWL_DECLARE_BEAN(signinBean, 203648868, SIGNIN_BEAN_FIELDS)

#define WATCH_AD_REWARD_BEAN_FIELDS(F) \
  F(int, id)                           \
  F(int, adCount)                      \
  F(IntList, rewardIds)
ROADBRAWL_DECLARE_BEAN(watchAdRewardBean, 197196064, WATCH_AD_REWARD_BEAN_FIELDS)

// m_randomCount entries are drawn from the pool per opening, without repetition.
#define DAY_FREE_BEAN_FIELDS(F) \
  F(int, id)                    \
  F(std::string, bgIcon)        \
  F(std::string, Icon)          \
  F(int, name)                  \
  F(int, descId)                \
  F(IntList, rewardPoolIds)     \
  F(int, randomCount)           \
  F(int, dayLimitCount)
ROADBRAWL_DECLARE_BEAN(dayFreeBean, 812962558, DAY_FREE_BEAN_FIELDS)

#define LIMIT_TIME_REWARD_BEAN_FIELDS(F) \
  F(int, id)                             \
  F(std::string, bgIcon)                 \
  F(std::string, icon)                   \
  F(int, name)                           \
  F(int, desc)                           \
  F(IntList, rewardIds)                  \
  F(int, needAdCount)                    \
  F(int, limitTime)
ROADBRAWL_DECLARE_BEAN(limitTimeRewardBean, 679418717, LIMIT_TIME_REWARD_BEAN_FIELDS)

// One row per rank-tier level in ascending order; m_bigRank counts from 1.
#define RANK_BEAN_FIELDS(F) \
  F(int, id)                \
  F(int, bigRank)           \
  F(IntList, rewardIds)     \
  F(int, toNextNeedStar)
ROADBRAWL_DECLARE_BEAN(rankBean, 2043215110, RANK_BEAN_FIELDS)

}  // namespace game
