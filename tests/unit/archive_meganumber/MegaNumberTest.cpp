/*
 * Checks the arithmetic, text form and ordering of MegaNumber, a mantissa held in a 64-bit integer
 * plus a step that stands for a factor of 1000. Most tests walk a table: each row gives stored
 * operands built by M and the stored result, which ExpectSame compares field by field. Parsing and
 * the float constructor leave a number as given, while the sums, differences and products also
 * normalise it, so many rows start from operands that are deliberately not normalised. Rejected
 * text and meaningless factors must be logged as well as handled, which LogCapture counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

#include "game/archive/MegaNumber.h"
#include "platform/core/Log.h"

namespace game {
namespace {

// value / G is the whole part of the mantissa and value % G its nine decimals, so 2500000000 reads
// as 2.5.
constexpr uint64_t G = 1000000000ull;  // one unit of mantissa

// A number exactly as stored, without normalising.
MegaNumber M(uint64_t value, uint16_t step) {
  // The fields are set directly because the float constructor would cap the mantissa, and a row
  // such as 1500 * G at step 0 could not be built.
  MegaNumber n;
  n.value = value;
  n.step = step;
  return n;
}

void PrintTo(const MegaNumber& n, std::ostream* os) { *os << n.ToString(); }

// Compares the two fields and not the quantity: 1500 at step 0 and 1.5 at step 1 are worth the
// same but fail here, which is how a missing normalisation shows up.
void ExpectSame(const MegaNumber& actual, const MegaNumber& expected) {
  EXPECT_EQ(actual.value, expected.value) << actual.ToString() << " vs " << expected.ToString();
  EXPECT_EQ(actual.step, expected.step) << actual.ToString() << " vs " << expected.ToString();
}

TEST(MegaNumberTest, ParseReadsTheStoredFormWithoutNormalising) {
  ExpectSame(MegaNumber::Parse("1500000000000_0"), M(1500 * G, 0));
  ExpectSame(MegaNumber::Parse("0_0"), MegaNumber::zero);
  // Both fields at their largest value; the bad texts below go one past each, with
  // 18446744073709551616 and 65536.
  ExpectSame(MegaNumber::Parse("18446744073709551615_65535"), M(std::numeric_limits<uint64_t>::max(), 65535));
  EXPECT_EQ(M(5 * G, 1).ToString(), "5000000000_1");
  const MegaNumber n = M(123456789012ull, 42);
  ExpectSame(MegaNumber::Parse(n.ToString()), n);
}

TEST(MegaNumberTest, ParseOfBadTextGivesZeroAndLogs) {
  const char* cases[] = {"",        "_",     "12",    "12_",   "_3",
                         "a_1",     "1_b",   "-1_0",  "+1_0",  " 1_0",
                         "1_0 ",    "1_2_3", "1.5_0", "1e3_0", "18446744073709551616_0",
                         "1_65536", "0x10_1"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // Created anew for each text, so the count of one error belongs to that text alone.
    engine::LogCapture log;
    ExpectSame(MegaNumber::Parse(text), MegaNumber::zero);
    EXPECT_EQ(log.Errors().size(), 1u);
  }
}

TEST(MegaNumberTest, FloatConstructorCapsTheMantissaAndKeepsTheStep) {
  const MegaNumber capped(5000.0f, 0);
  EXPECT_FLOAT_EQ(capped.floatValue(), 999.999f);
  // A float cannot hold 999.999 exactly, so only the whole part and the first three decimals are
  // compared, not the full stored value.
  EXPECT_EQ(capped.value / G, 999u);
  EXPECT_EQ(capped.value % G / 1000000, 999u);
  EXPECT_EQ(capped.currentStep(), 0);

  ExpectSame(MegaNumber(-2.5f, 3), M(2500000000ull, 3));  // absolute value, step as given
  ExpectSame(MegaNumber(0.5f, 0), M(500000000ull, 0));    // not normalised yet
  // Adding zero normalises: 0.5 at step 0 has no lower step to move to, so it becomes zero.
  ExpectSame(MegaNumber(0.5f, 0) + MegaNumber::zero, MegaNumber::zero);
  // NaN turns into a mantissa of 0 but keeps the step, so the result differs from MegaNumber::zero
  // in its step.
  ExpectSame(MegaNumber(std::nanf(""), 2), M(0, 2));
  ExpectSame(MegaNumber(std::numeric_limits<float>::infinity(), 1), MegaNumber(999.999f, 1));
}

TEST(MegaNumberTest, FloatValueIsTheMantissaToThreeDecimals) {
  EXPECT_FLOAT_EQ(M(1234567890ull, 5).floatValue(), 1.234f);
  EXPECT_FLOAT_EQ(M(999 * G + 999999999ull, 0).floatValue(), 999.999f);
  EXPECT_FLOAT_EQ(MegaNumber::zero.floatValue(), 0.0f);
}

struct BinaryCase {
  const char* name;
  MegaNumber a;
  MegaNumber b;
  MegaNumber expected;
};

TEST(MegaNumberTest, AddAlignsStepsDropsTinyAddendsAndNormalises) {
  // The smaller step is divided by 1000 for each step of difference: 5 * G two steps down is
  // 5000000000 / 1000000 = 5000 stored units, hence 5000005000. Six steps down, 5 * G * G still
  // leaves 5 units. In the last row 18e18 fits in 64 bits but the sum 36e18 does not; it must come
  // out as 36 at step 3.
  const BinaryCase cases[] = {
      {"parsed value normalised by adding zero", M(1500 * G, 0), MegaNumber::zero, M(1500000000ull, 1)},
      {"carry into the next step", M(999 * G, 0), M(2 * G, 0), M(1001000000ull, 1)},
      {"smaller step shifted down", M(5 * G, 2), M(5 * G, 0), M(5000005000ull, 2)},
      {"six steps apart still counts", M(G, 6), M(5 * G * G, 0), M(G + 5, 6)},
      {"seven steps apart is dropped", M(G, 7), M(5 * G * G, 0), M(G, 7)},
      {"below one unit becomes zero", M(G / 2, 0), MegaNumber::zero, MegaNumber::zero},
      {"fraction moves down a step", M(G / 2, 1), MegaNumber::zero, M(500 * G, 0)},
      {"zero plus zero", MegaNumber::zero, MegaNumber::zero, MegaNumber::zero},
      // Never normalised, so large enough to overflow 64 bits: the sum moves up instead of wrapping.
      {"sum beyond 64 bits", M(18 * G * G, 0), M(18 * G * G, 0), M(36 * G, 3)},
  };
  for (const BinaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSame(c.a + c.b, c.expected);
    ExpectSame(c.b + c.a, c.expected);
    // The rows are const, so the member form works on a copy.
    MegaNumber inPlace = c.a;
    ExpectSame(inPlace.Add(c.b), c.expected);
  }
}

TEST(MegaNumberTest, SubtractNeverGoesBelowZero) {
  // The borrow row takes 1 from 1 at step 1, which is 1000 at step 0, and leaves 999. In the last
  // row the left side is greater by step, yet aligned to step 1 it holds 1 unit against 5 * G; an
  // unsigned subtraction would wrap there, so the result has to be zero.
  const BinaryCase cases[] = {
      {"same step", M(5 * G, 1), M(2 * G, 1), M(3 * G, 1)},
      {"equal gives zero", M(5 * G, 1), M(5 * G, 1), MegaNumber::zero},
      {"larger gives zero", M(2 * G, 1), M(5 * G, 1), MegaNumber::zero},
      {"larger by step gives zero", M(999 * G, 0), M(G, 1), MegaNumber::zero},
      {"borrow moves down a step", M(G, 1), M(G, 0), M(999 * G, 0)},
      {"seven steps smaller leaves it unchanged", M(G, 8), M(999 * G, 1), M(G, 8)},
      {"unchanged means not even normalised", M(1500 * G, 7), M(G, 0), M(1500 * G, 7)},
      // Ordered by step, so a smaller-step number that was never normalised can outweigh this one.
      {"unnormalised subtrahend outweighing", M(1, 1), M(5000 * G, 0), MegaNumber::zero},
  };
  for (const BinaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSame(c.a - c.b, c.expected);
    MegaNumber inPlace = c.a;
    ExpectSame(inPlace.subtract(c.b), c.expected);
  }
}

TEST(MegaNumberTest, MultiplyAndDivideScaleAndNormalise) {
  struct Case {
    const char* name;
    MegaNumber a;
    bool multiply;
    double factor;
    MegaNumber expected;
  };
  // The step follows the size of the result: 2 * 1500 = 3000 becomes 3 at step 1, and 1 at step 1
  // divided by 4 is 0.25, which becomes 250 at step 0.
  const Case cases[] = {
      {"small factor", M(2 * G, 0), true, 3.0, M(6 * G, 0)},
      {"factor above 1000 moves the step", M(2 * G, 0), true, 1500.0, M(3 * G, 1)},
      {"factor of a million", M(2 * G, 0), true, 1e6, M(2 * G, 2)},
      {"fraction", M(5 * G, 1), true, 0.5, M(2500000000ull, 1)},
      {"below one unit", M(G, 0), true, 0.5, MegaNumber::zero},
      {"by zero", M(G, 4), true, 0.0, MegaNumber::zero},
      {"divide", M(6 * G, 1), false, 3.0, M(2 * G, 1)},
      {"divide moves down a step", M(G, 1), false, 4.0, M(250 * G, 0)},
      {"divide by a large number", M(G, 1), false, 1e6, MegaNumber::zero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.multiply) {
      ExpectSame(c.a * c.factor, c.expected);
      ExpectSame(c.factor * c.a, c.expected);
    } else {
      ExpectSame(c.a / c.factor, c.expected);
    }
  }
}

TEST(MegaNumberTest, FactorsWithoutMeaningAreLoggedNotApplied) {
  const MegaNumber n = M(3 * G, 2);
  // Zero divisors, NaN and infinity return the number unchanged, while a negative factor or
  // divisor gives zero, so a result never goes negative.
  const struct {
    MegaNumber result;
    MegaNumber expected;
  } cases[] = {
      {n / 0.0, n},          {n / std::nan(""), n},        {n * std::numeric_limits<double>::infinity(), n},
      {n * std::nan(""), n}, {n * -2.0, MegaNumber::zero}, {n / -2.0, MegaNumber::zero},
  };
  for (const auto& c : cases) ExpectSame(c.result, c.expected);
  // The operations in the table ran before this capture existed, so only the division below is
  // counted.
  engine::LogCapture log;
  (void)(n / 0.0);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(MegaNumberTest, ComparisonOrdersByStepThenValue) {
  const struct {
    MegaNumber a;
    MegaNumber b;
    int order;  // -1: a < b, 0: equal, 1: a > b
  } cases[] = {
      {M(G, 1), M(999 * G, 0), 1},     {M(5 * G, 2), M(6 * G, 2), -1}, {M(7 * G, 3), M(7 * G, 3), 0},
      {MegaNumber::zero, M(G, 0), -1}, {M(1500 * G, 0), M(G, 1), -1},  // as stored: a parsed 1500 at step 0
                                                                       // sorts below 1 at step 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
    EXPECT_EQ(c.a < c.b, c.order < 0);
    EXPECT_EQ(c.a > c.b, c.order > 0);
    EXPECT_EQ(c.a == c.b, c.order == 0);
    EXPECT_EQ(c.a != c.b, c.order != 0);
    EXPECT_EQ(c.a <= c.b, c.order <= 0);
    EXPECT_EQ(c.a >= c.b, c.order >= 0);
    EXPECT_EQ(c.a.Equals(c.b), c.order == 0);
  }
  // Needs the hash to agree with ==: the two equal numbers collapse into one entry, and the one
  // that differs only in step stays separate.
  std::unordered_set<MegaNumber> set{M(G, 1), M(G, 1), M(G, 2)};
  EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace game
