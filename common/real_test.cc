/*
 * These tests pin down Real's arithmetic from both sides: which operations stop and with which
 * message, and which values come back when nothing stops. Tables of cases drive the failure and
 * index-rounding tests, and failure_of turns a thrown FailureStop into text that can be compared.
 */
#include "common/real.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>

namespace splane {
namespace {

// Gives "none" when the operation completes, so one comparison covers both outcomes; an exception
// of another type passes through and fails the test.
std::string failure_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const FailureStop& failure) {
    return failure.message;
  }
  return "none";
}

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
  // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and `what` names the
  // one that failed.
  for (const auto& c : cases) EXPECT_EQ(failure_of(c.operation), c.message) << c.what;
}

TEST(Real, ValuesInRangeAreStoredInSinglePrecision) {
  EXPECT_EQ((Real(1.0) / Real(3.0)).value(), 1.0f / 3.0f);
  EXPECT_EQ(Real(0.1).value(), 0.1f);
  EXPECT_EQ(power(Real(0.0), Real(0.0)).value(), 1.0f);
  EXPECT_EQ(power(Real(-2.0), Real(3.0)).value(), -8.0f);
  EXPECT_EQ(ln(Real(1.0)).value(), 0.0f);
  // The product, 1e-60, is still an ordinary double but lies below the smallest float, about
  // 1.4e-45, so storing it gives 0.
  EXPECT_EQ(failure_of([] { (void)(Real(1e-30) * Real(1e-30)); }), "none");  // underflow is 0, not a failure
}

// 2.5 to 2 together with 3.5 to 4 tells this rule from rounding halves up, which would give 3 and
// 4.
TEST(Real, IndexRoundingTakesHalvesToEven) {
  const struct {
    float value;
    long whole;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0}, {1.5f, 2}, {2.4999f, 2}, {-0.6f, -1}, {7.0f, 7}};
  for (const auto& c : cases) EXPECT_EQ(round_half_even(Real(double(c.value))), c.whole) << c.value;
}

}  // namespace
}  // namespace splane
