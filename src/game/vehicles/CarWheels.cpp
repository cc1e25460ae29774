/*
 * Ties a car's wheel colliders to the wheel models that are drawn. The constructor gathers both by
 * name into slots, where the same index means the same wheel, and picks the drive wheels. After
 * that AdjustRPM, Brake and ZeroTorque hand the colliders to WheelDrive, SyncWheelModel copies
 * their poses to the models, and PlayTireTrace draws the skid marks. Slots 0 and 1 are treated as
 * the front wheels throughout. Death throws the models off as loose bodies.
 */
#include "game/vehicles/CarWheels.h"

#include <string>

#include "game/core/Layers.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/Car.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

namespace {

constexpr float kIdleWheelDamping = 0.0001f;
constexpr float kDriveStiffness = 6;
constexpr float kFlyHeight = 3;
constexpr float kMaxShownSteer = 30;
constexpr float kSlideMarkSpeed = 1.8f;
constexpr float kTrackPointSpacing = 0.5f;

}  // namespace

CarWheels::CarWheels(Car& owner) : car(&owner) {
  driveAverageFactor = 1;
  engine::GameObject* carObject = owner.gameObject();
  engine::Transform* body = owner.carTruck() ? owner.carTruck() : owner.transform()->Find("trunk");
  _trunk = body;
  if (!body) engine::Log::Errorf("CarWheels: car {} has no body node \"trunk\"", owner.name());

  for (int slot = 0; slot < maxWheelCount; ++slot) {
    if (engine::GameObject* c = ResHelper::FindGameObjectByNameInAllChildren(carObject, kColliderNames[slot]))
      wheelColliderArray[slot] = c->GetComponent<engine::WheelCollider>();
    if (engine::GameObject* m = ResHelper::FindGameObjectByNameInAllChildren(carObject, kModelNames[slot]))
      wheelModelTransArray[slot] = m->transform();
  }
  zeroFrictionCurve = {0, 0, 0, 0, 0};
  // The models become children of the body, while SyncWheelModel works out positions in car space;
  // this z is the difference between the two.
  wheelModelZOffset = body ? body->localPosition().z : 0.0f;

  for (int slot = 0; slot < maxWheelCount; ++slot) {
    if (engine::WheelCollider* w = wheelColliderArray[slot].Get()) w->gameObject()->SetLayer(Layers::Wheel);
    // Reparented with the world pose kept, so the wheels do not jump.
    if (engine::Transform* m = wheelModelTransArray[slot].Get(); m && body) m->SetParent(body, true);
  }

  // From the rear: the rearmost axle drives; the curves of the front-most wheel are kept.
  int drives = 0;
  for (int slot = maxWheelCount - 1; slot >= 0; --slot) {
    engine::WheelCollider* w = wheelColliderArray[slot].Get();
    if (!w) continue;
    srcFrowardFrictionCurve = w->forwardFriction;
    srcSidewaysFrictionCurve = w->sidewaysFriction;
    // With wheels in slots 0 to 3, slots 3 and 2 drive and slots 1 and 0 roll freely with almost
    // no damping. Empty slots are skipped, so a car lacking slot 3 drives on 2 and 1.
    if (drives < 2) {
      driveColliderArray[drives++] = w;
    } else {
      w->motorTorque = 0;
      w->brakeTorque = 0;
      w->wheelDampingRate = kIdleWheelDamping;
    }
  }
  // The forward curve keeps the shape read from the wheel; only its stiffness is replaced.
  srcFrowardFrictionCurve.stiffness = kDriveStiffness;
  srcSidewaysFrictionCurve = {0, 0, 0, 0, 0};
  driveAverageFactor = 0.5f;
}

engine::Transform* CarWheels::trunk() const { return _trunk.Get(); }

void CarWheels::AdjustRPM() { AdjustRPM(WheelDrive::Of(*car)); }

void CarWheels::AdjustRPM(const WheelDrive& values) {
  // ZeroTorque hands over the all-zero curve, so the drive wheels get their own curves back before
  // the new values are applied.
  WheelDrive::SetFriction(driveColliderArray, srcFrowardFrictionCurve, srcSidewaysFrictionCurve);
  values.Apply(driveColliderArray, car->velocity().z, driveAverageFactor, 1, 0.5f);
}

void CarWheels::ZeroTorque() { WheelDrive::ZeroTorque(wheelColliderArray, zeroFrictionCurve); }

void CarWheels::Brake() { Brake(car->maxBrakeTorque()); }

