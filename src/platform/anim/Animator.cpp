/*
 * Advances a stack of layered animation state machines and writes one blended pose to the object's
 * node hierarchy. Each layer has an entry in layers_ (the setup) and one at the same index in
 * runtime_ (state, play time, running fade); ResetLayers rebuilds the second from the first, so
 * the two stay the same length. Setters and Play or CrossFade only change stored values, and
 * Evaluate turns them into motion. It undoes last frame's IK turns, takes transitions, advances
 * time, samples and blends the layers, applies root motion and the pose, then collects IK goals
 * and applies them. Parameters are shared by the layers and kept as floats whatever their type.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace engine {

int Animator::StringToHash(std::string_view name) {
  // Unsigned arithmetic wraps modulo 2^32 by definition; the final cast may give a negative id,
  // which is fine because ids are only compared for equality.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::SetLayers(std::vector<AnimatorLayer> layers) {
  // The runtime entries must be rebuilt together with the layers, since the other methods check an
  // index against layerCount() and then use it on runtime_ too.
  layers_ = std::move(layers);
  ResetLayers();
}

void Animator::Rebind() {
  // Layer weights are not restored here; SetLayerWeight writes into layers_ itself, so a changed
  // weight survives a rebind.
  for (auto& p : parameters_) p.value = p.defaultValue;
  ResetLayers();
}

void Animator::ResetLayers() {
  runtime_.assign(layers_.size(), LayerRuntime{});
  for (size_t i = 0; i < layers_.size(); ++i) {
    const auto& l = layers_[i];
    // State -1 means the layer has nothing to play, and Evaluate skips it. An unnamed default
    // picks state 0 if there is one. A named default that is not found is logged and replaced by
    // state 0, unless the layer has no states at all.
    int s =
        l.defaultState.empty() ? (l.states.empty() ? -1 : 0) : FindState(static_cast<int>(i), l.defaultState);
    if (s < 0 && !l.states.empty()) {
      Log::Errorf("Animator on '{}': default state '{}' of layer '{}' is missing", name(), l.defaultState,
                  l.name);
      s = 0;
    }
    runtime_[i].state = s;
  }
}

void Animator::AddParameter(std::string paramName, AnimatorControllerParameterType type, float defaultValue) {
  int hash = StringToHash(paramName);
  // Adding a known name again replaces its type and resets both its current and its default value,
  // so there is one entry per hash.
  for (auto& p : parameters_)
    if (p.hash == hash) {
      p.type = type;
      p.value = p.defaultValue = defaultValue;
      return;
    }
  parameters_.push_back({std::move(paramName), hash, type, defaultValue, defaultValue});
}

bool Animator::HasParameter(std::string_view paramName) const {
  return FindParameter(StringToHash(paramName)) != nullptr;
}

// Used by the calls that change a layer; the read-only queries do their own range check and return
// a neutral value without logging.
bool Animator::ValidLayer(int layer, const char* what) const {
  if (layer >= 0 && layer < layerCount()) return true;
  Log::Errorf("Animator on '{}': {} on missing layer {}", gameObject() ? name() : std::string(), what, layer);
  return false;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (ValidLayer(layer, "SetLayerWeight")) layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}

// Silent lookup without a type check, behind the getters and conditions. GetFloat on a bool
// parameter therefore reads 0 or 1, and an unknown id reads as 0.
const Animator::Parameter* Animator::FindParameter(int id) const {
  for (const auto& p : parameters_)
    if (p.hash == id) return &p;
  return nullptr;
}

// Lookup for the setters: the type must match too, otherwise the mistake is logged and null makes
// the setter do nothing.
Animator::Parameter* Animator::FindParameter(int id, AnimatorControllerParameterType type, const char* what) {
  for (auto& p : parameters_)
    if (p.hash == id) {
      if (p.type == type) return &p;
      Log::Errorf("Animator on '{}': {} on parameter '{}' of another type", name(), what, p.name);
      return nullptr;
    }
  Log::Errorf("Animator on '{}': {} on a parameter that does not exist (hash {})", name(), what, id);
  return nullptr;
}

void Animator::SetFloat(int id, float value) {
  if (auto* p = FindParameter(id, AnimatorControllerParameterType::Float, "SetFloat")) p->value = value;
}
float Animator::GetFloat(int id) const {
  const auto* p = FindParameter(id);
  return p ? p->value : 0.0f;
}
void Animator::SetBool(int id, bool value) {
  if (auto* p = FindParameter(id, AnimatorControllerParameterType::Bool, "SetBool"))
    p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(int id) const {
  const auto* p = FindParameter(id);
  return p && p->value != 0.0f;
}
void Animator::SetInteger(int id, int value) {
  if (auto* p = FindParameter(id, AnimatorControllerParameterType::Int, "SetInteger"))
    p->value = static_cast<float>(value);
}
int Animator::GetInteger(int id) const {
  const auto* p = FindParameter(id);
  // Rounds to the nearest integer instead of truncating, so a float parameter holding 2.6 reads as
  // 3.
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}
void Animator::SetTrigger(int id) {
  if (auto* p = FindParameter(id, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->value = 1.0f;
}
void Animator::ResetTrigger(int id) {
  if (auto* p = FindParameter(id, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->value = 0.0f;
}

// The layer index must already be valid. With duplicate names the first state wins, and -1 means
// not found.
int Animator::FindState(int layer, std::string_view stateName) const {
  const auto& states = layers_[layer].states;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!ValidLayer(layer, "Play")) return;
  int s = FindState(layer, stateName);
  if (s < 0) {
    Log::Errorf("Animator on '{}': Play of missing state '{}'", name(), stateName);
    return;
  }
  auto& rt = runtime_[layer];
  rt.state = s;
  const auto& st = layers_[layer].states[s];
  // Normalised time becomes seconds: 0.5 in a 2 s clip starts at 1 s. A state without a clip has
  // no length to scale by and starts at 0.
  rt.time = st.clip ? normalizedTime * st.clip->length : 0.0f;
  rt.fromState = -1;
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer, float normalizedTime) {
  if (!ValidLayer(layer, "CrossFade")) return;
  int s = FindState(layer, stateName);
  if (s < 0) {
    Log::Errorf("Animator on '{}': CrossFade to missing state '{}'", name(), stateName);
    return;
  }
  StartFade(layer, s, duration, normalizedTime);
}

void Animator::StartFade(int layer, int state, float duration, float normalizedTime) {
  auto& rt = runtime_[layer];
  const auto& st = layers_[layer].states[state];
  float startTime = st.clip ? normalizedTime * st.clip->length : 0.0f;
  // With no duration, or no state to fade from, this is a plain cut. As a result fadeDuration is
  // above zero whenever fromState is set, which the divisions in Evaluate rely on.
  if (duration <= 0.0f || rt.state < 0) {
    rt.state = state;
    rt.time = startTime;
    rt.fromState = -1;
    return;
  }
  // The current state and time must be copied before they are overwritten. Only two states are
  // tracked, so a fade to C started during a fade from A to B runs from B to C and A drops out.
  rt.fromState = rt.state;
  rt.fromTime = rt.time;
  rt.state = state;
  rt.time = startTime;
  rt.fadeDuration = duration;
  rt.fadeElapsed = 0.0f;
}

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
  AnimatorStateInfo info;
  if (state < 0) return info;
  const auto& st = layers_[layer].states[state];
  info.name = st.name;
  info.shortNameHash = StringToHash(st.name);
  info.length = st.clip ? st.clip->length : 0.0f;
  // The time is not wrapped, so 5 s in a 2 s clip gives 2.5. A missing or zero-length clip gives
  // 0, which also keeps the division valid.
  info.normalizedTime = info.length > 0.0f ? time / info.length : 0.0f;
  info.speed = StateSpeed(layer, state);
  info.loop = st.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const auto& rt = runtime_[layer];
  // While fading, the state faded out of still counts as current, as callers expect.
  return rt.fromState >= 0 ? Info(layer, rt.fromState, rt.fromTime) : Info(layer, rt.state, rt.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const auto& rt = runtime_[layer];
  return rt.fromState >= 0 ? Info(layer, rt.state, rt.time) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && runtime_[layer].fromState >= 0;
}

bool Animator::ConditionsHold(const AnimatorTransition& t, const LayerRuntime& rt) const {
  if (t.hasExitTime) {
    // The layer index is recovered from the position of rt in runtime_, so rt must be a reference
    // to an element of that vector and not a copy. As normalised time keeps growing over loops, an
    // exit time of 0.75 on a 2 s clip played forwards holds from 1.5 s onwards, not just near that
    // point of each cycle.
    float nt = Info(static_cast<int>(&rt - runtime_.data()), rt.state, rt.time).normalizedTime;
    if (nt < t.exitTime) return false;
  } else if (t.conditions.empty()) {
    return false;  // would fire every frame
  }
  for (const auto& c : t.conditions) {
    const Parameter* p = FindParameter(StringToHash(c.parameter));
    // An unknown parameter blocks the transition in every mode, False included.
    if (!p) return false;
    using M = AnimatorCondition::Mode;
    bool ok = false;
    switch (c.mode) {
      case M::True:
      // A trigger is tested like a bool here; testing must not clear it, because a later condition
      // may still fail. ConsumeTriggers does that once the transition is taken.
      case M::Trigger:
        ok = p->value != 0.0f;
        break;
      case M::False:
        ok = p->value == 0.0f;
        break;
      case M::Equals:
        ok = p->value == c.threshold;
        break;
      case M::NotEqual:
        ok = p->value != c.threshold;
        break;
      case M::Greater:
        ok = p->value > c.threshold;
        break;
      case M::Less:
        ok = p->value < c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Goes by the parameter's type, not the condition's mode, so a True condition on a trigger uses it
// up as well. Parameters are shared and layers run in order, so a trigger spent by layer 0 is
// already gone for layer 1 in the same frame.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const auto& c : t.conditions)
    for (auto& p : parameters_)
      if (p.type == AnimatorControllerParameterType::Trigger && p.name == c.parameter) p.value = 0.0f;
}

// The parameter scales the state's own speed: speed 1.5 with a parameter of -1 plays at -1.5. A
// missing or non-float parameter leaves the state's speed unchanged.
float Animator::StateSpeed(int layer, int state) const {
  const auto& st = layers_[layer].states[state];
  if (st.speedParameter.empty()) return st.speed;
  const Parameter* p = FindParameter(StringToHash(st.speedParameter));
  return p && p->type == AnimatorControllerParameterType::Float ? st.speed * p->value : st.speed;
}

void Animator::SampleState(int layer, int state, float time, Pose& out) const {
  const auto& st = layers_[layer].states[state];
  if (!st.clip) return;
  float t = time;
  if (st.clip->length > 0.0f) {
    if (st.loop)
      t = std::fmod(time, st.clip->length);
    else
      t = std::clamp(time, 0.0f, st.clip->length);
    // fmod keeps the sign of its input, so backwards play needs this shift: -0.5 s in a 2 s loop
    // becomes 1.5 s.
    if (t < 0.0f) t += st.clip->length;
  }
  out.Sample(*st.clip, transform(), t);
}

Vector3 Animator::RootDelta(int layer, int state, float from, float to) const {
  const auto& st = layers_[layer].states[state];
  if (!st.clip || st.clip->length <= 0.0f || from == to) return Vector3::zero;
  const AnimationClip& clip = *st.clip;
  const float len = clip.length;
  auto at = [&clip](float t) {
    Vector3 v;
    for (const auto& c : clip.curves) {
      if (!c.path.empty()) continue;
      if (c.property == ClipProperty::PositionX) v.x = c.Evaluate(t);
      if (c.property == ClipProperty::PositionY) v.y = c.Evaluate(t);
      if (c.property == ClipProperty::PositionZ) v.z = c.Evaluate(t);
    }
    return v;
  };
  if (!st.loop) return at(std::clamp(to, 0.0f, len)) - at(std::clamp(from, 0.0f, len));
  // Whole cycles passed plus the partial ends, so a looping walk keeps going forward.
  const float c0 = std::floor(from / len), c1 = std::floor(to / len);
  // With a 2 s clip moving 0 to 3 linearly, going from 1.5 s to 2.5 s gives 3 * 1 + 0.75 - 2.25 =
  // 1.5. Because floor rounds down, the same sum works for backwards play and negative times.
  const Vector3 cycle = at(len) - at(0.0f);
  return cycle * (c1 - c0) + at(to - c1 * len) - at(from - c0 * len);
}

void Animator::Evaluate(float deltaTime) {
  if (!gameObject()) return;
  // Before sampling: a clip keying part of a rotation keeps the rest from the node as it is.
  RestoreIkNodes();
  const float dt = deltaTime * speed;
  Pose& result = scratch_;
  result.Clear();
  Vector3 rootMotion;
  for (int li = 0; li < layerCount(); ++li) {
    auto& rt = runtime_[li];
    const auto& layer = layers_[li];
    if (rt.state < 0) continue;
    // A transition out of the target state may start once a fade into it is done.
    if (rt.fromState < 0) {
      for (const auto& t : layer.transitions) {
        const std::string& cur = layer.states[rt.state].name;
        // A named source must be the current state; an unnamed one matches any state but the
        // target itself. The first transition in list order that passes is taken, at most one per
        // layer and call.
        if (!t.from.empty() ? t.from != cur : t.to == cur) continue;
        if (!ConditionsHold(t, rt)) continue;
        int target = FindState(li, t.to);
        // Checked before ConsumeTriggers, so a transition to an unknown state does not use up its
        // triggers.
        if (target < 0) continue;
        ConsumeTriggers(t);
        StartFade(li, target, t.duration, 0.0f);
        break;
      }
    }
    // Taken after a possible StartFade, so root motion covers only this step and not the jump to
    // the new state's start time.
    const float t0 = rt.time, from0 = rt.fromTime;
    rt.time += dt * StateSpeed(li, rt.state);
    if (rt.fromState >= 0) {
      rt.fromTime += dt * StateSpeed(li, rt.fromState);
      // The absolute value lets a fade finish during backwards play too. With a 0.25 s fade and
      // 0.1 s steps the target's share is 0.4, then 0.8, and the third step ends the fade.
      rt.fadeElapsed += std::abs(dt);
      if (rt.fadeElapsed >= rt.fadeDuration) rt.fromState = -1;
    }
    if (li == 0 && applyRootMotion) {
      if (rt.fromState >= 0) {
        float w = rt.fadeElapsed / rt.fadeDuration;
        rootMotion = RootDelta(0, rt.fromState, from0, rt.fromTime) * (1.0f - w) +
                     RootDelta(0, rt.state, t0, rt.time) * w;
      } else {
        rootMotion = RootDelta(0, rt.state, t0, rt.time);
      }
    }
    Pose& lp = layerPose_;
    lp.Clear();
    if (rt.fromState >= 0) {
      SampleState(li, rt.fromState, rt.fromTime, lp);
      scratchFrom_.Clear();
      SampleState(li, rt.state, rt.time, scratchFrom_);
      lp.BlendTowards(scratchFrom_, rt.fadeElapsed / rt.fadeDuration);
    } else {
      SampleState(li, rt.state, rt.time, lp);
    }
    if (li == 0)
      result.BlendTowards(lp, 1.0f);
    else
      result.BlendTowards(lp, std::clamp(layer.weight, 0.0f, 1.0f), true);
  }
  // The object's own position curves are root motion: applied as a change when asked for, never
  // written as a position (that would pull a walker back to where its clip starts).
  result.DropPosition(transform());
  if (applyRootMotion)
    transform()->SetLocalPosition(transform()->localPosition() + transform()->localRotation() * rootMotion);
  result.Apply();
  // Cleared once before all the passes, so a goal set for one layer still stands in the next
  // layer's pass unless overwritten.
  lookAt_ = LookAt{};
  for (IkGoal& g : goals_) g = IkGoal{};
  for (int li = 0; li < layerCount(); ++li) {
    if (!layers_[li].ikPass) continue;
    GameObject* go = gameObject();
    for (int ci = 0; ci < go->componentCount(); ++ci) {
      Component* c = go->GetComponentAt(ci);
      if (c && c->enabled()) c->OnAnimatorIK(li);
    }
  }
  ApplyIk();
}

void Animator::SetLookAtWeight(float weight, float /*bodyWeight*/, float headWeight, float /*eyesWeight*/,
                               float clampWeight) {
  lookAt_.weight = std::clamp(weight, 0.0f, 1.0f);
  lookAt_.headWeight = std::clamp(headWeight, 0.0f, 1.0f);
  lookAt_.clampWeight = std::clamp(clampWeight, 0.0f, 1.0f);
}

