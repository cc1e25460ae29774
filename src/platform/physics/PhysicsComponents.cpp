/*
 * Makes the physics components usable from content: it declares, per component type, the named
 * fields content may set, then registers the types under the same names. Each field ties a name to
 * a setter or a member, often with a check on the value. Small adapters let plain flags and
 * numbers reach constraint bits and the nested friction and spring values.
 * RegisterPhysicsComponents drives it all, fields first and types second, with a separate guard on
 * each half.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/res/ComponentFields.h"

namespace engine {
namespace {

// Returns the error text, or an empty string when the size is acceptable. Zero passes, so a flat
// (1, 0, 2) is accepted, while a NaN fails its comparison and gets the same text as a negative
// size.
std::string NonNegativeSize(const Vector3& v) {
  return v.x >= 0 && v.y >= 0 && v.z >= 0 ? std::string() : std::string("every size must be at least 0");
}

// Replaces the position or rotation bits of the constraints, keeping the other half.
RigidbodyConstraints WithAxes(RigidbodyConstraints c, const Vector3& axes, RigidbodyConstraints x,
                              RigidbodyConstraints y, RigidbodyConstraints z) {
  // All three bits are cleared before any is set, so a zero axis releases a freeze made earlier.
  // With the rotation flags and axes (0, 1, 0), only the Y freeze is left of the three, whatever
  // was set before.
  int bits = static_cast<int>(c) & ~(static_cast<int>(x) | static_cast<int>(y) | static_cast<int>(z));
  if (axes.x != 0) bits |= static_cast<int>(x);
  if (axes.y != 0) bits |= static_cast<int>(y);
  if (axes.z != 0) bits |= static_cast<int>(z);
  return static_cast<RigidbodyConstraints>(bits);
}

// Fields every collider shares.
template <class T>
void AddColliderFields(std::vector<FieldInfo>& fields) {
  // The lambdas call the setter on T itself, so these lines work whether T declares it or inherits
  // it; a pointer to an inherited member would have the base class's type instead.
  fields.push_back(Property<T, bool>("isTrigger", [](T& c, bool v) { c.SetIsTrigger(v); }));
  fields.push_back(Property<T, bool>("enabled", [](T& c, bool v) { c.SetEnabled(v); }));
}

// The type names used here are the strings RegisterPhysicsComponents registers, so a rename has to
// change both places.
void DeclareFields() {
  using RC = RigidbodyConstraints;
  ComponentFields::Declare(
      "Rigidbody",
      {Property("mass", &Rigidbody::SetMass, Above(0.0f)),
       Property("drag", &Rigidbody::SetDrag, AtLeast(0.0f)),
       Property("angularDrag", &Rigidbody::SetAngularDrag, AtLeast(0.0f)),
       Property("useGravity", &Rigidbody::SetUseGravity), Property("isKinematic", &Rigidbody::SetIsKinematic),
       Property("detectCollisions", &Rigidbody::SetDetectCollisions),
       Property<Rigidbody, bool>("interpolate",
                                 [](Rigidbody& rb, bool v) {
                                   // Content picks between two modes with a flag: true gives
                                   // Interpolate, false gives None.
                                   rb.SetInterpolation(v ? RigidbodyInterpolation::Interpolate
                                                         : RigidbodyInterpolation::None);
                                 }),
       Property<Rigidbody, Vector3>(
           "freezePosition",
           [](Rigidbody& rb, const Vector3& v) {
             // Starts from the body's current constraints, so freezePosition and freezeRotation
             // can be applied in either order without undoing each other.
             rb.SetConstraints(WithAxes(rb.constraints(), v, RC::FreezePositionX, RC::FreezePositionY,
                                        RC::FreezePositionZ));
           },
           AxisFlags()),
       Property<Rigidbody, Vector3>(
           "freezeRotation",
           [](Rigidbody& rb, const Vector3& v) {
             rb.SetConstraints(WithAxes(rb.constraints(), v, RC::FreezeRotationX, RC::FreezeRotationY,
                                        RC::FreezeRotationZ));
           },
           AxisFlags()),
       Property("centerOfMass", &Rigidbody::SetCenterOfMass),
       Property("maxAngularVelocity", &Rigidbody::SetMaxAngularVelocity, AtLeast(0.0f))});

  std::vector<FieldInfo> box{Property("center", &BoxCollider::SetCenter),
                             Property("size", &BoxCollider::SetSize, std::function(NonNegativeSize))};
  // The shared fields have to be appended before the next line, which moves the vector away.
  AddColliderFields<BoxCollider>(box);
  ComponentFields::Declare("BoxCollider", std::move(box));

  std::vector<FieldInfo> sphere{Property("center", &SphereCollider::SetCenter),
                                Property("radius", &SphereCollider::SetRadius, AtLeast(0.0f))};
  AddColliderFields<SphereCollider>(sphere);
  ComponentFields::Declare("SphereCollider", std::move(sphere));

  std::vector<FieldInfo> capsule{Property("center", &CapsuleCollider::SetCenter),
                                 Property("radius", &CapsuleCollider::SetRadius, AtLeast(0.0f)),
                                 Property("height", &CapsuleCollider::SetHeight, AtLeast(0.0f)),
                                 Property("direction", &CapsuleCollider::SetDirection, IntIn(0, 2))};
  AddColliderFields<CapsuleCollider>(capsule);
  ComponentFields::Declare("CapsuleCollider", std::move(capsule));

  // Only the shared fields are settable by name here; the mesh collider declares none of its own.
  std::vector<FieldInfo> mesh;
  AddColliderFields<MeshCollider>(mesh);
  ComponentFields::Declare("MeshCollider", std::move(mesh));

  using W = WheelCollider;
  // The friction curves and the spring are nested values; content names their parts flat.
  auto curve = [](std::string name, WheelFrictionCurve W::*which, float WheelFrictionCurve::*part) {
    // `which` picks the curve on the wheel and `part` the number inside it, so forwardStiffness
    // writes w.forwardFriction.stiffness. Both are captured by value because the setter outlives
    // this call; a reference to them would dangle.
    return Property<W, float>(
        std::move(name), [which, part](W& w, float v) { (w.*which).*part = v; }, AtLeast(0.0f));
  };
  auto spring = [](std::string name, float JointSpring::*part,
                   std::function<std::string(const float&)> check) {
    // The check is a parameter here, unlike in `curve`, because the limits differ: spring and
    // damper only have a lower bound, while targetPosition must stay between 0 and 1.
    return Property<W, float>(
        std::move(name), [part](W& w, float v) { w.suspensionSpring.*part = v; }, std::move(check));
  };
  // The wheel does not go through AddColliderFields, so it has no isTrigger field and declares its
  // own enabled at the end of the list.
  ComponentFields::Declare(
      "WheelCollider",
      {Field("center", &W::center), Field("radius", &W::radius, Above(0.0f)),
       Field("mass", &W::mass, Above(0.0f)),
       Field("suspensionDistance", &W::suspensionDistance, AtLeast(0.0f)),
       spring("spring", &JointSpring::spring, AtLeast(0.0f)),
       spring("damper", &JointSpring::damper, AtLeast(0.0f)),
       spring("targetPosition", &JointSpring::targetPosition, FloatIn(0.0f, 1.0f)),
       Field("wheelDampingRate", &W::wheelDampingRate, AtLeast(0.0f)),
       curve("forwardExtremumSlip", &W::forwardFriction, &WheelFrictionCurve::extremumSlip),
       curve("forwardExtremumValue", &W::forwardFriction, &WheelFrictionCurve::extremumValue),
       curve("forwardAsymptoteSlip", &W::forwardFriction, &WheelFrictionCurve::asymptoteSlip),
       curve("forwardAsymptoteValue", &W::forwardFriction, &WheelFrictionCurve::asymptoteValue),
       curve("forwardStiffness", &W::forwardFriction, &WheelFrictionCurve::stiffness),
       curve("sidewaysExtremumSlip", &W::sidewaysFriction, &WheelFrictionCurve::extremumSlip),
       curve("sidewaysExtremumValue", &W::sidewaysFriction, &WheelFrictionCurve::extremumValue),
       curve("sidewaysAsymptoteSlip", &W::sidewaysFriction, &WheelFrictionCurve::asymptoteSlip),
       curve("sidewaysAsymptoteValue", &W::sidewaysFriction, &WheelFrictionCurve::asymptoteValue),
       curve("sidewaysStiffness", &W::sidewaysFriction, &WheelFrictionCurve::stiffness),
       Property<W, bool>("enabled", [](W& w, bool v) { w.SetEnabled(v); })});
}

}  // namespace

void RegisterPhysicsComponents() {
  // Once only: a prefab copy being built holds pointers into the field table.
  if (!ComponentFields::Find("Rigidbody", "mass")) DeclareFields();
  // Tested apart from the fields, so the types can be registered again while the field table stays
  // untouched. Rigidbody stands for all six types: if it alone were registered elsewhere, the
  // other five would be skipped here.
  if (ComponentRegistry::IsRegistered("Rigidbody")) return;
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<MeshCollider>("MeshCollider");
  ComponentRegistry::Register<WheelCollider>("WheelCollider");
}

}  // namespace engine
