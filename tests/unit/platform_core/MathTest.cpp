/*
 * Checks the vector, quaternion, Euler-angle, scalar and matrix helpers against values worked out
 * by hand and against each other. Vectors are compared component by component, rotations by the
 * angle between them. The first two tests pin the axis directions and the Euler order, which
 * expected numbers further down rely on. The tests share no state, and the one that creates a game
 * object destroys it at its end.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

void ExpectVec(const Vector3& expected, const Vector3& actual, float tol = 1e-4f) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

// Comparing components would reject q against -q, though both are the same rotation, so the angle
// between the two decides. A NaN angle fails as well, since NaN is not less than the tolerance.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float tolDegrees = 0.01f) {
  EXPECT_LT(Quaternion::Angle(a, b), tolDegrees)
      << "(" << a.x << "," << a.y << "," << a.z << "," << a.w << ") vs (" << b.x << "," << b.y << "," << b.z
      << "," << b.w << ")";
}

TEST(Math, AxesAreLeftHandedWithYUpAndZForward) {
  ExpectVec(Vector3::forward, Vector3::Cross(Vector3::right, Vector3::up));
  // Positive yaw turns forward to the right, positive pitch looks down, positive roll turns
  // right into up.
  ExpectVec(Vector3::right, Quaternion::Euler(0, 90, 0) * Vector3::forward);
  ExpectVec(Vector3::down, Quaternion::Euler(90, 0, 0) * Vector3::forward);
  ExpectVec(Vector3::up, Quaternion::Euler(0, 0, 90) * Vector3::right);
  EXPECT_FLOAT_EQ(90.0f, Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up));
  EXPECT_FLOAT_EQ(-90.0f, Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up));
  EXPECT_FLOAT_EQ(-90.0f, Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down));
}

TEST(Math, EulerAppliesZThenXThenY) {
  const Vector3 cases[] = {{10, 0, 0}, {30, 60, 0}, {-20, 135, 45}, {80, 200, -170}, {5, -30, 300}};
  for (const Vector3& e : cases) {
    // The rightmost factor acts on a vector first, so this product rolls about z, then pitches
    // about x, then yaws about y. The cases with two or more nonzero angles are the ones that tell
    // this order from another.
    const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                                Quaternion::AngleAxis(e.x, Vector3::right) *
                                Quaternion::AngleAxis(e.z, Vector3::forward);
    ExpectSameRotation(composed, Quaternion::Euler(e));
  }
}

TEST(Math, EulerAnglesRoundTripIntoZeroTo360) {
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{10, 0, 0}, {10, 0, 0}},       {{-10, 0, 0}, {350, 0, 0}}, {{0, -90, 0}, {0, 270, 0}},
      {{30, 200, 40}, {30, 200, 40}}, {{0, 0, 360}, {0, 0, 0}},   {{45, 720 + 15, -5}, {45, 15, 355}},
      {{100, 0, 0}, {80, 180, 180}},  // pitch past vertical flips yaw and roll
  };
  for (const Case& c : cases) {
    const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      // The upper bound is strict: a roll of 360 has to come back as 0, and a tiny negative angle
      // plus 360 can round to exactly 360 in float.
      EXPECT_LT(e[i], 360.0f);
    }
    ExpectVec(c.out, e, 1e-3f);
  }
  // Straight down: the roll folds into the yaw but the rotation is kept.
  const Quaternion q = Quaternion::Euler(90, 30, 20);
  // With forward pointing down, a roll of 20 is the same turn as a yaw of -20, so only 30 - 20 =
  // 10 can be recovered. The separate yaw and roll are therefore not compared, just the rotation
  // they rebuild.
  ExpectSameRotation(q, Quaternion::Euler(q.eulerAngles()));
  EXPECT_NEAR(90.0f, q.eulerAngles().x, 1e-2f);
}

// Callers that keep some angles ask for the others only: each must be the very number of the full
// answer (an animation then turns a node exactly as it did), straight up and down included.
TEST(Math, SomeEulerAnglesAreThoseOfAllOfThem) {
  const Quaternion qs[] = {Quaternion::Euler(10, 20, 30),
                           Quaternion::Euler(-75, 200, 95),
                           Quaternion::Euler(90, 30, 20),
                           Quaternion::Euler(-90, 10, 0),
                           Quaternion(0.1f, -0.7f, 0.2f, 0.4f) /* not unit */,
                           Quaternion(0, 0, 0, 0)};
  for (const Quaternion& q : qs) {
    const Vector3 all = q.eulerAngles();
    // Bit 0 asks for x, bit 1 for y and bit 2 for z, so 1 to 7 covers each non-empty choice; 5
    // wants x and z and must leave y at 0.
    for (unsigned wanted = 1; wanted < 8; ++wanted) {
      SCOPED_TRACE(wanted);
      const Vector3 some = q.EulerAngles(wanted);
      // Equality is exact here, with no tolerance. It also rules out NaN, which never equals
      // itself, so even the zero quaternion has to give real numbers.
      for (int i = 0; i < 3; ++i) EXPECT_EQ(some[i], wanted & (1u << i) ? all[i] : 0.0f) << i;
    }
  }
}

