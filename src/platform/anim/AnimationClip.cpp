/*
 * Reads animation clips from JSON and evaluates their curves at a given time. FromJson checks the
 * clip and sorts the keys of each curve, which ClipCurve::Evaluate relies on for its binary
 * search. SampleAnimation turns a playing time into a time within the clip, then has a Pose sample
 * the curves and apply the result.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/anim/Pose.h"

namespace engine {

namespace {

struct PropertyName {
  std::string_view name;
  ClipProperty property;
};

// The property names a clip may use; one not listed here makes FromJson reject the whole clip.
constexpr PropertyName kPropertyNames[] = {
    {"localPosition.x", ClipProperty::PositionX}, {"localPosition.y", ClipProperty::PositionY},
    {"localPosition.z", ClipProperty::PositionZ}, {"localEulerAngles.x", ClipProperty::EulerX},
    {"localEulerAngles.y", ClipProperty::EulerY}, {"localEulerAngles.z", ClipProperty::EulerZ},
    {"localRotation.x", ClipProperty::RotationX}, {"localRotation.y", ClipProperty::RotationY},
    {"localRotation.z", ClipProperty::RotationZ}, {"localRotation.w", ClipProperty::RotationW},
    {"localScale.x", ClipProperty::ScaleX},       {"localScale.y", ClipProperty::ScaleY},
    {"localScale.z", ClipProperty::ScaleZ},       {"active", ClipProperty::Active},
};

// Booleans count as 1 and 0, so keys of the active property can be written as true and false. NaN
// is refused along with infinities; it has no order and would upset the key sort.
bool ReadNumber(const nlohmann::json& j, float& out) {
  if (j.is_boolean()) {
    out = j.get<bool>() ? 1.0f : 0.0f;
    return true;
  }
  if (!j.is_number()) return false;
  double v = j.get<double>();
  if (!std::isfinite(v)) return false;
  out = static_cast<float>(v);
  return true;
}

// Accepts [0.5, 2] or an object with time 0.5 and value 2. After a failure the key may be half
// filled, so the caller must drop it.
bool ReadKey(const nlohmann::json& j, ClipKeyframe& key) {
  if (j.is_array() && j.size() == 2) return ReadNumber(j[0], key.time) && ReadNumber(j[1], key.value);
  if (j.is_object() && j.contains("time") && j.contains("value"))
    return ReadNumber(j["time"], key.time) && ReadNumber(j["value"], key.value);
  return false;
}

}  // namespace

std::optional<ClipProperty> ParseClipProperty(std::string_view name) {
  for (const auto& p : kPropertyNames)
    if (p.name == name) return p.property;
  return std::nullopt;
}

float ClipCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key strictly later than time; the tests above guarantee that it and the one
  // before it exist. For keys (0, 10) and (2, 20), time 0.5 gives f = 0.25 and the value 12.5.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const ClipKeyframe& k) { return t < k.time; });
  auto prev = next - 1;
  // On/off does not blend: the earlier value holds until the next key.
  if (property == ClipProperty::Active) return prev->value;
  float span = next->time - prev->time;
  if (span <= 0.0f) return next->value;
  float f = (time - prev->time) / span;
  return prev->value + (next->value - prev->value) * f;
}

// The first error ends parsing with no clip at all, so a caller never gets one with some curves
// missing. Name, loop, curves, path and length may be absent; a curve's property and keys may not.
std::optional<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, std::string& error) {
  error.clear();
  if (!json.is_object()) {
    error = "clip is not an object";
    return std::nullopt;
  }
  AnimationClip clip;
  if (auto it = json.find("name"); it != json.end()) {
    if (!it->is_string()) {
      error = "clip name is not a string";
      return std::nullopt;
    }
    clip.name = it->get<std::string>();
  }
  if (auto it = json.find("loop"); it != json.end()) {
    if (!it->is_boolean()) {
      error = "clip '" + clip.name + "': loop is not a boolean";
      return std::nullopt;
    }
    clip.loop = it->get<bool>();
  }
  float lastKey = 0.0f;
  if (auto it = json.find("curves"); it != json.end()) {
    if (!it->is_array()) {
      error = "clip '" + clip.name + "': curves is not an array";
      return std::nullopt;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const auto& c = (*it)[i];
      const std::string where = "clip '" + clip.name + "' curve " + std::to_string(i);
      if (!c.is_object()) {
        error = where + ": not an object";
        return std::nullopt;
      }
      ClipCurve curve;
      if (auto p = c.find("path"); p != c.end()) {
        if (!p->is_string()) {
          error = where + ": path is not a string";
          return std::nullopt;
        }
        curve.path = p->get<std::string>();
      }
      auto prop = c.find("property");
      std::optional<ClipProperty> parsed;
      if (prop != c.end() && prop->is_string()) parsed = ParseClipProperty(prop->get<std::string>());
      if (!parsed) {
        error = where + ": unknown or missing property";
        return std::nullopt;
      }
      curve.property = *parsed;
      auto keys = c.find("keys");
      if (keys == c.end() || !keys->is_array() || keys->empty()) {
        error = where + ": keys must be a non-empty array";
        return std::nullopt;
      }
      for (const auto& k : *keys) {
        ClipKeyframe key;
        if (!ReadKey(k, key) || key.time < 0.0f) {
          error = where + ": a key is not [time >= 0, value]";
          return std::nullopt;
        }
        curve.keys.push_back(key);
      }
      // A stable sort keeps keys with equal times in file order, which allows a jump: with (0, 0),
      // (1, 0), (1, 5), (2, 5), the value is 0 just before time 1 and 5 at time 1.
      std::stable_sort(curve.keys.begin(), curve.keys.end(),
                       [](const ClipKeyframe& a, const ClipKeyframe& b) { return a.time < b.time; });
      lastKey = std::max(lastKey, curve.keys.back().time);
      clip.curves.push_back(std::move(curve));
    }
  }
  // The last key sets the length unless the JSON gives one, which may be longer, to hold the last
  // values, or shorter, to cut keys off.
  clip.length = lastKey;
  if (auto it = json.find("length"); it != json.end()) {
    if (!ReadNumber(*it, clip.length) || clip.length < 0.0f) {
      error = "clip '" + clip.name + "': length is not a number >= 0";
      return std::nullopt;
    }
  }
  return clip;
}

// With length 2, a looping clip maps 5 to 1, -0.5 to 1.5 and exactly 2 to 0; a one-shot clamps, so
// 2 stays 2 and 5 becomes 2.
float AnimationClip::WrapTime(float time) const {
  if (length <= 0.0f) return 0.0f;
  if (loop) {
    float t = std::fmod(time, length);
    return t < 0.0f ? t + length : t;
  }
  return std::clamp(time, 0.0f, length);
}

void AnimationClip::SampleAnimation(Transform* root, float time) const {
  // Clips sampled every frame reuse one pose's buffers; Apply never samples again, so one is enough.
  thread_local Pose pose;
  // The pose outlives each call, so what the previous clip left in it must go before this one is
  // sampled.
  pose.Clear();
  pose.Sample(*this, root, WrapTime(time));
  pose.Apply();
}

}  // namespace engine
