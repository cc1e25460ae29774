#pragma once
// An image loaded from outside the UI packages for a loader, shared by the loaders that show it.
#include <string>

namespace game {

struct ExternalTexture {
  std::string url;
  float width = 0.0f, height = 0.0f;
  int refCount = 1;  // lowered by one each time a loader lets go of it
};

}  // namespace game