void Animator::SetLookAtPosition(const Vector3& lookAtPosition) { lookAt_.position = lookAtPosition; }

Animator::IkGoal* Animator::Goal(AvatarIKGoal goal) {
  const int i = static_cast<int>(goal);
  if (i >= 0 && i < 4) return &goals_[i];
  Log::Errorf("Animator on '{}': IK goal {} does not exist", gameObject() ? name() : std::string(), i);
  return nullptr;
}

const Animator::IkGoal* Animator::Goal(AvatarIKGoal goal) const {
  const int i = static_cast<int>(goal);
  return i >= 0 && i < 4 ? &goals_[i] : nullptr;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float value) {
  if (IkGoal* g = Goal(goal)) g->positionWeight = std::clamp(value, 0.0f, 1.0f);
}
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& goalPosition) {
  if (IkGoal* g = Goal(goal)) g->position = goalPosition;
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float value) {
  if (IkGoal* g = Goal(goal)) g->rotationWeight = std::clamp(value, 0.0f, 1.0f);
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& goalRotation) {
  if (IkGoal* g = Goal(goal)) g->rotation = goalRotation.normalized();
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
  const IkGoal* g = Goal(goal);
  return g ? g->positionWeight : 0.0f;
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
  const IkGoal* g = Goal(goal);
  return g ? g->position : Vector3::zero;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
  const IkGoal* g = Goal(goal);
  return g ? g->rotationWeight : 0.0f;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
  const IkGoal* g = Goal(goal);
  return g ? g->rotation : Quaternion::identity;
}

