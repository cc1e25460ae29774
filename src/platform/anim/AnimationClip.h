#pragma once
// Keyframed animation of a node hierarchy. A clip is plain data (prefabs carry it as JSON, see
// README.md in this folder); sampling it writes local transform values and active flags of the
// nodes below a root, found by path ("" is the root itself, "Body/Arm_L" a descendant).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

enum class ClipProperty {
  PositionX,
  PositionY,
  PositionZ,
  EulerX,
  EulerY,
  EulerZ,
  RotationX,
  RotationY,
  RotationZ,
  RotationW,
  ScaleX,
  ScaleY,
  ScaleZ,
  Active,
};

// "localPosition.x" and friends; nullopt for an unknown name.
std::optional<ClipProperty> ParseClipProperty(std::string_view name);

struct ClipKeyframe {
  float time = 0.0f;
  float value = 0.0f;
};

struct ClipCurve {
  std::string path;
  ClipProperty property = ClipProperty::PositionX;
  std::vector<ClipKeyframe> keys;  // sorted by time

  // Linear between keys, held before the first and after the last; the active flag steps (the
  // value of the last key at or before `time`).
  float Evaluate(float time) const;
};

struct AnimationClip {
  std::string name;
  float length = 0.0f;  // seconds
  bool loop = false;
  std::vector<ClipCurve> curves;

  // Null `clip`-shaped JSON or bad fields give nullopt and a reason in `error`; never throws.
  static std::optional<AnimationClip> FromJson(const nlohmann::json& json, std::string& error);

  // Clip time for a play time: wrapped when looping, clamped to [0, length] otherwise.
  float WrapTime(float time) const;
  // Writes the clip's values at `time` (wrapped) onto the nodes below `root`.
  void SampleAnimation(Transform* root, float time) const;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
