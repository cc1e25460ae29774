// The project's physics layer table read from arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "QuietLog.h"
#include "platform/physics/PhysicsLayers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  auto& layers = engine::PhysicsLayers::Instance();
  layers.LoadJson(std::string_view(reinterpret_cast<const char*>(data), size));
  for (int i = 0; i < 32; ++i) layers.CollisionMask(i);
  layers.NameToLayer("Obstacle");
  // The layer table is one instance shared by the whole process, so it is reset to keep one
  // input's layers from affecting the next run.
  layers.ResetToDefaults();
  return 0;
}
