// The prefab reader and builder on arbitrary bytes: the input is parsed as a prefab that may nest
// itself, and every template that parses is instantiated and torn down again. The platform's
// component types are registered so their fields (setters, checks, resource loads) are reached.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/anim/AnimComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/res/Prefab.h"
#include "platform/res/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::Log::SetConsole(false);  // the error lines are expected here
    engine::RegisterPhysicsComponents();
    engine::RegisterAnimComponents();
    engine::RegisterResComponents();
    // Named resources (controllers, clips, materials) are looked up and found missing.
    engine::Resources::SetContentRoot("/nonexistent/fuzz-content");
    return true;
  }();
  (void)quiet;
  auto prefab = engine::PrefabTemplate::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                              "fuzz", "Fuzz/Input");
  if (prefab) {
    engine::GameObject* go = prefab->Instantiate(
        nullptr, [&](std::string_view path) { return path == "Fuzz/Input" ? prefab : nullptr; });
    if (!go) __builtin_trap();
    engine::Engine::Reset();
  }
  return 0;
}
