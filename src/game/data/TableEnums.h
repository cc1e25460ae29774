#pragma once
// Enumerations stored in the tables as ints. A value outside the listed ones survives loading as it is
// (the reader does not check); tablegen refuses such values in the sources.

namespace game {

enum class VehicleType { Car = 0 };

// Defence adds hit points, AddSpeed adds revolutions, AddPower adds motor torque.
enum class WeaponType { Defence = 0, Ranged = 1, Melee = 2, AddSpeed = 3, AddPower = 4 };

// Straight flies in a fixed direction; Line is a beam between the weapon and its target.
enum class BulletType { Straight = 0, Tracking = 1, Grenade = 2, Line = 3 };

// Diamond levels pay diamonds at the end instead of coins.
enum class LevelType { Normal = 0, Diamond = 1 };

enum class CarUnlockWay { None = 0, WatchAd = 1, OpenChest = 2, Diamond = 3 };

// Highest enumerator of each enumeration, for validating sources.
template <class E>
struct EnumMax;
template <>
struct EnumMax<VehicleType> {
  static constexpr int value = 0;
};
template <>
struct EnumMax<WeaponType> {
  static constexpr int value = 4;
};
template <>
struct EnumMax<BulletType> {
  static constexpr int value = 3;
};
template <>
struct EnumMax<LevelType> {
  static constexpr int value = 1;
};
template <>
struct EnumMax<CarUnlockWay> {
  static constexpr int value = 3;
};

}  // namespace game
