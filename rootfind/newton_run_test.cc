#include "rootfind/newton_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace splane::rootfind {
namespace {

HighFirstPoly high_first(std::vector<float> coefficients) {
  HighFirstPoly poly;
  poly.order = Real(double(coefficients.size()) - 1.0);
  for (size_t i = 0; i < coefficients.size(); ++i) poly.w[i + 1] = coefficients[i];
  return poly;
}

ComplexPoint at(double x, double y) { return ComplexPoint{Real(x), Real(y)}; }

TEST(NewtonRun, ConvergesToTheRootNearTheStart) {
  struct Case {
    std::vector<float> poly;
    ComplexPoint start;
    double x, y;
  };
  const std::vector<Case> cases = {
      {{1, -2}, at(0, 0), 2, 0},             // s - 2
      {{1, -3, 2}, at(-0.1, -0.05), 1, 0},   // (s - 1)(s - 2)
      {{1, 2, 5}, at(-0.1, -0.05), -1, -2},  // s^2 + 2s + 5, lower half plane
      {{1, 2, 5}, at(0.5, 1), -1, 2},        // ... upper half plane
      {{2, 0, 0, -16}, at(3, 0.2), 2, 0},    // 2s^3 - 16
  };
  for (const Case& c : cases) {
    const NewtonResult run = newton_run(high_first(c.poly), c.start);
    EXPECT_EQ(run.end, RunEnd::converged);
    EXPECT_NEAR(run.z.x.value(), c.x, 1e-5);
    EXPECT_NEAR(run.z.y.value(), c.y, 1e-5);
  }
}

TEST(NewtonRun, AZeroDerivativeEndsTheRunWhereItIs) {
  // s^2 + 1 is flat at 0; a constant is flat everywhere.
  for (const auto& [poly, start] : std::vector<std::pair<std::vector<float>, ComplexPoint>>{
           {{1, 0, 1}, at(0, 0)}, {{0, 7}, at(3, 4)}, {{7}, at(-1, 2)}}) {
    const NewtonResult run = newton_run(high_first(poly), start);
    EXPECT_EQ(run.end, RunEnd::zero_derivative);
    EXPECT_EQ(run.z.x, start.x);
    EXPECT_EQ(run.z.y, start.y);
  }
}

// s^3 - 2s + 2 sends 0 to 1 and 1 back to 0 exactly: the run goes round
// that cycle until its 500 steps are used, ending where the 500th step put it.
TEST(NewtonRun, ACycleUsesUpExactlyFiveHundredSteps) {
  const HighFirstPoly poly = high_first({1, 0, -2, 2});
  const NewtonResult from_zero = newton_run(poly, at(0, 0));
  EXPECT_EQ(from_zero.end, RunEnd::steps_exhausted);
  EXPECT_EQ(from_zero.z.x, Real(0.0));
  EXPECT_EQ(from_zero.z.y, Real(0.0));
  const NewtonResult from_one = newton_run(poly, at(1, 0));
  EXPECT_EQ(from_one.end, RunEnd::steps_exhausted);
  EXPECT_EQ(from_one.z.x, Real(1.0));
}

// From a real start on s^2 + 1 every step stays on the real axis and moves
// by at least 1: it can never converge.
TEST(NewtonRun, NoRealRootFromARealStartNeverConverges) {
  const NewtonResult run = newton_run(high_first({1, 0, 1}), at(0.3, 0));
  EXPECT_NE(run.end, RunEnd::converged);
  EXPECT_EQ(run.z.y, Real(0.0));
}

}  // namespace
}  // namespace splane::rootfind
