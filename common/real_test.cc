/*
 * Tests Real from both sides: operations that must throw FailureStop with a given message, and
 * values that must come out as an exact float. failure_of turns a throw into a string, so failures
 * can be listed in a table and compared like values. The shortcuts power takes for exponents 1 and
 * 2 are held against std::pow, and the rounding of reals to indices is checked at the halves.
 */
#include "common/real.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>

namespace splane {
namespace {

// Gives the message of the FailureStop thrown, or "none", which is not one of Real's messages. An
// exception of another type passes through and fails the test.
std::string failure_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const FailureStop& failure) {
    return failure.message;
  }
  return "none";
}

// 0/0 is expected to be "Overflow", since checked_quotient looks at the dividend once the divisor
// is 0. Sums and powers such as FLT_MAX + FLT_MAX or 10^39 are still finite in double; they stop
// only when the result is stored as a float.
TEST(Real, ArithmeticFailuresStopWithTheirMessages) {
  const struct {
    const char* what;
    std::function<void()> operation;
    std::string_view message;
  } cases[] = {
      {"1/0", [] { (void)(Real(1.0) / Real(0.0)); }, kDivisionByZero},
      {"-1/0", [] { (void)(Real(-1.0) / Real(0.0)); }, kDivisionByZero},
      {"0/0", [] { (void)(Real(0.0) / Real(0.0)); }, kOverflow},
      {"product past float range", [] { (void)(Real(1e30) * Real(1e30)); }, kOverflow},
      {"sum rounding past FLT_MAX", [] { (void)(Real(double(FLT_MAX)) + Real(double(FLT_MAX))); }, kOverflow},
      {"exp(100)", [] { (void)exp(Real(100.0)); }, kOverflow},
      {"ln 0", [] { (void)ln(Real(0.0)); }, kIllegalFunctionCall},
      {"ln -1", [] { (void)ln(Real(-1.0)); }, kIllegalFunctionCall},
      {"sqrt -1", [] { (void)sqrt(Real(-1.0)); }, kIllegalFunctionCall},
      {"(-2)^0.5", [] { (void)power(Real(-2.0), Real(0.5)); }, kIllegalFunctionCall},
      {"0^-1", [] { (void)power(Real(0.0), Real(-1.0)); }, kDivisionByZero},
      {"10^39", [] { (void)power(Real(10.0), Real(39.0)); }, kOverflow},
      {"double beyond float", [] { (void)Real(1e300); }, kOverflow},
  };
  for (const auto& c : cases) EXPECT_EQ(failure_of(c.operation), c.message) << c.what;
}

TEST(Real, ValuesInRangeAreStoredInSinglePrecision) {
  // The quotient is rounded twice, to double and then to float, yet equals the direct float
  // division, because double has digits enough to make the second rounding harmless.
  EXPECT_EQ((Real(1.0) / Real(3.0)).value(), 1.0f / 3.0f);
  EXPECT_EQ(Real(0.1).value(), 0.1f);
  EXPECT_EQ(power(Real(0.0), Real(0.0)).value(), 1.0f);
  EXPECT_EQ(power(Real(-2.0), Real(3.0)).value(), -8.0f);
  EXPECT_EQ(ln(Real(1.0)).value(), 0.0f);
  EXPECT_EQ(failure_of([] { (void)(Real(1e-30) * Real(1e-30)); }), "none");  // underflow is 0, not a failure
}

// The first and second powers are taken as products; they must give what
// pow gives, bit for bit, and fail where it fails: at the edges of single
// precision, for denormals, signs and zeros, and for values at random.
TEST(Real, FirstAndSecondPowersAreThoseOfPow) {
  // The edges include 1.8446743e19, whose square just fits a float, and 1.9e19, whose square of
  // 3.61e38 lies beyond FLT_MAX, about 3.40e38.
  std::vector<float> bases = {0.0f,    -0.0f,    1.0f,    -1.0f,     0.1f,          -3.7f,   1.0e19f, 1.8446743e19f,
                              1.9e19f, -1.9e19f, FLT_MAX, -FLT_MAX,  FLT_MIN,       1e-45f,  -1e-45f, 1.0842022e-19f,
                              1e-23f,  3.4e-20f, 7.0f,    1234.567f, 9.999999e-20f, 65535.0f};
  // The fixed seed gives the same bases in every run, so a failure can be repeated.
  std::mt19937 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t bits = static_cast<std::uint32_t>(random());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // Random bit patterns also yield infinities and NaNs. These are dropped because Real's
    // constructor would stop on them before power is reached.
    if (std::isfinite(f)) bases.push_back(f);
  }
  for (const double exponent : {1.0, 2.0}) {
    for (const float base : bases) {
      const double expected = std::pow(double(base), exponent);
      // Mirrors the two range tests in Real's constructor: too large as a double, or infinite once
      // rounded to float.
      const bool fits = std::fabs(expected) <= double(FLT_MAX) && std::isfinite(float(expected));
      const std::string failure = failure_of([&] { (void)power(Real(double(base)), Real(exponent)); });
      if (!fits) {
        EXPECT_EQ(failure, kOverflow) << base << "^" << exponent;
        continue;
      }
      // Fatal, because after a failure the call below would throw out of the test.
      ASSERT_EQ(failure, "none") << base << "^" << exponent;
      const float got = power(Real(double(base)), Real(exponent)).value();
      const float want = float(expected);
      // Compares bytes, since == takes -0 and 0 as equal and would miss a lost sign.
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << base << "^" << exponent << ": " << got << ", not " << want;
    }
  }
}

TEST(Real, IndexRoundingTakesHalvesToEven) {
  const struct {
    float value;
    long whole;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0}, {1.5f, 2}, {2.4999f, 2}, {-0.6f, -1}, {7.0f, 7}};
  // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, while -0.6 giving -1 shows that other
  // values go to the nearest whole number and are not truncated.
  for (const auto& c : cases) EXPECT_EQ(round_half_even(Real(double(c.value))), c.whole) << c.value;
}

}  // namespace
}  // namespace splane
