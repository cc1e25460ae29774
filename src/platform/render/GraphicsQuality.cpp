/*
 * Holds the quality level for the whole process, loading and saving it through the preference
 * store, and derives the scene's shrink factor from it.
 */
#include "platform/render/GraphicsQuality.h"

#include <cmath>

#include "platform/prefs/PreferenceStore.h"

namespace engine {

void GraphicsQuality::LoadSetting(bool softwareRenderer) {
  const int fallback = softwareRenderer ? 0 : 1;
  const int saved = PreferenceStore::Instance().GetInt(kPreferenceKey, fallback);
  // Any saved value other than 0 counts as high.
  current_ = saved == 0 ? GraphicsQualityLevel::Low : GraphicsQualityLevel::High;
}

void GraphicsQuality::Set(GraphicsQualityLevel level) {
  current_ = level;
  PreferenceStore::Instance().SetInt(kPreferenceKey, static_cast<int>(level));
}

int GraphicsQuality::sceneDivisor(int drawableWidth, int drawableHeight) {
  if (current_ != GraphicsQualityLevel::Low || drawableWidth <= 0 || drawableHeight <= 0) return 1;
  const double pixels = static_cast<double>(drawableWidth) * drawableHeight;
  // For 1920x1080, divisor 2 gives 518400 pixels, exactly the limit, so the loop stops there.
  int divisor = 1;
  while (pixels / (static_cast<double>(divisor) * divisor) > kLowScenePixels) ++divisor;
  return divisor;
}

}  // namespace engine
