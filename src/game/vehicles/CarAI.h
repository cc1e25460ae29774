#pragma once
// A computer-driven car. Its target speed hangs on the player's car like a rubber band (it waits when
// far ahead, keeps close when near and catches up from behind), and a small state machine steers it:
// ram the player's car when alongside, swerve around what lies ahead, come back from the road edges.
#include <cstdint>
#include <functional>
#include <limits>

#include "game/data/LevelTables.h"
#include "game/vehicles/Car.h"
#include "platform/core/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class Collision;
}

namespace game {

class CarAI : public Car {
 public:
  // What a probe returns when it hits nothing.
  static constexpr float kNoHit = 99999;

  const CarAIBean* aiCfg = nullptr;
  int castForwardMask = 0;    // what the car swerves around (the row's hideLayer)
  int castXMask = 0;          // side room: CarBody, Boundary, Acceleration
  int castXBoundaryMask = 0;  // other cars beside it
  int castApproachMask = 0;   // the player's car beside it
  float maxPursuitDistance = 0;
  bool isTurnLeft = false;                                  // true = towards -x
  bool isApproachLeft = false;                              // the player's car is on the -x side
  float maxPursuitPos = std::numeric_limits<float>::max();  // host z beyond which the band is off
  float waitDistanceOffset = 0;

  // The speed rule's verdict for one frame.
  struct SpeedOrder {
    bool drive = true;
    float maxRPM = 0;  // the car's base target speed (x 20)
  };
  // d = car z - host z, dx = car x - host x; hostMaxRPM with the host's bonuses.
  static SpeedOrder SpeedRule(const CarAIBean& cfg, float d, float dx, float hostZ, float maxPursuitPos,
                              float waitDistanceOffset, float hostMaxRPM);

  // The probes, in the order of Probes' fields.
  enum class Probe {
    LeftApproach,
    RightApproach,
    Forward,
    LeftTurn,
    RightTurn,
    LeftCarBoundary,
    RightCarBoundary
  };
  static constexpr int kProbeCount = 7;
  // The probe distances of one frame (kNoHit when nothing is there).
  struct Probes {
    float leftApproach = kNoHit;
    float rightApproach = kNoHit;
    float forward = kNoHit;
    float leftTurn = kNoHit;
    float rightTurn = kNoHit;
    float leftCarBoundary = kNoHit;
    float rightCarBoundary = kNoHit;
  };
  // The steering state the states read and write.
  struct Steering {
    CarState state = CarState::Normal;
    float stateHoldTime = 0;  // already advanced by this frame's dt
    float targetX = 0;
  };
  // One frame of the Normal / Approaching / Aligning / Turning machine for a car at x. The states
  // read a probe only where they need it, so `probe` may cast on first read.
  void StepStates(Steering& s, const std::function<float(Probe)>& probe, float x, float dt);
  void StepStates(Steering& s, const Probes& p, float x, float dt);

  float leftApproachDistance();
  float rightApproachDistance();
  float forwardHitDistance();
  float leftTurnDistance();
  float rightTurnDistance();
  float leftCarBoundaryDistance();
  float rightCarBoundaryDistance();
  // One probe of this frame, cast when the memo does not hold it.
  float ReadProbe(Probe which);
  // All seven probes.
  Probes ReadProbes();

  // Masks from the AI row, the steering target at the start line, then the car itself.
  void Init() override;
  // The layer masks of the probes (part of Init).
  void InitMasks();
  void SetAttribute(int level) override;
  int GetWeaponLevel(int weaponId) const override;
  void Play() override;
  // The speed rule against the current host; nothing without one.
  void UpdateSpeedRule();

  void Update() override;
  // The car's own hold time and out-of-control spell, then the steering states.
  void UpdateState() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void ToApproaching() { SetState(CarState::Approaching); }
  void ToTurning() { SetState(CarState::Turning); }
  void ToAligning() { SetState(CarState::Aligning); }
  void ToRunning() { SetState(CarState::Normal); }

 private:
  float SideProbe(bool left, const engine::Vector3& halfExtents, int mask, bool hostOnly);
  // Whether the approach box at `centre` cannot reach the player's car, which is all it looks for.
  static bool HostOutOfApproachReach(const engine::Vector3& centre);
  float radarCastDistance() const;

  // The probes read and what they were read from: while the physics world and everything they
  // depend on stay the same (within a frame, and frames without a physics step), reading one again
  // gives the same value.
  struct ProbeMemo {
    bool valid = false;
    uint64_t epoch = 0;
    engine::Vector3 centre, self, box;
    float radar = 0;
    int forwardMask = 0, xMask = 0, boundaryMask = 0, approachMask = 0;
    unsigned known = 0;  // a bit per Probe held in `values`
    float values[kProbeCount] = {};
    int approachOutOfReach = -1;  // HostOutOfApproachReach at `centre`, once known
  };
  // The memo made to hold for the current inputs; false when no probe can cast at all.
  bool RefreshProbeMemo();
  float CastProbe(Probe which);
  ProbeMemo probeMemo_;
};

}  // namespace game
