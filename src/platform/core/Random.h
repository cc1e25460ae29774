#pragma once
// The one random generator of the game (xoshiro256** seeded through splitmix64). All results are
// derived with integer and basic float arithmetic only, so a seed gives the same sequence on every
// machine and standard library.
#include <cstdint>
#include <type_traits>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace engine {

class Random {
 public:
  struct State {
    uint64_t s[4];
  };

  static void InitState(uint64_t seed);
  static State state();
  static void SetState(const State& state);

  // Uniform in [0, 1], both ends included.
  static float value();
  // Uniform in [minInclusive, maxInclusive]; the arguments may come in either order.
  static float Range(float minInclusive, float maxInclusive);
  // Uniform in [minInclusive, maxExclusive); returns minInclusive when maxExclusive <= minInclusive.
  static int Range(int minInclusive, int maxExclusive);
  // Mixed argument types: any floating argument picks the float range, as in engines.
  template <class A, class B>
  requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B> &&
           (std::is_floating_point_v<A> || std::is_floating_point_v<B>)) static float Range(A a, B b) {
    return Range(static_cast<float>(a), static_cast<float>(b));
  }
  template <class A, class B>
  requires(std::is_integral_v<A>&& std::is_integral_v<B> &&
           !(std::is_same_v<A, int> && std::is_same_v<B, int>)) static int Range(A a, B b) {
    return Range(static_cast<int>(a), static_cast<int>(b));
  }

  // Uniform point inside (or on) the unit circle / sphere.
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  // Uniform unit vector.
  static Vector3 onUnitSphere();
  static Quaternion rotation();

  // Raw 32 and 64 random bits.
  static uint32_t NextUInt();
  static uint64_t NextULong();
};

}  // namespace engine
