/*
 * Turns animation curves into per-node values, mixes those values between poses, and only at the
 * end writes them to the transforms. Sampling and blending read the nodes but leave them
 * untouched, so until Apply runs the nodes still hold the values used wherever a curve gives none.
 * Each entry carries a flag per channel group, and these flags decide what gets mixed and what
 * gets written. Sampling again into a pose that was not cleared overwrites the groups the new clip
 * keys and keeps the rest.
 */
#include "platform/anim/Pose.h"

#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {

Transform* Resolve(Transform* root, const std::string& path) {
  if (path.empty()) return root;
  return root->Find(path);
}

// Quaternion curves are evaluated component by component, so the result is rarely of unit length:
// halfway between (0,0,0,1) and (0,0,1,0) it is about 0.71 long. The limit is on the squared
// length, so anything up to about 1e-6 long becomes the identity instead of being divided by
// almost zero.
Quaternion Normalised(const Quaternion& q) {
  float m = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  return m > 1e-12f ? q.normalized() : Quaternion::identity;
}

}  // namespace

// Finds the node's entry or adds one holding the node's current local values with no group marked,
// so a clip that keys only position x keeps the node's own y and z. The reference lasts only until
// the next entry is added, as the vector may reallocate.
NodePose& Pose::Entry(Transform* node) {
  for (auto& n : nodes_)
    if (n.node == node) return n;
  NodePose& n = nodes_.emplace_back();
  n.node = node;
  n.position = node->localPosition();
  n.rotation = node->localRotation();
  n.scale = node->localScale();
  n.active = node->gameObject()->activeSelf();
  return n;
}

const NodePose* Pose::FindEntry(const Transform* node) const {
  for (const auto& n : nodes_)
    if (n.node == node) return &n;
  return nullptr;
}

void Pose::Sample(const AnimationClip& clip, Transform* root, float clipTime) {
  if (!root) return;
  // Euler and quaternion components arrive one curve at a time, so gather them per node first.
  auto& rots = rotations_;
  rots.clear();
  auto rot = [&rots](Transform* node) -> PendingRotation& {
    for (auto& r : rots)
      if (r.node == node) return r;
    PendingRotation& r = rots.emplace_back();
    r.node = node;
    return r;
  };
  for (const auto& curve : clip.curves) {
    Transform* node = Resolve(root, curve.path);
    if (!node) continue;  // a node the clip names may be missing from a variant of the prefab
    float v = curve.Evaluate(clipTime);
    NodePose& n = Entry(node);
    switch (curve.property) {
      case ClipProperty::PositionX:
        n.position.x = v;
        n.hasPosition = true;
        break;
      case ClipProperty::PositionY:
        n.position.y = v;
        n.hasPosition = true;
        break;
      case ClipProperty::PositionZ:
        n.position.z = v;
        n.hasPosition = true;
        break;
      case ClipProperty::ScaleX:
        n.scale.x = v;
        n.hasScale = true;
        break;
      case ClipProperty::ScaleY:
        n.scale.y = v;
        n.hasScale = true;
        break;
      case ClipProperty::ScaleZ:
        n.scale.z = v;
        n.hasScale = true;
        break;
      case ClipProperty::Active:
        // A curve yields a float, so the on/off state is cut at one half: 0.5 is active, 0.49 is
        // not.
        n.active = v >= 0.5f;
        n.hasActive = true;
        break;
      case ClipProperty::EulerX: {
        PendingRotation& r = rot(node);
        r.euler.x = v;
        r.eulerKeyed |= 1u;
        break;
      }
      case ClipProperty::EulerY: {
        PendingRotation& r = rot(node);
        r.euler.y = v;
        r.eulerKeyed |= 2u;
        break;
      }
      case ClipProperty::EulerZ: {
        PendingRotation& r = rot(node);
        r.euler.z = v;
        r.eulerKeyed |= 4u;
        break;
      }
      case ClipProperty::RotationX: {
        PendingRotation& r = rot(node);
        r.quat.x = v;
        r.quatKeyed |= 1u;
        break;
      }
      case ClipProperty::RotationY: {
        PendingRotation& r = rot(node);
        r.quat.y = v;
        r.quatKeyed |= 2u;
        break;
      }
      case ClipProperty::RotationZ: {
        PendingRotation& r = rot(node);
        r.quat.z = v;
        r.quatKeyed |= 4u;
        break;
      }
      case ClipProperty::RotationW: {
        PendingRotation& r = rot(node);
        r.quat.w = v;
        r.quatKeyed |= 8u;
        break;
      }
    }
  }
  for (auto& r : rots) {
    NodePose& n = Entry(r.node);
    // If a node has both kinds of rotation curve, the quaternion ones win and the Euler values are
    // ignored.
    if (r.quatKeyed) {
      const Quaternion own = r.node->localRotation();
      if (!(r.quatKeyed & 1u)) r.quat.x = own.x;
      if (!(r.quatKeyed & 2u)) r.quat.y = own.y;
      if (!(r.quatKeyed & 4u)) r.quat.z = own.z;
      if (!(r.quatKeyed & 8u)) r.quat.w = own.w;
      n.rotation = Normalised(r.quat);
    } else {
      // With only y keyed, eulerKeyed is 2 and unkeyed is 5, so x and z come from the node. With
      // all three keyed the mask is 0 and the conversion to Euler angles is skipped.
      if (const unsigned unkeyed = ~r.eulerKeyed & 7u) {
        const Vector3 own = r.node->localRotation().EulerAngles(unkeyed);
        if (unkeyed & 1u) r.euler.x = own.x;
        if (unkeyed & 2u) r.euler.y = own.y;
        if (unkeyed & 4u) r.euler.z = own.z;
      }
      n.rotation = Quaternion::Euler(r.euler);
    }
    n.hasRotation = true;
  }
}

