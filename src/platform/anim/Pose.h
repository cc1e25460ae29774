#pragma once
// Sampled values of clips before they are written to the nodes, so that two states (a cross-fade)
// or two layers can be mixed first. Only the channel groups a clip keys are marked; unkeyed
// components of a group start from the node's current value.
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace engine {

struct AnimationClip;
class Transform;

struct NodePose {
  Transform* node = nullptr;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1.0f, 1.0f, 1.0f};
  bool active = true;
  bool hasPosition = false, hasRotation = false, hasScale = false, hasActive = false;
};

class Pose {
 public:
  void Clear() { nodes_.clear(); }
  bool empty() const { return nodes_.empty(); }
  const std::vector<NodePose>& nodes() const { return nodes_; }

  // Adds the clip's values at clip time `clipTime` (not wrapped here).
  void Sample(const AnimationClip& clip, Transform* root, float clipTime);
  // Moves this pose towards `other` by `weight` (0 keeps this, 1 gives other); groups keyed by only
  // one side mix against the node's current value. With `keyedOnly` (layers that override), only
  // the groups `other` keys move.
  void BlendTowards(const Pose& other, float weight, bool keyedOnly = false);
  // Writes the marked groups to the nodes.
  void Apply() const;
  // Stops writing the node's position (root motion moves it instead).
  void DropPosition(const Transform* node);

 private:
  NodePose& Entry(Transform* node);
  const NodePose* FindEntry(const Transform* node) const;
  // A node's rotation as its curves key it; the components no curve keys are the node's own, read
  // once all curves are in (only those: a clip spinning a prop keys one Euler angle of three).
  struct PendingRotation {
    Transform* node = nullptr;
    Vector3 euler;
    Quaternion quat;
    unsigned eulerKeyed = 0, quatKeyed = 0;  // a bit per component: x, y, z (, w)
  };
  std::vector<NodePose> nodes_;
  std::vector<PendingRotation> rotations_;  // reused so that steady playback does not allocate
};

}  // namespace engine
