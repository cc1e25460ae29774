#pragma once
// The layers and parameters of an Animator as prefab data (JSON layout in README.md). States name
// their clips; the caller resolves the names (usually from the clips the same prefab carries).
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"

namespace engine {

struct AnimatorParameterDef {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultValue = 0.0f;
};

struct AnimatorController {
  std::vector<AnimatorParameterDef> parameters;
  std::vector<AnimatorLayer> layers;

  using ClipLookup = std::function<ClipPtr(std::string_view name)>;
  // nullopt and a reason in `error` for bad input or a clip the lookup does not know; never throws.
  static std::optional<AnimatorController> FromJson(const nlohmann::json& json, const ClipLookup& clips,
                                                    std::string& error);
  // Gives the animator these layers and parameters.
  void ApplyTo(Animator& animator) const;
};

}  // namespace engine
