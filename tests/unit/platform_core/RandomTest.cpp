/*
 * Checks that seeded random draws can be repeated and that they stay within their bounds. The
 * generator is one state behind static calls, so each test seeds it with InitState before drawing,
 * and an extra draw shifts all that follow. Repeatability is tested by reseeding and by saving and
 * restoring the state, and the bounds by many draws from a fixed seed, so a failure shows up again
 * on the next run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/core/Random.h"

using engine::Random;

namespace {

TEST(Random, SameSeedSameSequenceEverywhere) {
  // Fixed outputs: a change of generator or seeding would silently change every replay.
  Random::InitState(42);
  // A braced list is evaluated left to right, so first[0] is the first output after seeding.
  const uint64_t first[3] = {Random::NextULong(), Random::NextULong(), Random::NextULong()};
  Random::InitState(42);
  for (uint64_t v : first) EXPECT_EQ(v, Random::NextULong());
  EXPECT_EQ(0x15780B2E0C2EC716ull, first[0]) << std::hex << first[0];

  // Mixes the kinds of draw in a fixed order, so a kind that starts to consume more or fewer raw
  // numbers shifts the values after it.
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(Random::value());
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Range(-5.0f, 5.0f));
      out.push_back(Random::insideUnitCircle().x);
    }
    return out;
  };
  Random::InitState(7);
  const auto a = draw();
  Random::InitState(7);
  EXPECT_EQ(a, draw());
  Random::InitState(8);
  EXPECT_NE(a, draw());

  Random::InitState(7);
  // One draw moves the state off its seed, so the restore below must resume mid-sequence and not
  // merely reseed.
  Random::value();
  const Random::State saved = Random::state();
  const float next = Random::value();
  Random::SetState(saved);
  EXPECT_EQ(next, Random::value());
}

TEST(Random, IntRangeExcludesTopAndReturnsMinWhenEmpty) {
  Random::InitState(1);
  EXPECT_EQ(5, Random::Range(5, 5));
  EXPECT_EQ(5, Random::Range(5, 2));
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 3);
    seen.insert(v);
    // With the top excluded, 0 is the only possible result.
    ASSERT_EQ(0, Random::Range(0, 1));
  }
  // -3 to 2 are six values; 2000 draws make missing one practically impossible.
  EXPECT_EQ(6u, seen.size());
  for (int i = 0; i < 100; ++i) {
    // The width is 4294967295, which does not fit an int, so the span cannot be computed in signed
    // arithmetic.
    const int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
  Random::InitState(3);
  EXPECT_EQ(2.0f, Random::Range(2.0f, 2.0f));
  // Both start outside the range, so the first draw replaces them.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 5000; ++i) {
    const float v = Random::Range(1.0f, 2.0f);
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 2.0f);
    const float r = Random::Range(2.0f, 1.0f);  // reversed bounds are accepted
    ASSERT_GE(r, 1.0f);
    ASSERT_LE(r, 2.0f);
    const float u = Random::value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    lo = std::min(lo, v), hi = std::max(hi, v);
    ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    ASSERT_NEAR(1.0f, Random::onUnitSphere().magnitude(), 1e-5f);
  }
  // With 5000 draws, some must land in the lowest and the highest hundredth of the range.
  EXPECT_LT(lo, 1.01f);
  EXPECT_GT(hi, 1.99f);
  // A float argument picks the float range.
  static_assert(std::is_same_v<float, decltype(Random::Range(0, 2.5f))>);
  static_assert(std::is_same_v<int, decltype(Random::Range(0, 3))>);
}

}  // namespace