void CarWheels::Brake(float maxBrakeTorque) { WheelDrive::Brake(driveColliderArray, maxBrakeTorque); }

// Switches the colliders' objects only; the models hang under the body and are shown or hidden
// with it.
void CarWheels::SetActive(bool active) {
  for (auto& h : wheelColliderArray)
    if (engine::WheelCollider* w = h.Get()) w->gameObject()->SetActive(active);
  // Tracks are not drawn while the set is off; one left open would later join up across the gap.
  if (!active)
    for (int slot = 0; slot < maxWheelCount; ++slot) EndTrack(slot);
}

// A missing front wheel counts as not grounded, so with needAll such a car can never return true.
bool CarWheels::IsFrontGrounded(bool needAll) {
  int count = 0;
  for (int slot = 0; slot < 2; ++slot)
    if (engine::WheelCollider* w = wheelColliderArray[slot].Get(); w && w->isGrounded()) ++count;
  return needAll ? count == 2 : count > 0;
}

bool CarWheels::AnyGround() const { return WheelDrive::AnyGrounded(wheelColliderArray); }

// Lifting off is not enough: the car must also be above a world height of 3, so small hops do not
// count as flight.
bool CarWheels::IsFly() { return !AnyGround() && car->transform()->position().y > kFlyHeight; }

bool CarWheels::AllGround() { return WheelDrive::AllGrounded(wheelColliderArray); }

// Checks from the highest slot down and stops at the first wheel on an accelerator. Both outputs
// are reset first, so without a hit the caller gets null and a plain up normal.
bool CarWheels::IsInAcceleratorProps(MapPropsAccelerator*& accObj, engine::Vector3& normal) {
  normal = engine::Vector3::up;
  accObj = nullptr;
  for (int slot = maxWheelCount - 1; slot >= 0; --slot) {
    engine::WheelCollider* w = wheelColliderArray[slot].Get();
    if (w && WheelDrive::OnAccelerator(*w, accObj, normal)) return true;
  }
  return false;
}

void CarWheels::SyncWheelModel(float deltaTime, bool frontZ) {
  engine::Transform* body = trunk();
  if (!body) return;
  float s = 0;
  if (frontZ) {
    engine::Vector3 f = body->forward();
    // Flattened so that the pitch of the body does not count as steering.
    f.y = 0;
    s = engine::Mathf::Clamp(engine::Vector3::SignedAngle(f, engine::Vector3::forward, engine::Vector3::up),
                             -kMaxShownSteer, kMaxShownSteer);
  }
  // Eases towards the target: with a dt of 0.02 a tenth of the gap closes, so 0 moves to 3 on the
  // way to 30. Without frontZ the target is 0 and the wheels straighten.
  const float a = engine::Mathf::LerpAngle(wheelOffsetAngle[0], s, 5 * deltaTime);
  wheelOffsetAngle[0] = wheelOffsetAngle[1] = a;

  // The sideways lean of the body's up axis: 0 when upright. At 0.1, grounded wheels in even slots
  // go down by 0.1 and those in odd slots up by 0.1.
  const float roll = (body->localRotation() * engine::Vector3::up).x;
  engine::Transform* carTransform = car->transform();
  for (int slot = 0; slot < maxWheelCount; ++slot) {
    engine::WheelCollider* w = wheelColliderArray[slot].Get();
    engine::Transform* model = wheelModelTransArray[slot].Get();
    if (!w || !model) continue;
    engine::Vector3 pos;
    engine::Quaternion rot;
    w->GetWorldPose(pos, rot);
    engine::Vector3 p = carTransform->InverseTransformPoint(pos);
    // The body rolls on its own node; grounded wheels follow it so they do not sink or float.
    if (w->isGrounded()) p.y += (slot % 2 == 0 ? -1.0f : 1.0f) * roll;
    p.z -= wheelModelZOffset;
    model->SetLocalPosition(p);
    // The spin comes from the collider, but the steering shown is the eased angle, not the
    // collider's own.
    model->SetLocalEulerAngles({rot.EulerAngles(1u).x, wheelOffsetAngle[slot], 0});
  }
}

// Lets the finished mark lie for kTrackDelay before it is destroyed. The slot is cleared at once,
// so the next skid starts a new line instead of extending this one. An empty slot is left alone.
void CarWheels::EndTrack(int slot) {
  engine::LineRenderer* line = mTireTraces[slot].Get();
  if (!line) return;
  engine::Destroy(line->gameObject(), kTrackDelay);
  mTireTraces[slot].Reset();
}

