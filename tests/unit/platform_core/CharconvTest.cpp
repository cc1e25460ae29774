// The page's number conversions (strtod for reading, fmt's shortest digits for writing) against the
// real std::from_chars and std::to_chars of the desktop build: the same results for every case.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "platform/core/Charconv.h"

namespace {

// Reads the text with both functions and compares error code, stopping point and value. Both
// results start at -7 because std::from_chars leaves its output untouched on failure: for "-" or
// "1e400" the -7 must survive in the tested function too.
template <class T>
void ExpectSameRead(const std::string& text) {
  T expected = T(-7), got = T(-7);
  const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
  const auto have = engine::FromCharsWithStrtod(text.data(), text.data() + text.size(), got);
  EXPECT_EQ(have.ec, want.ec) << '"' << text << '"';
  // Compared as offsets, so a mismatch prints as a count of characters read. For "12abc" it is 2,
  // and for "1e+" it is 1, as an exponent without digits is not part of the number.
  EXPECT_EQ(have.ptr - text.data(), want.ptr - text.data()) << '"' << text << '"';
  // NaN needs its own branch: its sign and payload bits may differ between two correct readers, so
  // the byte comparison would be too strict.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(got)) << '"' << text << '"';
  } else {
    // Bytes are compared instead of using ==, which would accept 0 where -0 is expected and hide
    // the lost sign.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof(T)), 0)
        << '"' << text << "\" read " << got << ", not " << expected;
  }
}

// Writes the value with both functions and compares the characters. Neither result is
// null-terminated, so the strings are built from the returned end pointers. A failed ASSERT_EQ
// leaves only this helper, and the caller goes on with its next value.
template <class T>
void ExpectSameText(T value) {
  char want[64], have[64];
  const auto w = std::to_chars(want, want + sizeof want, value);
  const auto h = engine::ToCharsShortest(have, have + sizeof have, value);
  ASSERT_EQ(h.ec, w.ec);
  EXPECT_EQ(std::string(have, h.ptr), std::string(want, w.ptr));
}

TEST(Charconv, ReadingMatchesFromCharsOnTheGrammarsEdges) {
  // Many entries are texts where plain strtod and from_chars disagree: strtod skips the space in "
  // 1", takes the plus in "+1" and reads "0x1p3" as 8, while from_chars refuses the first two and
  // stops after the "0" of the third. Others sit at range limits, such as "3.5e38", too large for
  // float but not for double.
  const char* cases[] = {"0",
                         "-0",
                         "1",
                         "-1.5",
                         "3.25",
                         ".5",
                         "5.",
                         "-.5",
                         "007",
                         "1e5",
                         "1E-5",
                         "2.5e+3",
                         "1e",
                         "1e+",
                         "1e-x",
                         "12abc",
                         "",
                         "-",
                         "+1",
                         " 1",
                         ".",
                         "-.",
                         "e5",
                         "inf",
                         "-inf",
                         "INFINITY",
                         "infin",
                         "nan",
                         "-NaN",
                         "nan(abc_1)",
                         "nan(",
                         "0x1p3",
                         "1e400",
                         "-1e400",
                         "1e-400",
                         "3.4028235e38",
                         "3.5e38",
                         "1.17549435e-38",
                         "1e-45",
                         "123456789012345678901234567890",
                         "0.1",
                         "0.30000000000000004",
                         "9007199254740993",
                         "2.2250738585072014e-308"};
  for (const char* text : cases) {
    ExpectSameRead<float>(text);
    ExpectSameRead<double>(text);
  }
}

TEST(Charconv, WritingMatchesToCharsForChosenAndRandomValues) {
  // Several values lie where the shortest form switches between fixed and scientific notation:
  // 100000 becomes "1e+05", five characters against six, while 123456 stays fixed.
  const double doubles[] = {0.0,
                            -0.0,
                            1.0,
                            -1.5,
                            0.1,
                            100000.0,
                            123456.0,
                            1e15,
                            1e16,
                            1e21,
                            1e22,
                            1.5e-5,
                            0.0001,
                            0.00001,
                            12345678901234567.0,
                            5e-324,
                            1.7976931348623157e308,
                            2.5,
                            1e-7};
  for (double d : doubles) {
    ExpectSameText(d);
    ExpectSameText(static_cast<float>(d));
  }
  ExpectSameText(std::numeric_limits<double>::infinity());
  ExpectSameText(-std::numeric_limits<float>::infinity());
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    float f;
    // The float is built from the low 32 bits directly, not by narrowing d, so it covers the
    // float's own whole range of exponents.
    const auto low = static_cast<std::uint32_t>(bits);
    std::memcpy(&f, &low, sizeof f);
    // Random bits form a NaN now and then, for a float about once in 256 draws; those are skipped.
    if (!std::isnan(d)) ExpectSameText(d);
    if (!std::isnan(f)) ExpectSameText(f);
    // Values of a game's size too: short decimals in every magnitude.
    const double decimal =
        static_cast<double>(bits % 100000) * std::pow(10.0, static_cast<int>(bits % 31) - 15);
    // With bits = 12345 the remainder by 31 is 7, the exponent 7 - 15 = -8, and the value
    // 0.00012345.
    ExpectSameText(decimal);
    ExpectSameText(static_cast<float>(decimal));
  }
}

TEST(Charconv, WritingIntoTooSmallABufferFails) {
  // 1234.5 needs six characters and only three fit, so the call must report the error.
  char small[3];
  EXPECT_EQ(engine::ToCharsShortest(small, small + sizeof small, 1234.5).ec, std::errc::value_too_large);
}

}  // namespace
