/*
 * Steers and paces a computer-driven car around the player's car and whatever the box casts find
 * near it. Each state update hands the current state, hold time and target x to StepStates, which
 * asks for distances one at a time through ReadProbe and gives back a new state and target x for
 * the base class to act on. ReadProbe keeps readings in a memo that lasts as long as the physics
 * epoch and the cast inputs do. Speed is handled apart from steering: Update compares positions
 * with the player's car and sets the motor switch and the RPM base. The layer masks come from
 * Init, the pursuit limit from SetAttribute and the waiting offset from Play, so all three must
 * have run before the decisions mean anything.
 */
#include "game/vehicles/CarAI.h"

#include <cstring>
#include <string>
#include <vector>

#include "game/core/Layers.h"
#include "game/core/Utils.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/CarHost.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace game {

namespace {

using engine::Mathf;
using engine::Vector3;

// Makes the speed blend reach its full scale at about three quarters of the pursuit band, since
// 0.75 * 1.33 is about 1.
constexpr float kPursuitGain = 1.33f;
// Half extents of the box that looks for the player's car beside this one.
constexpr Vector3 kApproachProbeHalf{0.3f, 3, 10};
// Aligning starts beyond 3.5 but ends at 3.0; the gap keeps a car near the edge from flipping
// between the two states.
constexpr float kAlignEdge = 3.5f;
constexpr float kAlignLine = 3.0f;
constexpr float kSwerveWidth = 5.0f;
constexpr float kOutOfControlPerImpact = 0.02f;
// This and kEffectShove are compared with a squared speed: 10 means about 3.2 units/s and 5 about
// 2.2 units/s.
constexpr float kSteerShove = 10;
constexpr float kEffectShove = 5;
constexpr const char* kCrashEffect = "Effect/ITO/pengzhuang";
constexpr float kCrashEffectLifetime = 1.5f;

// Layer mask of the named layers; names the layer table does not know are logged and left out.
int MaskOf(const std::vector<std::string>& names, std::string_view owner) {
  std::vector<std::string> known;
  for (const std::string& name : names) {
    if (Layers::NameToLayer(name) < 0) {
      engine::Log::Errorf("{}: unknown physics layer \"{}\"", owner, name);
      continue;
    }
    known.push_back(name);
  }
  // With a mask of 0 the probes answer kNoHit without casting.
  return known.empty() ? 0 : Utils::NameToLayer(known);
}

// Bit for bit: the probes' memo must hold only for exactly the same input.
bool Same(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// On bits, 0 and -0 count as different, which costs no more than a fresh cast.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// d and dx are this car's position minus the player's, so a positive d means this car is ahead.
// The RPM is built on the player's: near it, or behind within the back band, it blends from the
// player's own value towards a scale; elsewhere speedScale applies.
CarAI::SpeedOrder CarAI::SpeedRule(const CarAIBean& cfg, float d, float dx, float hostZ, float maxPursuitPos,
                                   float waitDistanceOffset, float hostMaxRPM) {
  SpeedOrder order;
  if (d > cfg.waitingDistance() + waitDistanceOffset) {
    order.drive = false;
    return order;
  }
  order.maxRPM = hostMaxRPM * cfg.speedScale();
  // Once the player is past this point the catching up and holding back end, and the plain
  // speedScale value stands.
  if (hostZ >= maxPursuitPos) return order;
  float scale = 0, band = 0, e = 0;
  if (Mathf::Abs(d) < cfg.nearPursuitDistance() && Mathf::Abs(dx) < cfg.pursuitWidth()) {
    scale = d > 0 ? cfg.idlingScale() : cfg.sprintScale();
    band = cfg.nearPursuitDistance();
    // Ahead, the first unit counts as level so a car just in front does not slow at once.
    e = d >= 0 ? Mathf::Abs(d) - 1 : Mathf::Abs(d);
  } else if (d < 0 && -d < cfg.backPursuitDistance()) {
    scale = cfg.sprintScale();
    band = cfg.backPursuitDistance();
    e = Mathf::Abs(d);
  } else {
    return order;
  }
  // With a band of 40, a car 21 ahead has e = 20 and t = 0.665, so an idlingScale of 0.8 gives
  // about 0.87 of the player's RPM. Level with the player, e is -1 and the clamp makes t 0:
  // exactly the player's RPM.
  const float t = Mathf::Clamp(e, 0.0f, 9999999.0f) * kPursuitGain / band;
  order.maxRPM = hostMaxRPM * Mathf::Lerp(1, scale, t);
  return order;
}

// Takes readings made beforehand; the array must list them in the order of the Probe enumerators,
// because it is indexed by their value.
void CarAI::StepStates(Steering& s, const Probes& p, float x, float dt) {
  const float values[kProbeCount] = {p.leftApproach, p.rightApproach,   p.forward,         p.leftTurn,
                                     p.rightTurn,    p.leftCarBoundary, p.rightCarBoundary};
  StepStates(
      s, [&values](Probe which) { return values[static_cast<int>(which)]; }, x, dt);
}

// Probes are asked for only when a branch needs them, so the order of the conditions also decides
// which casts are made. States without a case, such as OutOfControl, leave the steering as it
// came.
void CarAI::StepStates(Steering& s, const std::function<float(Probe)>& probe, float x, float dt) {
  const float approachDistance = aiCfg ? aiCfg->approachDistance() : 0;
  const float approachSpeed = aiCfg ? aiCfg->approachSpeed() : 0;
  const float radar = radarCastDistance();
  // A change of state must restart the hold time, because the cases use it both as a delay and as
  // a ramp.
  auto to = [&s](CarState state) {
    s.state = state;
    s.stateHoldTime = 0;
  };
  switch (s.state) {
    case CarState::Normal: {
      // The hold time itself is the blend factor, drawing the target back to where the car is:
      // target 2 and x 1 at 0.25 s give 1.75.
      s.targetX = Mathf::Lerp(s.targetX, x, s.stateHoldTime);
      if (s.stateHoldTime > 0.5f && probe(Probe::LeftApproach) < approachDistance) {
        to(CarState::Approaching);
        isApproachLeft = true;
      } else if (s.stateHoldTime > 0.5f && probe(Probe::RightApproach) < approachDistance) {
        to(CarState::Approaching);
        isApproachLeft = false;
      } else if (probe(Probe::Forward) < radar) {
        // Swerving needs some room on at least one side and no car within 10 on either. If that
        // fails the car stays in Normal, and aligning is not tried while the way ahead is blocked.
        if ((probe(Probe::LeftTurn) > 1 || probe(Probe::RightTurn) > 1) &&
            probe(Probe::LeftCarBoundary) > 10 && probe(Probe::RightCarBoundary) > 10) {
          to(CarState::Turning);
          isTurnLeft = probe(Probe::LeftTurn) > probe(Probe::RightTurn);
        }
      } else if (Mathf::Abs(x) > kAlignEdge) {
        isTurnLeft = x > 0;
        // Entering asks for 1.5 of room while leaving happens below 1, so a small change in the
        // reading does not end the move at once.
        if ((isTurnLeft ? probe(Probe::LeftTurn) : probe(Probe::RightTurn)) > 1.5f) to(CarState::Aligning);
      }
      break;
    }
    case CarState::Approaching: {
      const float a = isApproachLeft ? probe(Probe::LeftApproach) : probe(Probe::RightApproach);
      // The second test also keeps the division below from running with a zero distance.
      if (a >= approachDistance || approachDistance <= 0) {
        to(CarState::Normal);
        break;
      }
      // The pull ramps up over half a second and grows as the player gets closer. With
      // approachDistance 4, a = 2 and 0.25 s held, k = 0.5 * 2 / 4 = 0.25.
      const float k =
          Mathf::Clamp01(2 * s.stateHoldTime) * Mathf::Max(0.3f, approachDistance - a) / approachDistance;
      if (a >= 1) {
        const float aim = isApproachLeft ? x - k * approachSpeed : x + k * approachSpeed;
        s.targetX = Mathf::Lerp(s.targetX, aim, 8 * dt);
      } else {
        // Closer than 1 the car gives up the approach; Normal then holds off a new one for half a
        // second.
        to(CarState::Normal);
      }
      break;
    }
    case CarState::Aligning: {
      if (Mathf::Abs(x) > kAlignLine && probe(Probe::Forward) > radar) {
        s.targetX = Mathf::Lerp(s.targetX, isTurnLeft ? kAlignLine : -kAlignLine, 5 * dt);
        if ((isTurnLeft ? probe(Probe::LeftTurn) : probe(Probe::RightTurn)) < 1) to(CarState::Normal);
      } else {
        to(CarState::Normal);
      }
      break;
    }
    case CarState::Turning: {
      const float f = probe(Probe::Forward);
      if (f >= radar || radar <= 0) {
        to(CarState::Normal);
        break;
      }
      const float k = Mathf::Clamp01(2 * s.stateHoldTime);
      const float m = Mathf::Max(0.3f, radar - f);
      if ((isTurnLeft ? probe(Probe::LeftTurn) : probe(Probe::RightTurn)) < 1) {
        to(CarState::Normal);
      } else {
        // The offset is taken from the current x, so the target moves along with the car. With
        // radar 20, an obstacle at 10 and the ramp complete, it is 10 / 20 * 5 = 2.5 to the side.
        s.targetX = x + k * m / radar * (isTurnLeft ? -kSwerveWidth : kSwerveWidth);
      }
      break;
    }
    default:
      break;
  }
}

float CarAI::radarCastDistance() const { return aiCfg ? aiCfg->radarCastDistance() : 0.0f; }

// Distances run from the car's own x to the hit point, not from its flank. With hostOnly, a
// reported hit on something else counts as no hit, even if the player's car is beyond it.
float CarAI::SideProbe(bool left, const Vector3& halfExtents, int mask, bool hostOnly) {
  engine::RaycastHit hit;
  const float radar = radarCastDistance();
  if (radar <= 0 || mask == 0) return kNoHit;
  if (!BoxCast(left ? Vector3::left : Vector3::right, halfExtents, hit, radar, mask)) return kNoHit;
  if (hostOnly && (!hit.collider || !hit.collider->GetComponentInParent<CarHost>(true))) return kNoHit;
  const float x = transform()->position().x;
  return left ? x - hit.point.x : hit.point.x - x;
}

float CarAI::leftApproachDistance() { return SideProbe(true, kApproachProbeHalf, castApproachMask, true); }
float CarAI::rightApproachDistance() { return SideProbe(false, kApproachProbeHalf, castApproachMask, true); }
float CarAI::forwardHitDistance() {
  engine::RaycastHit hit;
  const float radar = radarCastDistance();
  if (radar <= 0 || castForwardMask == 0) return kNoHit;
  if (!BoxCast(Vector3::forward, boxCastSize, hit, radar, castForwardMask)) return kNoHit;
  return hit.point.z - transform()->position().z;
}
float CarAI::leftTurnDistance() { return SideProbe(true, boxCastSize, castXMask, false); }
float CarAI::rightTurnDistance() { return SideProbe(false, boxCastSize, castXMask, false); }
float CarAI::leftCarBoundaryDistance() { return SideProbe(true, boxCastSize, castXBoundaryMask, false); }
float CarAI::rightCarBoundaryDistance() { return SideProbe(false, boxCastSize, castXBoundaryMask, false); }

// Cheap test that spares both approach casts. With the centre at z 100 the reach is 89.5 to 110.5,
// so a player's car spanning 80 to 89 is out. When there is no level or host it answers false and
// the casts decide.
bool CarAI::HostOutOfApproachReach(const Vector3& centre) {
  if (!LevelRuntime::Instance) return false;
  CarHost* host = LevelRuntime::Instance->host.Get();
  if (!host) return false;
  const CarHost::ZSpan span = host->ColliderZSpan();
  if (span.lo > span.hi) return true;  // nothing of it can be hit
  // The box sweeps sideways only, so its z span is fixed; the slack covers the sweep's tolerances.
  constexpr float kSlack = 0.5f;
  const float reach = kApproachProbeHalf.z + kSlack;
  return span.hi < centre.z - reach || span.lo > centre.z + reach;
}

bool CarAI::RefreshProbeMemo() {
  const float radar = radarCastDistance();
  const bool anyCast = radar > 0 && (castApproachMask || castForwardMask || castXMask || castXBoundaryMask);
  ProbeMemo& m = probeMemo_;
  if (!anyCast) {
    m.valid = false;
    return false;
  }
  const Vector3 centre = boxCastSizeTrans ? boxCastSizeTrans->position() : transform()->position();
  const Vector3 self = transform()->position();
  // Bring the physics world up to date first, as the first cast would, so that its epoch says
  // whether anything the casts see changed.
  engine::PhysicsWorld& world = engine::PhysicsWorld::Instance();
  world.SyncForQuery();
  const uint64_t epoch = world.queryEpoch();
  if (m.valid && m.epoch == epoch && Same(m.centre, centre) && Same(m.self, self) &&
      Same(m.box, boxCastSize) && Same(m.radar, radar) && m.forwardMask == castForwardMask &&
      m.xMask == castXMask && m.boundaryMask == castXBoundaryMask && m.approachMask == castApproachMask)
    return true;
  // Replacing the whole memo on any difference leaves no reading from earlier conditions behind.
  m = {true,
       epoch,
       centre,
       self,
       boxCastSize,
       radar,
       castForwardMask,
       castXMask,
       castXBoundaryMask,
       castApproachMask,
       0u};
  return true;
}

float CarAI::CastProbe(Probe which) {
  ProbeMemo& m = probeMemo_;
  if (which == Probe::LeftApproach || which == Probe::RightApproach) {
    // Negative means not yet worked out; the answer is then shared by the left and right probes
    // until the memo is replaced. It uses m.centre, so the memo must be refreshed before this is
    // called.
    if (m.approachOutOfReach < 0) m.approachOutOfReach = HostOutOfApproachReach(m.centre) ? 1 : 0;
    if (m.approachOutOfReach) return kNoHit;
  }
  switch (which) {
    case Probe::LeftApproach:
      return leftApproachDistance();
    case Probe::RightApproach:
      return rightApproachDistance();
    case Probe::Forward:
      return forwardHitDistance();
    case Probe::LeftTurn:
      return leftTurnDistance();
    case Probe::RightTurn:
      return rightTurnDistance();
    case Probe::LeftCarBoundary:
      return leftCarBoundaryDistance();
    case Probe::RightCarBoundary:
      return rightCarBoundaryDistance();
  }
  return kNoHit;
}

float CarAI::ReadProbe(Probe which) {
  if (!RefreshProbeMemo()) return kNoHit;
  ProbeMemo& m = probeMemo_;
  const int i = static_cast<int>(which);
  const unsigned bit = 1u << i;
  if (m.known & bit) return m.values[i];
  const float value = CastProbe(which);
  // A cast that had to bring the world up to date again saw another world than the epoch says.
  if (engine::PhysicsWorld::Instance().queryEpoch() != m.epoch) {
    // The value is still returned, but not stored, and the next read starts a new memo.
    m.valid = false;
    return value;
  }
  m.values[i] = value;
  m.known |= bit;
  return value;
}

CarAI::Probes CarAI::ReadProbes() {
  Probes p;
  p.leftApproach = ReadProbe(Probe::LeftApproach);
  p.rightApproach = ReadProbe(Probe::RightApproach);
  p.forward = ReadProbe(Probe::Forward);
  p.leftTurn = ReadProbe(Probe::LeftTurn);
  p.rightTurn = ReadProbe(Probe::RightTurn);
  p.leftCarBoundary = ReadProbe(Probe::LeftCarBoundary);
  p.rightCarBoundary = ReadProbe(Probe::RightCarBoundary);
  return p;
}

// Reads aiCfg, so the configuration has to be set before Init; without it the forward mask is 0
// and nothing ahead is noticed.
void CarAI::InitMasks() {
  castForwardMask = aiCfg ? MaskOf(aiCfg->hideLayer(), "CarAI") : 0;
  castXMask = MaskOf({"CarBody", "Boundary", "Acceleration"}, "CarAI");
  castXBoundaryMask = MaskOf({"CarBody"}, "CarAI");
  castApproachMask = castXBoundaryMask;
}

void CarAI::Init() {
  InitMasks();
  // Starting from the present x keeps the car in its lane instead of steering it to the default
  // target of 0.
  SetTargetX(transform()->position().x);
  if (LevelRuntime::Instance) maxPursuitDistance = 0.86f * LevelRuntime::Instance->mapLength;
  Car::Init();
}

void CarAI::SetAttribute(int level) {
  Car::SetAttribute(level);
  // Read after the base call so that it records the torque of the new level, bonuses included.
  maxMotorTorqueOriginal = maxMotorTorque();
  if (LevelRuntime::Instance) maxPursuitPos = 0.9f * LevelRuntime::Instance->totalLength;
}

int CarAI::GetWeaponLevel(int) const { return aiCfg ? aiCfg->weaponLevel() : 1; }

void CarAI::Play() {
  Car::Play();
  // Adds the starting lead to the waiting distance: a car placed 30 ahead stops its motor only
  // beyond waitingDistance + 30. An offset of 1 or more is kept on later calls, while a smaller or
  // negative one is measured again.
  if (waitDistanceOffset < 1) {
    const float hostZ = LevelRuntime::Instance && LevelRuntime::Instance->hostTrans
                            ? LevelRuntime::Instance->hostTrans->position().z
                            : transform()->position().z;
    waitDistanceOffset = transform()->position().z - hostZ;
  }
}

void CarAI::UpdateSpeedRule() {
  if (!aiCfg || !LevelRuntime::Instance) return;
  CarHost* host = LevelRuntime::Instance->host.Get();
  if (!host || host->IsDead()) return;
  const Vector3 me = transform()->position();
  const Vector3 him = host->transform()->position();
  const SpeedOrder order =
      SpeedRule(*aiCfg, me.z - him.z, me.x - him.x, him.z, maxPursuitPos, waitDistanceOffset, host->maxRPM());
  drive_ = order.drive;
  // A waiting car keeps its last RPM base, since the order carries no speed for it. While the
  // player's car is dead neither value is touched, so the last order stays in force.
  if (order.drive) SetMaxRPM(order.maxRPM);
}

void CarAI::Update() {
  Car::Update();
  if (isPlaying) UpdateSpeedRule();
}

void CarAI::UpdateState() {
  Car::UpdateState();
  // Checked after the base update, which may itself have changed the state; steering decisions
  // must not pull the car out of these two.
  if (state() == CarState::OutOfControl || state() == CarState::Dead) return;
  Steering s{state(), stateHoldTime, targetX()};
  StepStates(
      s, [this](Probe which) { return ReadProbe(which); }, transform()->position().x,
      engine::Time::deltaTime());
  if (s.state != state()) SetState(s.state);
  // Written after SetState so that the hold time StepStates chose is the one that remains.
  stateHoldTime = s.stateHoldTime;
  SetTargetX(s.targetX);
}

void CarAI::OnCollisionEnter(const engine::Collision& collision) {
  Car::OnCollisionEnter(collision);
  if (IsDead()) return;
  CarAI* other = nullptr;
  if (collision.rigidbody) other = collision.rigidbody->GetComponent<CarAI>();
  // The other car is looked for on the rigid body first, then among the parents of the object hit.
  // A partner without a live CarAI causes none of the effects below.
  if (!other && collision.gameObject) other = collision.gameObject->GetComponentInParent<CarAI>(true);
  if (!other || other == this || other->IsDead()) return;
  const Vector3 r = collision.relativeVelocity;
  const float s = r.sqrMagnitude();
  // The time grows with the square of the impact speed: 5 units/s gives 0.02 * 25 = 0.5, and 10
  // units/s gives 2.
  other->OnOutControlEnter(kOutOfControlPerImpact * s);
  const float px = Mathf::Clamp(0.5f * r.x, -1.0f, 1.0f);
  // A sideways impact of 2 units/s or more already saturates px at 1, so the target shifts by at
  // most 0.2.
  if (s > kSteerShove) SetTargetX(targetX() + Mathf::Clamp(0.2f * px, -0.5f, 0.5f));
  if (s > kEffectShove && collision.contactCount() > 0) {
    const engine::ContactPoint c = collision.GetContact(0);
    if (engine::GameObject* fx =
            ResHelper::PlayEffect(kCrashEffect, collision.transform, c.point, kCrashEffectLifetime))
      fx->transform()->SetRotation(engine::Quaternion::LookRotation(-c.normal));
  }
}

}  // namespace game