Transform* Animator::IkNode(const std::string& path, int slot) {
  if (path.empty()) return nullptr;
  Transform* node = transform()->Find(path);
  // Slot 0 is the head and 1 to 4 are the limbs; each has its own bit, so one wrong path does not
  // silence the message for another.
  if (!node && !(ikMissingLogged_ & (1u << slot))) {
    ikMissingLogged_ |= 1u << slot;
    Log::Errorf("Animator on '{}': IK node '{}' is missing; that goal is ignored", name(), path);
  }
  return node;
}

void Animator::Touch(Transform* node) {
  // Must run before the node is turned, and only the first call counts: a second record would
  // store an already turned rotation as the one to restore.
  for (const IkTouched& t : ikTouched_)
    if (t.node.Get() == node) return;
  ikTouched_.push_back({node, node->localRotation(), Quaternion::identity});
}

// Nodes no clip keys would otherwise keep the goal's turn and add to it frame after frame; a node
// something else has turned since is left to it.
void Animator::RestoreIkNodes() {
  for (const IkTouched& t : ikTouched_)
    if (Transform* node = t.node.Get(); node && node->localRotation() == t.written)
      node->SetLocalRotation(t.before);
  ikTouched_.clear();
}

void Animator::ApplyIk() {
  const float look = lookAt_.weight * lookAt_.headWeight;
  if (look > 0.0f) {
    if (Transform* head = IkNode(lookAtNode, 0)) {
      const Vector3 dir = lookAt_.position - head->position();
      // A target practically at the head gives no usable direction, so the head keeps its pose.
      if (dir.sqrMagnitude() > 1e-10f) {
        const Quaternion from = head->rotation();
        Quaternion to = Quaternion::FromToRotation(head->forward(), dir) * from;
        // The limit comes before the weight: with clampWeight 0.5 a target 120 degrees away is cut
        // to 90, and a look weight of 0.5 then turns the head 45.
        to = Quaternion::RotateTowards(from, to, (1.0f - lookAt_.clampWeight) * 180.0f);
        Touch(head);
        head->SetRotation(Quaternion::Slerp(from, to, look));
      }
    }
  }
  // The order must match the values of AvatarIKGoal, which index goals_.
  const std::string* limbs[4] = {&leftFootNode, &rightFootNode, &leftHandNode, &rightHandNode};
  for (int i = 0; i < 4; ++i) {
    const IkGoal& g = goals_[i];
    if (g.positionWeight <= 0.0f && g.rotationWeight <= 0.0f) continue;
    Transform* root = IkNode(*limbs[i], i + 1);
    if (!root) continue;
    Transform* end = root;
    while (end->childCount() > 0) end = end->GetChild(0);
    if (g.positionWeight > 0.0f) {
      const Vector3 along = end == root ? root->forward() : end->position() - root->position();
      const Vector3 toGoal = g.position - root->position();
      if (along.sqrMagnitude() > 1e-10f && toGoal.sqrMagnitude() > 1e-10f) {
        const Quaternion from = root->rotation();
        Touch(root);
        root->SetRotation(
            Quaternion::Slerp(from, Quaternion::FromToRotation(along, toGoal) * from, g.positionWeight));
      }
    }
    // Done after the position goal, because turning the root carries the end node along and would
    // spoil a rotation set earlier.
    if (g.rotationWeight > 0.0f) {
      Touch(end);
      end->SetRotation(Quaternion::Slerp(end->rotation(), g.rotation, g.rotationWeight));
    }
  }
  // Read back once all goals are done, since a childless limb can be turned twice; RestoreIkNodes
  // compares against this final value.
  for (IkTouched& t : ikTouched_)
    if (Transform* node = t.node.Get()) t.written = node->localRotation();
}

void Animator::Tick(float deltaTime, float unscaledDeltaTime) {
  Evaluate(updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime);
}

void Animator::OnEnable() { detail::AnimTicker::Add(this); }
void Animator::OnDisable() {
  detail::AnimTicker::Remove(this);
  // An inactive object tells deactivation apart from disabling just the component, which keeps its
  // state.
  if (!keepAnimatorStateOnDisable && gameObject() && !gameObject()->activeInHierarchy()) Rebind();
}

}  // namespace engine