void Pose::BlendTowards(const Pose& other, float weight, bool keyedOnly) {
  if (weight <= 0.0f) return;
  for (auto& n : nodes_) {
    const NodePose* o = other.FindEntry(n.node);
    if (keyedOnly && !o) continue;
    // The other side's value of a group it does not key is the node as it stands.
    Vector3 op = o && o->hasPosition ? o->position : n.node->localPosition();
    Quaternion orot = o && o->hasRotation ? o->rotation : n.node->localRotation();
    Vector3 os = o && o->hasScale ? o->scale : n.node->localScale();
    // Without keyedOnly a group moves if either side marks it. For example, x = 2 here against 6
    // in the other pose at weight 0.25 gives 3; if the other pose does not key position and the
    // node stands at 0, it gives 1.5.
    if ((n.hasPosition && !keyedOnly) || (o && o->hasPosition))
      n.position = Vector3::Lerp(n.position, op, weight);
    if ((n.hasRotation && !keyedOnly) || (o && o->hasRotation))
      n.rotation = Quaternion::Slerp(n.rotation, orot, weight);
    if ((n.hasScale && !keyedOnly) || (o && o->hasScale)) n.scale = Vector3::Lerp(n.scale, os, weight);
    if (o && o->hasActive) {
      // On/off cannot be mixed, so the other side takes over from half weight, or at any positive
      // weight when this side has no value of its own.
      if (weight >= 0.5f || !n.hasActive) n.active = o->active;
    }
    // The flags are merged last because the active test above needs to know whether this side had
    // keyed the state before the blend.
    if (o) {
      n.hasPosition |= o->hasPosition;
      n.hasRotation |= o->hasRotation;
      n.hasScale |= o->hasScale;
      n.hasActive |= o->hasActive;
    }
  }
  // Nodes known only to the other pose are added in both modes, fading in from their current local
  // values. Groups that are not marked get mixed too, but their flags stay false and Apply skips
  // them. The active state is copied whatever the weight.
  for (const auto& o : other.nodes_) {
    if (FindEntry(o.node)) continue;
    NodePose n = o;
    n.position = Vector3::Lerp(o.node->localPosition(), o.position, weight);
    n.rotation = Quaternion::Slerp(o.node->localRotation(), o.rotation, weight);
    n.scale = Vector3::Lerp(o.node->localScale(), o.scale, weight);
    nodes_.push_back(n);
  }
}

// Clears only the flag, so this belongs after sampling and blending: either of them can mark the
// position again.
void Pose::DropPosition(const Transform* node) {
  for (auto& n : nodes_)
    if (n.node == node) n.hasPosition = false;
}

void Pose::Apply() const {
  for (const auto& n : nodes_) {
    if (n.hasPosition) n.node->SetLocalPosition(n.position);
    if (n.hasRotation) n.node->SetLocalRotation(n.rotation);
    if (n.hasScale) n.node->SetLocalScale(n.scale);
    // SetActive is called only on a real change, and after the transform has been written, so a
    // node being switched on is already in its pose.
    if (n.hasActive && n.node->gameObject()->activeSelf() != n.active)
      n.node->gameObject()->SetActive(n.active);
  }
}

}  // namespace engine
