/*
 * Builds an animator's parameters and layers from JSON and hands them to an Animator. FromJson
 * walks the document top down into a local controller and returns it only once every entry has
 * passed, so a caller never receives a half-read one. The first bad entry ends the walk with a
 * reason in `error`. The small readers at the top do the type checks, and a key that is absent
 * keeps the default already in its target. ApplyTo then registers the parameters before it sets
 * the layers.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using json = nlohmann::json;

// Each reader leaves `out` alone when the key is absent and fails on a value of the wrong type.
bool Str(const json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}
// Booleans count as 1 or 0, so a bool parameter's default can be written as true or false.
// Infinity and NaN are refused like a wrong type.
bool Num(const json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (it->is_boolean()) {
    out = it->get<bool>() ? 1.0f : 0.0f;
    return true;
  }
  if (!it->is_number() || !std::isfinite(it->get<double>())) return false;
  out = static_cast<float>(it->get<double>());
  return true;
}
bool Bool(const json& j, const char* key, bool& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}
// Null means either "absent" or "not an array", and only `ok` tells them apart, so test it before
// taking null for "no entries". The flag is cleared here and never set again, which lets one flag
// serve the whole parse as long as each failure returns at once.
const json* Arr(const json& j, const char* key, bool& ok) {
  auto it = j.find(key);
  if (it == j.end()) return nullptr;
  if (!it->is_array()) ok = false;
  return ok ? &*it : nullptr;
}

// The match is exact and case-sensitive: "float" is known, "Float" gives nullopt.
std::optional<AnimatorControllerParameterType> ParamType(const std::string& s) {
  if (s == "float") return AnimatorControllerParameterType::Float;
  if (s == "int") return AnimatorControllerParameterType::Int;
  if (s == "bool") return AnimatorControllerParameterType::Bool;
  if (s == "trigger") return AnimatorControllerParameterType::Trigger;
  return std::nullopt;
}

std::optional<AnimatorCondition::Mode> CondMode(const std::string& s) {
  using M = AnimatorCondition::Mode;
  if (s == "true") return M::True;
  if (s == "false") return M::False;
  if (s == "equals") return M::Equals;
  if (s == "notEqual") return M::NotEqual;
  if (s == "greater") return M::Greater;
  if (s == "less") return M::Less;
  if (s == "trigger") return M::Trigger;
  return std::nullopt;
}

}  // namespace

std::optional<AnimatorController> AnimatorController::FromJson(const json& j, const ClipLookup& clips,
                                                               std::string& error) {
  error.clear();
  // Returns nullopt itself, so `return fail(...)` sets the reason and the empty result in one
  // step.
  auto fail = [&error](std::string why) {
    error = std::move(why);
    return std::nullopt;
  };
  if (!j.is_object()) return fail("animator controller is not an object");
  AnimatorController c;
  bool ok = true;
  if (const json* params = Arr(j, "parameters", ok)) {
    for (const auto& p : *params) {
      AnimatorParameterDef def;
      std::string type = "float";
      // The chain stops at the first failed check. An absent name leaves def.name empty and is
      // caught by the same test as an empty one, while an absent type means float and an absent
      // default means 0.
      if (!p.is_object() || !Str(p, "name", def.name) || def.name.empty() || !Str(p, "type", type) ||
          !Num(p, "default", def.defaultValue))
        return fail("animator parameter needs a name, a type and a numeric default");
      auto t = ParamType(type);
      if (!t) return fail("animator parameter '" + def.name + "': unknown type '" + type + "'");
      def.type = *t;
      c.parameters.push_back(std::move(def));
    }
  }
  if (!ok) return fail("animator parameters is not an array");
  const json* layers = Arr(j, "layers", ok);
  // Unlike parameters, layers are required: absent, of the wrong type and empty all end here.
  if (!ok || !layers || layers->empty()) return fail("animator layers must be a non-empty array");
  for (const auto& lj : *layers) {
    AnimatorLayer layer;
    if (!lj.is_object() || !Str(lj, "name", layer.name) || !Num(lj, "weight", layer.weight) ||
        !Bool(lj, "ikPass", layer.ikPass) || !Str(lj, "defaultState", layer.defaultState))
      return fail("animator layer has a field of the wrong type");
    const std::string where = "animator layer '" + layer.name + "'";
    const json* states = Arr(lj, "states", ok);
    if (!ok) return fail(where + ": states is not an array");
    if (states) {
      for (const auto& sj : *states) {
        AnimatorState st;
        std::string clipName;
        if (!sj.is_object() || !Str(sj, "name", st.name) || st.name.empty() || !Str(sj, "clip", clipName) ||
            !Num(sj, "speed", st.speed) || !Bool(sj, "loop", st.loop) ||
            !Str(sj, "speedParameter", st.speedParameter))
          return fail(where + ": a state needs a name and fields of the right types");
        // A state may have no clip. Testing `clips` first turns an empty lookup into the "unknown
        // clip" error, because calling an empty std::function would throw.
        if (!clipName.empty()) {
          st.clip = clips ? clips(clipName) : nullptr;
          if (!st.clip) return fail(where + " state '" + st.name + "': unknown clip '" + clipName + "'");
        }
        layer.states.push_back(std::move(st));
      }
    }
    const json* transitions = Arr(lj, "transitions", ok);
    if (!ok) return fail(where + ": transitions is not an array");
    if (transitions) {
      for (const auto& tj : *transitions) {
        AnimatorTransition t;
        // Only the target is required; `from` may be absent and is then stored with its default.
        if (!tj.is_object() || !Str(tj, "from", t.from) || !Str(tj, "to", t.to) || t.to.empty() ||
            !Num(tj, "duration", t.duration) || !Bool(tj, "hasExitTime", t.hasExitTime) ||
            !Num(tj, "exitTime", t.exitTime))
          return fail(where + ": a transition needs a target and fields of the right types");
        const json* conds = Arr(tj, "conditions", ok);
        if (!ok) return fail(where + ": conditions is not an array");
        if (conds) {
          for (const auto& cj : *conds) {
            AnimatorCondition cond;
            // An absent mode means "true". For example, mode "greater" with threshold 2 is stored
            // as Mode::Greater and 2, and an unlisted word fails the whole controller.
            std::string mode = "true";
            if (!cj.is_object() || !Str(cj, "parameter", cond.parameter) || cond.parameter.empty() ||
                !Str(cj, "mode", mode) || !Num(cj, "threshold", cond.threshold))
              return fail(where + ": a condition needs a parameter and a mode");
            auto m = CondMode(mode);
            if (!m) return fail(where + ": unknown condition mode '" + mode + "'");
            cond.mode = *m;
            t.conditions.push_back(std::move(cond));
          }
        }
        layer.transitions.push_back(std::move(t));
      }
    }
    c.layers.push_back(std::move(layer));
  }
  return c;
}

void AnimatorController::ApplyTo(Animator& animator) const {
  for (const auto& p : parameters) animator.AddParameter(p.name, p.type, p.defaultValue);
  animator.SetLayers(layers);
}

}  // namespace engine
