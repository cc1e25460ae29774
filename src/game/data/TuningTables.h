#pragma once
// Game-wide constants by fixed row id, texts in three languages, and sounds.
#include "game/data/BeanDefinition.h"

namespace game {

// A tuning row fills only the value its key needs; the others stay empty, zero or false.
#define ANYTHING_BEAN_FIELDS(F) \
  F(int, id)                    \
  F(int, intValue)              \
  F(IntList, intArray)          \
  F(float, floatValue)          \
  F(FloatList, floatArray)      \
  F(std::string, stringValue)   \
  F(StringList, stringArray)    \
  F(bool, boolValue)
ROADBRAWL_DECLARE_BEAN(AnythingBean, 700424081, ANYTHING_BEAN_FIELDS)

// Texts may hold the placeholders "{0}", "{1}", "{2}".
#define LANGUAGE_BEAN_FIELDS(F) \
  F(int, id)                    \
  F(std::string, chinese)       \
  F(std::string, chinese_tw)    \
  F(std::string, english)
ROADBRAWL_DECLARE_BEAN(LanguageBean, 87213260, LANGUAGE_BEAN_FIELDS)

// m_delay in seconds before the sound starts; m_volume 0..1.
#define SOUND_BEAN_FIELDS(F) \
  F(int, id)                 \
  F(std::string, clipPath)   \
  F(float, delay)            \
  F(float, volume)           \
  F(bool, IsLoop)
ROADBRAWL_DECLARE_BEAN(SoundBean, 407425029, SOUND_BEAN_FIELDS)

}  // namespace game