void CarWheels::PlayTireTrace(bool force) {
  engine::Transform* body = trunk();
  if (!car->isHost() || !body || !body->gameObject()->activeInHierarchy()) {
    for (int slot = 0; slot < maxWheelCount; ++slot) EndTrack(slot);
    return;
  }
  int handled = 0;
  // Takes the two rearmost wheels that have both a collider and a model; stopping at slot 2 keeps
  // the front wheels from leaving marks.
  for (int slot = maxWheelCount - 1; slot >= 2 && handled < 2; --slot) {
    engine::WheelCollider* w = wheelColliderArray[slot].Get();
    engine::Transform* model = wheelModelTransArray[slot].Get();
    if (!w || !model) continue;
    ++handled;
    // A mark needs sideways speed above 1.8 and ground contact; force overrides both.
    const bool marking =
        (engine::Mathf::Abs(car->velocity().x) > kSlideMarkSpeed && w->isGrounded()) || force;
    if (!marking) {
      EndTrack(slot);
      continue;
    }
    engine::LineRenderer* line = mTireTraces[slot].Get();
    if (!line) {
      if (!car->cfg() || car->cfg()->tireTrace().empty()) continue;
      engine::Transform* parent = LevelRuntime::Instance ? LevelRuntime::Instance->transform() : nullptr;
      engine::GameObject* track = ResHelper::Instantiate(car->cfg()->tireTrace(), parent);
      if (!track) continue;
      line = track->GetComponent<engine::LineRenderer>();
      if (!line) {
        engine::Log::Errorf("CarWheels: tyre track {} has no line renderer", car->cfg()->tireTrace());
        engine::Destroy(track);
        continue;
      }
      mTireTraces[slot] = line;
    }
    const engine::Vector3 at = model->position();
    const int n = line->positionCount();
    // Points are added only while moving towards +z. They are stored 0.1 ahead, so a wheel at z 10
    // writes 10.1 and the next point comes once it passes 10.6.
    if (n == 0 || line->GetPosition(n - 1).z < at.z - kTrackPointSpacing) {
      line->SetPositionCount(n + 1);
      // The point lies 0.15 above the bottom of the wheel: a centre at 0.4 with a scaled radius of
      // 0.4 gives a height of 0.15.
      line->SetPosition(n, {at.x, at.y - (model->localScale().y * w->radius - 0.15f), at.z + 0.1f});
    }
  }
}

// Detaches the wheel models from the car and gives each a collider and a rigid body of its own, so
// they fly on without it. Open skid marks are ended first, as the models they follow leave the
// car.
void CarWheels::Death() {
  for (int slot = 0; slot < maxWheelCount; ++slot) EndTrack(slot);
  engine::Transform* wrecks = LevelRuntime::Instance ? LevelRuntime::Instance->deadModelRoot.Get() : nullptr;
  const int deadLayer = Layers::NameToLayer("Dead");
  const engine::Vector3 c = car->transform()->position();
  // Half a unit up and two behind the car, so the blast drives the wheels mostly forwards.
  const engine::Vector3 blast{c.x, c.y + 0.5f, c.z - 2};
  for (auto& h : wheelModelTransArray) {
    engine::Transform* model = h.Get();
    if (!model) continue;
    engine::GameObject* g = model->gameObject();
    g->SetActive(true);
    g->AddComponent<engine::BoxCollider>();
    model->SetParent(wrecks, true);
    // A layer name that is not defined gives -1, which is no valid layer; the wheel then keeps the
    // one it has.
    if (deadLayer >= 0) g->SetLayer(deadLayer);
    engine::Rigidbody* rb = g->GetComponent<engine::Rigidbody>();
    if (!rb) rb = g->AddComponent<engine::Rigidbody>();
    rb->SetMass(40);
    rb->SetDrag(0.4f);
    rb->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    // VelocityChange ignores mass, so the 40 set above does not weaken the throw; it matters only
    // in later collisions.
    rb->AddExplosionForce(30, blast, 10, 0, engine::ForceMode::VelocityChange);
    const float x = engine::Random::Range(-100.0f, 100.0f);
    const float y = engine::Random::Range(-2200.0f, 2100.0f);
    const float z = engine::Random::Range(-1200.0f, 2100.0f);
    rb->SetAngularVelocity({x, y, z});
  }
}

}  // namespace game
