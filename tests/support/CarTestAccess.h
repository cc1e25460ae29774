/*
 * Hands tests direct references to the data members of a Car, so single pieces of its state can be
 * read or overwritten with no Car method running in between. Each member has two static overloads,
 * chosen by whether the caller's car is const: one gives a writable reference, the other a
 * read-only one. Nothing is stored here; the state stays in the car passed in, and a reference is
 * good only while that car lives. No order of calls is enforced, so a test that builds a partial
 * car must itself set what the code under test will read.
 */
#pragma once
// White-box access to a car's state for tests that build partial cars by hand (a trunk, a robot
// body, rows set without Init) or look at what Init found. Game code goes through Car's accessors.
#include "game/vehicles/Car.h"
#include "support/CarTestAccess.h"

namespace game {

// A member of Car that is not public can be named here only if Car makes this struct a friend, so
// its name and namespace have to match that declaration. The return types are deduced from Car's
// own declarations: changing a member's type needs no edit here, while renaming or removing one
// stops the build at its two accessors. An accessor takes the member's name without a trailing
// underscore; a leading one stays, as in _hp.
struct CarTestAccess {
  // Writing through this changes the flag alone. The truck, wheels, colliders and weapons of the
  // two forms are separate members and stay as they were, so a test that wants a consistent robot
  // sets those too.
  static auto& isRobot(Car& car) { return car.isRobot_; }
  // The const overload keeps a test that only inspects a car from changing it by accident. It
  // protects the member itself: where a member is a plain pointer, the object it points to can
  // still be modified.
  static const auto& isRobot(const Car& car) { return car.isRobot_; }
  static auto& isShowCase(Car& car) { return car.isShowCase_; }
  static const auto& isShowCase(const Car& car) { return car.isShowCase_; }
  static auto& isPlaying(Car& car) { return car.isPlaying; }
  static const auto& isPlaying(const Car& car) { return car.isPlaying; }
  // The flag, delayStopDistance and delayStopStartZ are three independent members; setting one
  // does not fill in the others.
  static auto& isDelayStop(Car& car) { return car.isDelayStop; }
  static const auto& isDelayStop(const Car& car) { return car.isDelayStop; }
  static auto& outOfControlTime(Car& car) { return car.outOfControlTime; }
  static const auto& outOfControlTime(const Car& car) { return car.outOfControlTime; }
  static auto& stateHoldTime(Car& car) { return car.stateHoldTime; }
  static const auto& stateHoldTime(const Car& car) { return car.stateHoldTime; }
  static auto& boxCastSize(Car& car) { return car.boxCastSize; }
  static const auto& boxCastSize(const Car& car) { return car.boxCastSize; }
  static auto& boxCastSizeTrans(Car& car) { return car.boxCastSizeTrans; }
  static const auto& boxCastSizeTrans(const Car& car) { return car.boxCastSizeTrans; }
  static auto& carTruck(Car& car) { return car.carTruck_; }
  static const auto& carTruck(const Car& car) { return car.carTruck_; }
  static auto& robotTruck(Car& car) { return car.robotTruck_; }
  static const auto& robotTruck(const Car& car) { return car.robotTruck_; }
  static auto& carHurtEftNode(Car& car) { return car.carHurtEftNode; }
  static const auto& carHurtEftNode(const Car& car) { return car.carHurtEftNode; }
  static auto& robotHurtEftNode(Car& car) { return car.robotHurtEftNode; }
  static const auto& robotHurtEftNode(const Car& car) { return car.robotHurtEftNode; }
  static auto& hurtEffectObj(Car& car) { return car.hurtEffectObj; }
  static const auto& hurtEffectObj(const Car& car) { return car.hurtEffectObj; }
  static auto& hurtEffectPartics(Car& car) { return car.hurtEffectPartics; }
  static const auto& hurtEffectPartics(const Car& car) { return car.hurtEffectPartics; }
  static auto& robotCollider(Car& car) { return car.robotCollider; }
  static const auto& robotCollider(const Car& car) { return car.robotCollider; }
  static auto& robotWheels(Car& car) { return car.robotWheels; }
  static const auto& robotWheels(const Car& car) { return car.robotWheels; }
  static auto& carWheels(Car& car) { return car.carWheels; }
  static const auto& carWheels(const Car& car) { return car.carWheels; }
  static auto& dead(Car& car) { return car.dead; }
  static const auto& dead(const Car& car) { return car.dead; }
  static auto& idleRPM(Car& car) { return car.idleRPM_; }
  static const auto& idleRPM(const Car& car) { return car.idleRPM_; }
  static auto& _maxRPM(Car& car) { return car._maxRPM; }
  static const auto& _maxRPM(const Car& car) { return car._maxRPM; }
  static auto& maxBrakeTorque(Car& car) { return car.maxBrakeTorque_; }
  static const auto& maxBrakeTorque(const Car& car) { return car.maxBrakeTorque_; }
  // Returned by reference, so a test that wants to edit it in place must bind the result with
  // auto&; plain auto makes a copy, and changes to that copy never reach the car.
  static auto& attribute(Car& car) { return car.attribute_; }
  static const auto& attribute(const Car& car) { return car.attribute_; }
  static auto& gaiLiangAttribute(Car& car) { return car.gaiLiangAttribute; }
  static const auto& gaiLiangAttribute(const Car& car) { return car.gaiLiangAttribute; }
  static auto& rigbody(Car& car) { return car.rigbody_; }
  static const auto& rigbody(const Car& car) { return car.rigbody_; }
  static auto& colliderBody(Car& car) { return car.colliderBody; }
  static const auto& colliderBody(const Car& car) { return car.colliderBody; }
  static auto& minHorizontalOffsetFactor(Car& car) { return car.minHorizontalOffsetFactor; }
  static const auto& minHorizontalOffsetFactor(const Car& car) { return car.minHorizontalOffsetFactor; }
  // Setting the time left does not raise isAccelerating_, and clearing that flag does not reset
  // the time. A test that starts a car in the middle of a boost writes both.
  static auto& accelerateTimeRemaining(Car& car) { return car.accelerateTimeRemaining; }
  static const auto& accelerateTimeRemaining(const Car& car) { return car.accelerateTimeRemaining; }
  static auto& isAccelerating(Car& car) { return car.isAccelerating_; }
  static const auto& isAccelerating(const Car& car) { return car.isAccelerating_; }
  static auto& carAccelerateEffects(Car& car) { return car.carAccelerateEffects; }
  static const auto& carAccelerateEffects(const Car& car) { return car.carAccelerateEffects; }
  static auto& robotAccelerateEffects(Car& car) { return car.robotAccelerateEffects; }
  static const auto& robotAccelerateEffects(const Car& car) { return car.robotAccelerateEffects; }
  static auto& _rank(Car& car) { return car._rank; }
  static const auto& _rank(const Car& car) { return car._rank; }
  // No range check happens on this path. With _maxHP at 100, writing _hp(car) = 150 leaves 150 in
  // the car and _maxHP still at 100, so keeping the two in step is up to the test.
  static auto& _hp(Car& car) { return car._hp; }
  static const auto& _hp(const Car& car) { return car._hp; }
  static auto& _maxHP(Car& car) { return car._maxHP; }
  static const auto& _maxHP(const Car& car) { return car._maxHP; }
  static auto& _energy(Car& car) { return car._energy; }
  static const auto& _energy(const Car& car) { return car._energy; }
  static auto& headerCheckPos(Car& car) { return car.headerCheckPos; }
  static const auto& headerCheckPos(const Car& car) { return car.headerCheckPos; }
  static auto& rearCheckPos(Car& car) { return car.rearCheckPos; }
  static const auto& rearCheckPos(const Car& car) { return car.rearCheckPos; }
  static auto& accelerateTransform(Car& car) { return car.accelerateTransform; }
  static const auto& accelerateTransform(const Car& car) { return car.accelerateTransform; }
  static auto& robotAnimator(Car& car) { return car.robotAnimator_; }
  static const auto& robotAnimator(const Car& car) { return car.robotAnimator_; }
  static auto& bianshenFadeObj(Car& car) { return car.bianshenFadeObj; }
  static const auto& bianshenFadeObj(const Car& car) { return car.bianshenFadeObj; }
  // Separate from robotWeapons_: filling one leaves the other as it was, whatever isRobot_ says.
  static auto& carWeapons(Car& car) { return car.carWeapons_; }
  static const auto& carWeapons(const Car& car) { return car.carWeapons_; }
  static auto& robotWeapons(Car& car) { return car.robotWeapons_; }
  static const auto& robotWeapons(const Car& car) { return car.robotWeapons_; }
  static auto& saveKeepVel(Car& car) { return car.saveKeepVel; }
  static const auto& saveKeepVel(const Car& car) { return car.saveKeepVel; }
  static auto& robotIkHolder(Car& car) { return car.robotIkHolder_; }
  static const auto& robotIkHolder(const Car& car) { return car.robotIkHolder_; }
  static auto& weaponVirtualTarget(Car& car) { return car.weaponVirtualTarget_; }
  static const auto& weaponVirtualTarget(const Car& car) { return car.weaponVirtualTarget_; }
  static auto& initLevel(Car& car) { return car.initLevel; }
  static const auto& initLevel(const Car& car) { return car.initLevel; }
  static auto& delayStopDistance(Car& car) { return car.delayStopDistance; }
  static const auto& delayStopDistance(const Car& car) { return car.delayStopDistance; }
  // The reference reads the car's current value at each use, not a snapshot; to compare before and
  // after a step, copy the value first.
  static auto& delayStopStartZ(Car& car) { return car.delayStopStartZ; }
  static const auto& delayStopStartZ(const Car& car) { return car.delayStopStartZ; }
};

}  // namespace game
