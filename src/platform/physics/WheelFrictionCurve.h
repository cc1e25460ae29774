#pragma once
// Friction as a function of slip: a smooth rise from (0,0) to the extremum, a smooth fall to the
// asymptote, flat after. Values are in units of the wheel's load.
namespace engine {

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  // Curve value for |slip|, stiffness not applied.
  float Evaluate(float slip) const;
};

struct JointSpring {
  float spring = 35000.0f;
  float damper = 4500.0f;
  float targetPosition = 0.5f;  // 0 fully extended, 1 fully compressed
};

}  // namespace engine
