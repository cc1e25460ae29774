#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/Ease.h"

namespace engine {
namespace {

std::string Name(const testing::TestParamInfo<int>& info) { return EaseName(static_cast<Ease>(info.param)); }

class EveryEase : public testing::TestWithParam<int> {
 protected:
  Ease ease() const { return static_cast<Ease>(GetParam()); }
};

TEST_P(EveryEase, StartsAtZeroEndsAtOneAndClampsOutside) {
  EXPECT_NEAR(EaseValue(ease(), 0.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(EaseValue(ease(), 1.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(EaseValue(ease(), -0.5f), 0.0f, 1e-6f);
  EXPECT_NEAR(EaseValue(ease(), 1.5f), 1.0f, 1e-6f);
}

// A piecewise curve whose pieces do not meet (a wrong constant in a bounce step, in-out halves that
// miss each other at 0.5) shows up as a jump.
TEST_P(EveryEase, HasNoJumps) {
  // The steepest honest step is a circ curve's vertical tangent: about sqrt(2 * 1e-4) = 0.014.
  constexpr int kSteps = 10000;
  for (int i = 0; i < kSteps; ++i) {
    float t = static_cast<float>(i) / kSteps;
    float a = EaseValue(ease(), t);
    float b = EaseValue(ease(), static_cast<float>(i + 1) / kSteps);
    ASSERT_LT(std::fabs(b - a), 0.02f) << "at t = " << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Eases, EveryEase, testing::Range(0, kEaseCount), Name);

struct Family {
  Ease in, out, inOut;
};
constexpr Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

// Out is In played backwards, and In-Out is point-symmetric about (0.5, 0.5) with In in its first half.
TEST(EaseFamilies, OutMirrorsInAndInOutIsSymmetric) {
  for (const Family& f : kFamilies) {
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
      EXPECT_NEAR(EaseValue(f.out, t), 1.0f - EaseValue(f.in, 1.0f - t), 1e-4f)
          << EaseName(f.out) << " t=" << t;
      EXPECT_NEAR(EaseValue(f.inOut, t) + EaseValue(f.inOut, 1.0f - t), 1.0f, 1e-4f)
          << EaseName(f.inOut) << " t=" << t;
    }
    EXPECT_NEAR(EaseValue(f.inOut, 0.5f), 0.5f, 1e-5f) << EaseName(f.inOut);
    if (f.in != Ease::InElastic && f.in != Ease::InBack) {  // these two use their own in-out constants
      EXPECT_NEAR(EaseValue(f.inOut, 0.25f), EaseValue(f.in, 0.5f) / 2.0f, 1e-4f) << EaseName(f.inOut);
    }
  }
}

TEST(EaseValues, MatchTheClosedForms) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InCubic, 0.5f, 0.125f},
      {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutCirc, 0.5f, 0.8660254f},  {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
  // The overshooting curves really leave [0, 1].
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
}

}  // namespace
}  // namespace engine
