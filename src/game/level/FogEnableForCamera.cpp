#include "game/level/FogEnableForCamera.h"

#include "platform/render/RenderSettings.h"

namespace game {

// The camera raises these only on enabled components, so a disabled one leaves the scene-wide
// switch alone; enabled() is still what is asked for, in case a camera calls every component.
void FogEnableForCamera::OnPreRender() {
  savedFog_ = engine::RenderSettings::fog();
  engine::RenderSettings::SetFog(enabled());
}

void FogEnableForCamera::OnPostRender() { engine::RenderSettings::SetFog(savedFog_); }

}  // namespace game
