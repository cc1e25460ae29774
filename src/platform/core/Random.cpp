/*
 * Draws all come from one process-wide 256-bit state that Next() advances, so each draw shifts the
 * results of later callers. The float helpers keep the top bits of a step, and the shape methods
 * draw points in a cube until one fits, so one call can use a varying number of steps. Restoring a
 * saved state() through SetState() replays the sequence from that point.
 */
#include "platform/core/Random.h"

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

Random::State Seeded(uint64_t seed) {
  Random::State st;
  // SplitMix64 advances seed through its reference, so the four words differ even for seed 0.
  for (auto& word : st.s) word = SplitMix64(seed);
  return st;
}

Random::State g_state = Seeded(0);

// k must be 1 to 63, because a shift by 64 is undefined.
inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// xoshiro256**
uint64_t Next() {
  uint64_t* s = g_state.s;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

// 24 random bits over 2^24 - 1 steps: every float in the result is exact and both 0 and 1 occur.
float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777215.0f); }
// Same in [-1, 1].
float Signed() { return Unit() * 2.0f - 1.0f; }

}  // namespace

void Random::InitState(uint64_t seed) { g_state = Seeded(seed); }
Random::State Random::state() { return g_state; }
void Random::SetState(const State& state) {
  g_state = state;
  // The all-zero state is the one fixed point of the generator.
  if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0) g_state = Seeded(0);
}

uint64_t Random::NextULong() { return Next(); }
uint32_t Random::NextUInt() { return static_cast<uint32_t>(Next() >> 32); }

float Random::value() { return Unit(); }

float Random::Range(float minInclusive, float maxInclusive) {
  float t = Unit();
  // Returned directly because min + (max - min) can round to a value other than max.
  if (t == 1.0f) return maxInclusive;
  return minInclusive + (maxInclusive - minInclusive) * t;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting: the full int range gives 4294967295, which would overflow int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Unbiased: reject the low values that would make some results more likely.
  const uint64_t limit = (0ull - span) % span;  // 2^64 mod span
  // For span 10, 2^64 mod 10 is 6, so draws 0 to 5 are repeated and each remainder stays equally
  // likely.
  uint64_t r;
  do {
    r = Next();
  } while (r < limit);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p(Signed(), Signed());
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p(Signed(), Signed(), Signed());
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p(Signed(), Signed(), Signed());
    float sq = p.sqrMagnitude();
    // Dropping the cube's corners keeps directions uniform; the lower bound avoids dividing by a
    // length near zero.
    if (sq <= 1.0f && sq > 1e-4f) return p / std::sqrt(sq);
  }
}

Quaternion Random::rotation() {
  for (;;) {
    Quaternion q(Signed(), Signed(), Signed(), Signed());
    float sq = Quaternion::Dot(q, q);
    if (sq <= 1.0f && sq > 1e-4f) return q.normalized();
  }
}

}  // namespace engine
