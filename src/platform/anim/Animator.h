#pragma once
// Animation state machine. Layers hold named states (a clip, a speed, a loop flag) and transitions
// that fire on parameter conditions and cross-fade over a duration in seconds. Layer 0 is the base;
// a higher layer overrides the groups (position/rotation/scale/active) its clips key, by its weight.
// Evaluated once per frame after Update and before LateUpdate (see AnimTicker.h); then, for every
// layer with ikPass, OnAnimatorIK(layer) runs on the object's enabled components; the IK goals those
// calls set are applied to the rig's named nodes after the last of them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimTicker.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Pose.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorUpdateMode { Normal, UnscaledTime };
// Read by the renderer once there is view culling; headless everything animates.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

struct AnimatorCondition {
  enum class Mode { True, False, Equals, NotEqual, Greater, Less, Trigger };
  std::string parameter;
  Mode mode = Mode::True;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state (never to the state itself)
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  float duration = 0.25f;                     // seconds of cross-fade
  bool hasExitTime = false;                   // also wait for normalizedTime >= exitTime
  float exitTime = 1.0f;
};

struct AnimatorState {
  std::string name;
  ClipPtr clip;  // may be null: the state then holds the pose
  float speed = 1.0f;
  bool loop = true;
  // Name of a float parameter that multiplies `speed` (negative plays backwards); empty: none.
  std::string speedParameter;
};

struct AnimatorLayer {
  std::string name = "Base Layer";
  float weight = 1.0f;  // layer 0 always counts fully
  bool ikPass = false;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state
};

struct AnimatorStateInfo {
  std::string name;
  int shortNameHash = 0;
  float normalizedTime = 0.0f;  // keeps growing past 1 (whole loops done + fraction)
  float length = 0.0f;          // seconds of the clip
  float speed = 1.0f;
  bool loop = false;
  bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Component, private detail::AnimTickable {
 public:
  // Stable hash of a state or parameter name (FNV-1a), for the int overloads.
  static int StringToHash(std::string_view name);

  // --- setup (from the prefab loader or code) ---
  // Replaces the layers (and restarts every layer at its default state).
  void SetLayers(std::vector<AnimatorLayer> layers);
  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  void AddParameter(std::string name, AnimatorControllerParameterType type, float defaultValue = 0.0f);
  bool HasParameter(std::string_view name) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // --- parameters (unknown names or wrong types are logged and ignored / read as 0) ---
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;
  // Set until a transition consumes it (or ResetTrigger).
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);

  // --- playback ---
  // Jumps to the state at a normalised time (0..1 of its clip), dropping any cross-fade.
  // Unknown states or layers are logged and ignored.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
  // Fades from the current pose into the state, from its start, over `duration` seconds.
  void CrossFade(std::string_view stateName, float duration, int layer = 0, float normalizedTime = 0.0f);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The state being faded into, when a cross-fade runs (else an empty info).
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // Multiplies every state's speed; 0 freezes the pose.
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  // Deactivating the object returns every layer to its default state and every parameter to its
  // default unless this is set; disabling only the component always keeps them.
  bool keepAnimatorStateOnDisable = false;
  // Every layer to its default state at time 0, parameters to their defaults.
  void Rebind();
  // On: the base layer's position curves of the object itself (path "") move the object by their
  // change each frame, along its own axes (a walk cycle walks). Off: they are ignored, so the clip
  // plays in place; they never set the object's position either way.
  bool applyRootMotion = false;

  // Advances by `deltaTime` seconds and writes the pose now (the frame driver calls it; tests and
  // editors may call it directly).
  void Evaluate(float deltaTime);

  // --- inverse kinematics ---
  // Our rigs are plain node hierarchies, so the goals act on nodes named by path below the object
  // (empty: that goal does nothing). The look-at node turns its forward (+z) towards the look-at
  // position. A limb node is the root of its chain (shoulder, hip): it turns so that the chain's end
  // (following first children down) points at the goal position, or its own forward when it has
  // no children; a rotation goal then turns that end node.
  std::string lookAtNode, leftHandNode, rightHandNode, leftFootNode, rightFootNode;
  // Goals count only when set from OnAnimatorIK: they are cleared before every IK pass and applied
  // after it, on top of that frame's pose (the next frame starts from the pose again). Weights are
  // clamped to 0..1. Body and eyes have no node and are ignored; clampWeight limits the head's turn
  // away from its pose to (1 - clampWeight) x 180 degrees.
  void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                       float eyesWeight = 0.0f, float clampWeight = 0.5f);
  void SetLookAtPosition(const Vector3& lookAtPosition);
  void SetIKPositionWeight(AvatarIKGoal goal, float value);
  void SetIKPosition(AvatarIKGoal goal, const Vector3& goalPosition);
  void SetIKRotationWeight(AvatarIKGoal goal, float value);
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& goalRotation);
  float GetIKPositionWeight(AvatarIKGoal goal) const;
  Vector3 GetIKPosition(AvatarIKGoal goal) const;
  float GetIKRotationWeight(AvatarIKGoal goal) const;
  Quaternion GetIKRotation(AvatarIKGoal goal) const;
  // The head's share of the look-at (weight x headWeight) and its position, as last set.
  float GetLookAtWeight() const { return lookAt_.weight * lookAt_.headWeight; }
  Vector3 GetLookAtPosition() const { return lookAt_.position; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct IkGoal {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
  };
  struct LookAt {
    Vector3 position;
    float weight = 0.0f, headWeight = 1.0f, clampWeight = 0.5f;
  };
  // A node the goals turned, to hand back to the pose next frame.
  struct IkTouched {
    Handle<Transform> node;
    Quaternion before, written;
  };
  struct Parameter {
    std::string name;
    int hash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float value = 0.0f;
    float defaultValue = 0.0f;
  };
  struct LayerRuntime {
    int state = -1;
    float time = 0.0f;   // seconds in the state, before wrapping
    int fromState = -1;  // the state faded out of, -1 when not fading
    float fromTime = 0.0f;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
  };

  void Tick(float deltaTime, float unscaledDeltaTime) override;
  void ResetLayers();
  Parameter* FindParameter(int id, AnimatorControllerParameterType type, const char* what);
  const Parameter* FindParameter(int id) const;
  int FindState(int layer, std::string_view name) const;
  bool ConditionsHold(const AnimatorTransition& t, const LayerRuntime& rt) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void StartFade(int layer, int state, float duration, float normalizedTime);
  void SampleState(int layer, int state, float time, Pose& out) const;
  // Change of the root position curves of a state between two play times, across loop wraps.
  Vector3 RootDelta(int layer, int state, float from, float to) const;
  AnimatorStateInfo Info(int layer, int state, float time) const;
  float StateSpeed(int layer, int state) const;
  bool ValidLayer(int layer, const char* what) const;
  IkGoal* Goal(AvatarIKGoal goal);
  const IkGoal* Goal(AvatarIKGoal goal) const;
  Transform* IkNode(const std::string& path, int slot);
  void Touch(Transform* node);
  void RestoreIkNodes();
  void ApplyIk();

  std::vector<AnimatorLayer> layers_;
  std::vector<LayerRuntime> runtime_;
  std::vector<Parameter> parameters_;
  Pose scratch_, scratchFrom_, layerPose_;
  IkGoal goals_[4];
  LookAt lookAt_;
  std::vector<IkTouched> ikTouched_;
  uint32_t ikMissingLogged_ = 0;  // bit per node field, so a wrong path is told once
};

}  // namespace engine