TEST(Math, ChangingOneEulerComponentKeepsTheOthers) {
  auto* go = GameObject::Create("t");
  go->transform()->SetEulerAngles({10, 0, 0});
  // Pitch 10 could also be read back as (170, 180, 180), the same rotation. Writing y = 45 into
  // that triple would turn the object elsewhere, so the read must return the plain form.
  Vector3 e = go->transform()->eulerAngles();
  e.y = 45;
  go->transform()->SetEulerAngles(e);
  ExpectVec({10, 45, 0}, go->transform()->eulerAngles(), 1e-3f);
  ExpectVec(Quaternion::Euler(10, 45, 0) * Vector3::forward, go->transform()->forward());
  DestroyImmediate(go);
}

TEST(Math, QuaternionHelpers) {
  ExpectSameRotation(Quaternion::Euler(0, 90, 0), Quaternion::LookRotation(Vector3::right));
  ExpectSameRotation(Quaternion::identity, Quaternion::LookRotation(Vector3::zero));
  // Forward parallel to up still gives a rotation that looks that way.
  ExpectVec(Vector3::up, Quaternion::LookRotation(Vector3::up) * Vector3::forward);
  const Vector3 dir = Vector3(1, 2, -3).normalized();
  ExpectVec(dir, Quaternion::FromToRotation(Vector3::forward, dir) * Vector3::forward);
  // Opposite vectors have a zero cross product and so no unique axis to turn about. Any
  // perpendicular axis will do, which is why just the turned vector is checked.
  ExpectVec(Vector3::back, Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::forward);
  const Quaternion q = Quaternion::Euler(20, 70, -30);
  ExpectSameRotation(Quaternion::identity, Quaternion::Inverse(q) * q);
  ExpectSameRotation(Quaternion::Euler(0, 45, 0),
                     Quaternion::Slerp(Quaternion::identity, Quaternion::Euler(0, 90, 0), 0.5f));
  ExpectSameRotation(Quaternion::Euler(0, 90, 0),
                     Quaternion::Slerp(Quaternion::identity, Quaternion::Euler(0, 90, 0), 3.0f));
  EXPECT_NEAR(90.0f, Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 1e-3f);
  // Slerp takes the short way even when the quaternions have opposite signs.
  const Quaternion a = Quaternion::Euler(0, 170, 0), b = Quaternion::Euler(0, -170, 0);
  // The dot product of a and b is negative, about -0.98. Blending them without flipping one would
  // go the long way and end at yaw 0 instead of 180.
  ExpectSameRotation(Quaternion::Euler(0, 180, 0), Quaternion::Slerp(a, b, 0.5f));
  ExpectSameRotation(Quaternion::Euler(0, 10, 0),
                     Quaternion::RotateTowards(Quaternion::identity, Quaternion::Euler(0, 90, 0), 10));
  ExpectSameRotation(Quaternion::Euler(0, 90, 0),
                     Quaternion::RotateTowards(Quaternion::identity, Quaternion::Euler(0, 90, 0), 500));
}

