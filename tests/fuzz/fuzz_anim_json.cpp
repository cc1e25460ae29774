// Animation clips and animator controllers read from arbitrary JSON text: the first half of the
// input is a clip, the rest a controller whose states may name that clip.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t half = size / 2;
  auto clipJson = nlohmann::json::parse(text.substr(0, half), nullptr, false);
  auto controllerJson = nlohmann::json::parse(text.substr(half), nullptr, false);
  std::string error;
  std::shared_ptr<const engine::AnimationClip> clip;
  if (!clipJson.is_discarded()) {
    if (auto parsed = engine::AnimationClip::FromJson(clipJson, error)) {
      clip = std::make_shared<const engine::AnimationClip>(std::move(*parsed));
    }
  }
  if (!controllerJson.is_discarded()) {
    engine::AnimatorController::FromJson(
        controllerJson, [&](std::string_view name) { return clip && clip->name == name ? clip : nullptr; },
        error);
  }
  return 0;
}
