#include "platform/render/GraphicsQuality.h"

#include "platform/prefs/PreferenceStore.h"

namespace engine {

void GraphicsQuality::LoadSetting(bool softwareRenderer) {
  const int fallback = softwareRenderer ? 0 : 1;
  const int saved = PreferenceStore::Instance().GetInt(kPreferenceKey, fallback);
  current_ = saved == 0 ? GraphicsQualityLevel::Low : GraphicsQualityLevel::High;
}

void GraphicsQuality::Set(GraphicsQualityLevel level) {
  current_ = level;
  PreferenceStore::Instance().SetInt(kPreferenceKey, static_cast<int>(level));
}

}  // namespace engine