TEST(Math, ScalarHelpers) {
  EXPECT_FLOAT_EQ(360.0f, Mathf::LerpAngle(350, 10, 0.5f));  // across 360, not back through 180
  EXPECT_FLOAT_EQ(0.0f, Mathf::LerpAngle(10, 350, 0.5f));
  EXPECT_FLOAT_EQ(20.0f, Mathf::DeltaAngle(350, 10));
  EXPECT_FLOAT_EQ(-20.0f, Mathf::DeltaAngle(10, 350));
  EXPECT_FLOAT_EQ(180.0f, Mathf::DeltaAngle(0, 180));
  EXPECT_FLOAT_EQ(2.0f, Mathf::Repeat(-1, 3));
  EXPECT_FLOAT_EQ(0.0f, Mathf::Repeat(-3, 3));
  // Repeat measures from the multiple of the length below the value: -5.5 lies above -6, which
  // leaves 0.5.
  EXPECT_FLOAT_EQ(0.5f, Mathf::Repeat(-5.5f, 3));
  EXPECT_FLOAT_EQ(1.0f, Mathf::Repeat(7, 3));
  EXPECT_FLOAT_EQ(2.0f, Mathf::PingPong(4, 3));
  // The wave has period 6, so -1 stands where 5 does, on the way down: 6 - 5 = 1.
  EXPECT_FLOAT_EQ(1.0f, Mathf::PingPong(-1, 3));
  EXPECT_FLOAT_EQ(10.0f, Mathf::Lerp(0, 10, 2));  // clamped
  EXPECT_FLOAT_EQ(20.0f, Mathf::LerpUnclamped(0, 10, 2));
  EXPECT_FLOAT_EQ(0.0f, Mathf::InverseLerp(5, 5, 7));
  EXPECT_FLOAT_EQ(0.25f, Mathf::InverseLerp(0, 8, 2));
  EXPECT_FLOAT_EQ(3.0f, Mathf::MoveTowards(0, 10, 3));
  EXPECT_FLOAT_EQ(10.0f, Mathf::MoveTowards(9, 10, 3));
  EXPECT_FLOAT_EQ(2.0f, Mathf::Round(2.5f));
  EXPECT_EQ(4, Mathf::RoundToInt(3.5f));
  EXPECT_EQ(-2, Mathf::FloorToInt(-1.5f));
  EXPECT_FLOAT_EQ(1.0f, Mathf::Sign(0));
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  // The normal has length 2, so the projection has to divide by its squared length: 3 - 6 * 2 / 4
  // = 0. Without that, x would be 3 - 12 = -9.
  ExpectVec({0, 0, 5}, Vector3::ProjectOnPlane({3, 0, 5}, {2, 0, 0}));
  ExpectVec({0, 0, 7}, Vector3::Lerp({0, 0, 0}, {0, 0, 7}, 1.5f));
  ExpectVec({0, 0, 2}, Vector3::MoveTowards({0, 0, 0}, {0, 0, 7}, 2));
  EXPECT_FLOAT_EQ(0.0f, Vector3::Angle(Vector3::zero, Vector3::up));
}

TEST(Math, SmoothDampReachesTargetWithoutOvershoot) {
  struct Case {
    float from, to, smoothTime, maxSpeed, dt;
  } cases[] = {
      {0, 10, 0.3f, Mathf::Infinity, 1.0f / 60},
      {5, -3, 0.1f, Mathf::Infinity, 1.0f / 60},
      {0, 10, 0.05f, Mathf::Infinity, 0.5f},  // steps much longer than the smoothing time
      {0, 100, 0.2f, 20.0f, 1.0f / 60},
  };
  for (const Case& c : cases) {
    float x = c.from, v = 0.0f, prev = c.from;
    const float dir = Mathf::Sign(c.to - c.from);
    for (int i = 0; i < 2000; ++i) {
      x = Mathf::SmoothDamp(x, c.to, v, c.smoothTime, c.maxSpeed, c.dt);
      ASSERT_GE((x - prev) * dir, -1e-6f) << "moved backwards at step " << i;
      ASSERT_LE((x - c.to) * dir, 1e-6f) << "overshot at step " << i;
      // At speed 20 and 1/60 s a step may cover 0.333, plus 1% for rounding.
      if (c.maxSpeed < Mathf::Infinity) ASSERT_LE(std::fabs(x - prev), c.maxSpeed * c.dt * 1.01f);
      prev = x;
    }
    EXPECT_NEAR(c.to, x, 1e-3f);
  }
  Vector3 p(0, 0, 0), vel;
  for (int i = 0; i < 600; ++i) {
    p = Vector3::SmoothDamp(p, {3, 0, 4}, vel, 0.2f, Mathf::Infinity, 1.0f / 60);
    ASSERT_LE(p.magnitude(), 5.0f + 1e-4f);
  }
  ExpectVec({3, 0, 4}, p, 1e-3f);
  // A zero time step changes nothing.
  float v0 = 1.0f;
  EXPECT_FLOAT_EQ(2.0f, Mathf::SmoothDamp(2.0f, 10.0f, v0, 0.3f, Mathf::Infinity, 0.0f));
}

TEST(Math, MatrixTrsInverse) {
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  const Vector3 p(5, -6, 7);
  ExpectVec(p, m.inverse().MultiplyPoint(m.MultiplyPoint(p)));
  // Scale comes first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0) before it is
  // turned and moved.
  ExpectVec(Vector3(1, 2, 3) + Quaternion::Euler(10, 20, 30) * Vector3(2, 0, 0),
            m.MultiplyPoint3x4(Vector3::right));
  // Rotation and translation leave the determinant alone, so it is the product of the scales, 2 *
  // 3 * 4.
  EXPECT_NEAR(24.0f, m.determinant(), 1e-3f);
}

}  // namespace
