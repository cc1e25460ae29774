#pragma once
// Global shader values: named floats and textures every material's shaders can read (the world
// curve, the shadow map). Names map to stable ids, so per-frame writes need no string work.
#include <string_view>

#include "platform/res/Texture2D.h"

namespace engine {

class Shader {
 public:
  // The same name always gives the same id (ids start at 1).
  static int PropertyToID(std::string_view name);

  static void SetGlobalFloat(int id, float value);
  static void SetGlobalFloat(std::string_view name, float value) {
    SetGlobalFloat(PropertyToID(name), value);
  }
  // 0 for a value never set.
  static float GetGlobalFloat(int id);
  static float GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }

  static void SetGlobalTexture(int id, Texture2DRef texture);
  static void SetGlobalTexture(std::string_view name, Texture2DRef texture) {
    SetGlobalTexture(PropertyToID(name), std::move(texture));
  }
  // Null for none.
  static Texture2DRef GetGlobalTexture(int id);
  static Texture2DRef GetGlobalTexture(std::string_view name) { return GetGlobalTexture(PropertyToID(name)); }

  // Forgets every value (tests, restarts); ids stay.
  static void ResetGlobals();
};

}  // namespace engine
