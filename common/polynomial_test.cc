/*
 * Checks the polynomial arithmetic against values worked out by hand. Products, real values and
 * factorials are compared exactly, since these small whole numbers pass through the arithmetic
 * without rounding; polar values off the negative real axis get a tolerance.
 */
#include "common/polynomial.h"

#include <gtest/gtest.h>

#include <cmath>

namespace splane {
namespace {

const Real kPi = single_precision_pi();

TEST(Polynomial, MultiplyKeepsCountsAndLeavesTheResultAloneForAnEmptyOperand) {
  Polynomial c;
  // (1 + s)(2 + s) = 2 + 3s + s^2, listed from the constant term.
  poly_multiply(make_poly({1.0, 1.0}), make_poly({2.0, 1.0}), c);
  ASSERT_EQ(c.count, 3);
  EXPECT_EQ(c.coef[0].value(), 2.0f);
  EXPECT_EQ(c.coef[1].value(), 3.0f);
  EXPECT_EQ(c.coef[2].value(), 1.0f);

  // Starts with known cells, so that a cleared or overwritten cell would show.
  Polynomial untouched = make_poly({7.0, 8.0});
  poly_multiply(make_poly({}), make_poly({2.0, 1.0}), untouched);
  EXPECT_EQ(untouched.count, 0);
  EXPECT_EQ(untouched.coef[0].value(), 7.0f);

  Polynomial cubic;
  poly_multiply(make_poly({1.0, 1.0}), make_poly({5.0, 2.0, 1.0}), cubic);  // (s+1)(s^2+2s+5)
  ASSERT_EQ(cubic.count, 4);
  EXPECT_EQ(cubic.coef[0].value(), 5.0f);
  EXPECT_EQ(cubic.coef[1].value(), 7.0f);
  EXPECT_EQ(cubic.coef[2].value(), 3.0f);
  EXPECT_EQ(cubic.coef[3].value(), 1.0f);
}

TEST(Polynomial, AProductPastTheCapacityStops) {
  Polynomial big;
  // The capacity check reads only the counts: 30 - 1 + 30 = 59 is past 50.
  big.count = 30;
  Polynomial out;
  EXPECT_THROW(poly_multiply(big, big, out), FailureStop);
}

TEST(Polynomial, RealValueSumsFromTheConstantTerm) {
  // Holds only because 0^0 counts as 1, which keeps the constant term at x = 0.
  EXPECT_EQ(poly_eval_real(make_poly({5.0}), Real(0.0)).value(), 5.0f);
  EXPECT_EQ(poly_eval_real(make_poly({1.0, 2.0, 3.0}), Real(-1.0)).value(), 2.0f);
  EXPECT_EQ(poly_eval_real(make_poly({0.0, 0.0, 1.0}), Real(0.0)).value(), 0.0f);
  EXPECT_EQ(poly_eval_real(make_poly({}), Real(3.0)).value(), 0.0f);
}

TEST(Polynomial, PolarValueOnTheNegativeAxisHasAnglePi) {
  // A constant has the value -1 at every point, so the point itself can stay off the negative real
  // axis, as the evaluation requires.
  const PolarValue minus_one = poly_eval_polar(make_poly({-1.0}), Real(-1.0), Real(2.0), kPi);
  EXPECT_EQ(minus_one.magnitude.value(), 1.0f);
  EXPECT_EQ(minus_one.angle, kPi);
  const PolarValue zero = poly_eval_polar(make_poly({0.0}), Real(-1.0), Real(2.0), kPi);
  EXPECT_EQ(zero.magnitude.value(), 0.0f);
  EXPECT_EQ(zero.angle, kPi);
  const PolarValue s = poly_eval_polar(make_poly({0.0, 1.0}), Real(-1.0), Real(1.0), kPi);
  EXPECT_NEAR(s.magnitude.value(), std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(s.angle.value(), 3.0 * M_PI / 4.0, 1e-6);
  // (s + 1)^2 + 4 at -1 + 2j is 0; s^2 + 2s + 5 at 1 + j is 7 + 4j.
  const PolarValue q = poly_eval_polar(make_poly({5.0, 2.0, 1.0}), Real(1.0), Real(1.0), kPi);
  EXPECT_NEAR(q.magnitude.value(), std::hypot(7.0, 4.0), 1e-5);
  EXPECT_NEAR(q.angle.value(), std::atan2(4.0, 7.0), 1e-6);
}

TEST(Polynomial, FactorialCountsWholeNumbersUpToN) {
  // 5.7 gives 120 because the last factor not above it is 5; for -1 and 0.5 even the first factor
  // is too large, leaving 1.
  const struct { float n, f; } cases[] = {{0, 1}, {-1, 1}, {0.5f, 1}, {1, 1}, {5, 120}, {5.7f, 120}, {10, 3628800}};
  for (const auto& c : cases) EXPECT_EQ(factorial(Real(double(c.n))).value(), c.f) << c.n;
}

}  // namespace
}  // namespace splane
