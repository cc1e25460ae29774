#pragma once
// Shortcuts on scene nodes. "World" calls work on the node's placement in the scene, "Local" ones
// on its placement relative to its parent; angles are Euler degrees. A null node is ignored.
#include <vector>

#include "platform/core/Vector3.h"

namespace engine {
class Transform;
}

namespace game {

class TransformExtension {
 public:
  using Transform = engine::Transform;
  using Vector3 = engine::Vector3;

  // World position: replace components.
  static void setX(Transform* t, float x);
  static void setY(Transform* t, float y);
  static void setZ(Transform* t, float z);
  static void setXY(Transform* t, float x, float y);
  static void setYZ(Transform* t, float y, float z);
  static void setXZ(Transform* t, float x, float z);

  // World position: add to components.
  static void translateX(Transform* t, float dx);
  static void translateY(Transform* t, float dy);
  static void translateZ(Transform* t, float dz);
  static void translateXY(Transform* t, float dx, float dy);
  static void translateXZ(Transform* t, float dx, float dz);
  static void translateYZ(Transform* t, float dy, float dz);

  // Local position: replace components. setLocajsw is setLocalXZ under its other name.
  static void setLocalX(Transform* t, float x);
  static void setLocalY(Transform* t, float y);
  static void setLocalZ(Transform* t, float z);
  static void setLocalXY(Transform* t, float x, float y);
  static void setLocalYZ(Transform* t, float y, float z);
  static void setLocalXZ(Transform* t, float x, float z);
  static void setLocajsw(Transform* t, float x, float z);

  // Local position: add to components. translateLocajsw adds to x and z.
  static void translateLocal(Transform* t, const Vector3& delta);
  static void translateLocalX(Transform* t, float dx);
  static void translateLocalY(Transform* t, float dy);
  static void translateLocalZ(Transform* t, float dz);
  static void translateLocalXY(Transform* t, float dx, float dy);
  static void translateLocalYZ(Transform* t, float dy, float dz);
  static void translateLocajsw(Transform* t, float dx, float dz);

  // Local scale: replace components.
  static void setScaleX(Transform* t, float x);
  static void setScaleY(Transform* t, float y);
  static void setScaleZ(Transform* t, float z);
  static void setScaleXY(Transform* t, float x, float y);
  static void setScaleYZ(Transform* t, float y, float z);
  static void setScaleXZ(Transform* t, float x, float z);
  static void setScaleXYZ(Transform* t, float x, float y, float z);

  // Local scale: multiply components.
  static void scaleX(Transform* t, float fx);
  static void scaleY(Transform* t, float fy);
  static void scaleZ(Transform* t, float fz);
  static void scaleXY(Transform* t, float fx, float fy);
  static void scaleYZ(Transform* t, float fy, float fz);
  static void scaleXZ(Transform* t, float fx, float fz);
  static void scaleXYZ(Transform* t, float fx, float fy, float fz);

  // Local scale: negate components; resetFilpXYZ makes all three positive again.
  static void flipX(Transform* t);
  static void flipY(Transform* t);
  static void flipZ(Transform* t);
  static void flipXY(Transform* t);
  static void flipYZ(Transform* t);
  static void flipXZ(Transform* t);
  static void flipXYZ(Transform* t);
  static void resetFilpXYZ(Transform* t);

  // World rotation. The single-axis forms set the whole rotation: the other two angles become 0.
  static void setRotation(Transform* t, const Vector3& angles);
  static void setRotationX(Transform* t, float angle);
  static void setRotationY(Transform* t, float angle);
  static void setRotationZ(Transform* t, float angle);

  // Local rotation, likewise.
  static void setLocalRotation(Transform* t, float x, float y, float z);
  static void setLocalRotationX(Transform* t, float angle);
  static void setLocalRotationY(Transform* t, float angle);
  static void setLocalRotationZ(Transform* t, float angle);

  // Turn by `angle` degrees about the node's own axis.
  static void rotateX(Transform* t, float angle);
  static void rotateY(Transform* t, float angle);
  static void rotateZ(Transform* t, float angle);

  static void resetPosition(Transform* t);       // world position 0
  static void resetLocalPosition(Transform* t);  // local position 0
  static void resetScale(Transform* t);          // scale 1
  static void ResetTransfrom(Transform* t);      // local position 0, scale 1, no local rotation
  static void resetLocal(Transform* t);          // local position 0, no local rotation, scale 1
  static void resetGlobal(Transform* t);         // world position 0, no world rotation, scale 1

  // Moves `t` under `parent` when one is given (keeping its world placement during the move), then
  // puts it at local position 0 (or `pos`) with no local rotation and scale 1.
  static void ResetParent(Transform* t, Transform* parent);
  static void ResetParent(Transform* t, Transform* parent, const Vector3& pos);

  // The whole subtree, the node itself first, then depth first in child order (inactive included).
  static std::vector<Transform*> getChilds(Transform* t);
};

}  // namespace game
