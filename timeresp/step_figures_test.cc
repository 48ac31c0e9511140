#include "timeresp/step_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

#include "timeresp/test_terms.h"
#include "timeresp/time_response.h"

namespace splane::timeresp {
namespace {

constexpr double kPi = std::numbers::pi;

// The step response of w^2/(s^2 + 2 zeta w s + w^2), its expansion worked
// out here in double: 1/s and the residue r at -zeta w + j w_d.
ResponseExpansion second_order_step(double zeta, double w, double delay) {
  const double damped = w * std::sqrt(1 - zeta * zeta);
  const std::complex<double> pole(-zeta * w, damped);
  const std::complex<double> residue = w * w / (pole * std::complex<double>(0, 2 * damped));
  return {{delay, 0, 0, 0, 1, 0}, {delay, zeta * w, damped, 0, 2 * std::abs(residue), std::arg(residue)}};
}

// 1 - e^(-t/T): the first-order step, c/s - c/(s + 1/T) times the final value c.
ResponseExpansion first_order_step(double timeConstant, double finalValue, double delay) {
  return {{delay, 0, 0, 0, finalValue, 0}, {delay, 1 / timeConstant, 0, 0, -finalValue, 0}};
}

// Independently of the root refinement: is y within the band at every one
// of many times from t on, `step` apart?
bool stays_within(const ResponseExpansion& y, double t, double step, double finalValue, double band) {
  for (int i = 0; i <= 20000; ++i) {
    if (std::abs(response_value(y, t + step * i) - finalValue) > band * (1 + 1e-12)) return false;
  }
  return true;
}

struct SecondOrderCase {
  double zeta;
  double w;
};

TEST(StepFigures, ASecondOrderStepHasItsClosedFormPeakAndOvershoot) {
  const SecondOrderCase cases[] = {{0.1, 1}, {0.5, 1}, {0.5, 10}, {0.7, 2}, {0.3, 0.2}};
  for (const SecondOrderCase& test : cases) {
    SCOPED_TRACE(testing::Message() << "zeta " << test.zeta << " w " << test.w);
    const ResponseExpansion y = second_order_step(test.zeta, test.w, 0);
    const StepFigures figures = step_figures(y, 0, 100);
    ASSERT_TRUE(figures.finalValue.has_value());
    EXPECT_NEAR(*figures.finalValue, 1, 1e-15);
    const double root = std::sqrt(1 - test.zeta * test.zeta);
    ASSERT_TRUE(figures.peak.has_value());
    EXPECT_NEAR(figures.peak->time, kPi / (test.w * root), 1e-9 / test.w);
    const double overshoot = std::exp(-test.zeta * kPi / root);
    EXPECT_NEAR(figures.peak->value, 1 + overshoot, 1e-13);
    ASSERT_TRUE(figures.overshootPercent.has_value());
    EXPECT_NEAR(*figures.overshootPercent, 100 * overshoot, 1e-10);

    ASSERT_TRUE(figures.riseStart && figures.riseEnd && figures.settling);
    EXPECT_NEAR(response_value(y, figures.riseStart->time), 0.1, 1e-12);
    EXPECT_NEAR(response_value(y, figures.riseEnd->time), 0.9, 1e-12);
    // Scaled time: the 10 % and 90 % times are those of w = 1, divided by w.
    const StepFigures unit = step_figures(second_order_step(test.zeta, 1, 0), 0, 100);
    EXPECT_NEAR(figures.riseStart->time * test.w, unit.riseStart->time, 1e-9);
    EXPECT_NEAR(figures.riseEnd->time * test.w, unit.riseEnd->time, 1e-9);
    EXPECT_NEAR(figures.settling->time * test.w, unit.settling->time, 1e-9);
    EXPECT_NEAR(std::abs(response_value(y, figures.settling->time) - 1), 0.02, 1e-12);
    EXPECT_TRUE(stays_within(y, figures.settling->time, 0.002 / test.w, 1, 0.02));
    EXPECT_FALSE(stays_within(y, figures.settling->time - 1e-4 / test.w, 0.002 / test.w, 1, 0.02));
  }
}

TEST(StepFigures, AFirstOrderStepHasNoPeakAndItsClosedFormTimes) {
  const StepFigures figures = step_figures(first_order_step(2, 3, 0), 0, 100);
  ASSERT_TRUE(figures.finalValue.has_value());
  EXPECT_NEAR(*figures.finalValue, 3, 1e-15);
  EXPECT_FALSE(figures.peak.has_value());
  EXPECT_EQ(figures.overshootPercent, 0.0);
  ASSERT_TRUE(figures.riseStart && figures.riseEnd && figures.settling);
  EXPECT_NEAR(figures.riseStart->time, -2 * std::log(0.9), 1e-13);
  EXPECT_NEAR(figures.riseEnd->time, -2 * std::log(0.1), 1e-13);
  EXPECT_NEAR(figures.settling->time, -2 * std::log(0.02), 1e-13);

  // A negative final value: the same times.
  const StepFigures negative = step_figures(first_order_step(2, -3, 0), 0, 100);
  ASSERT_TRUE(negative.settling.has_value());
  EXPECT_NEAR(negative.settling->time, -2 * std::log(0.02), 1e-13);
  EXPECT_NEAR(negative.riseEnd->time, -2 * std::log(0.1), 1e-13);
  EXPECT_FALSE(negative.peak.has_value());
}

TEST(StepFigures, ADelayedStepMovesEveryTimeByTheDelay) {
  for (const double delay : {0.5, 3.0, -0.2}) {
    SCOPED_TRACE(delay);
    const StepFigures at0 = step_figures(second_order_step(0.4, 2, 0), -10, 100);
    const StepFigures late = step_figures(second_order_step(0.4, 2, delay), -10, 100);
    ASSERT_TRUE(at0.peak && late.peak && at0.settling && late.settling);
    if (delay > 0) {
      EXPECT_NEAR(late.peak->time, at0.peak->time + delay, 1e-9);
      EXPECT_NEAR(late.peak->value, at0.peak->value, 1e-13);
      EXPECT_NEAR(late.riseStart->time, at0.riseStart->time + delay, 1e-9);
      EXPECT_NEAR(late.riseEnd->time, at0.riseEnd->time + delay, 1e-9);
      EXPECT_NEAR(late.settling->time, at0.settling->time + delay, 1e-9);
      EXPECT_NEAR(*late.overshootPercent, *at0.overshootPercent, 1e-10);
    } else {
      // Started before t = 0: only what comes after t = 0 counts, earlier.
      EXPECT_NEAR(late.peak->time, at0.peak->time + delay, 1e-9);
      EXPECT_NEAR(late.settling->time, at0.settling->time + delay, 1e-9);
    }
  }
}

TEST(StepFigures, AStepThatStartsAtItsDelayReachesEveryLevelThere) {
  // 2/s from t = 1.5: y jumps from 0 to 2.
  const StepFigures figures = step_figures({{1.5, 0, 0, 0, 2, 0}}, 0, 10);
  ASSERT_TRUE(figures.finalValue && figures.riseStart && figures.riseEnd && figures.settling);
  EXPECT_EQ(*figures.finalValue, 2);
  EXPECT_EQ(figures.riseStart->time, 1.5);
  EXPECT_EQ(figures.riseEnd->time, 1.5);
  EXPECT_EQ(figures.settling->time, 1.5);
  EXPECT_FALSE(figures.peak.has_value());
}

struct UnsettledCase {
  const char* name;
  ResponseExpansion y;
};

TEST(StepFigures, AResponseThatDoesNotSettleHasNoFigures) {
  const UnsettledCase cases[] = {
      {"ramp 1/s^2", {{0, 0, 0, 1, 1, 0}}},
      {"unstable pole 1/(s - 1)", {{0, -1, 0, 0, 1, 0}}},
      {"undamped 1/(s^2 + 1)", {{0, 0, 1, 0, 1, -kPi / 2}}},
      {"growing oscillation", {{0, 0, 0, 0, 1, 0}, {0, -0.1, 2, 0, 0.5, 0}}},
  };
  for (const UnsettledCase& test : cases) {
    SCOPED_TRACE(test.name);
    const StepFigures figures = step_figures(test.y, 0, 10);
    EXPECT_FALSE(figures.finalValue.has_value());
    EXPECT_FALSE(figures.peak || figures.riseStart || figures.riseEnd || figures.settling || figures.overshootPercent);
  }
  // A mode whose coefficient is 0 is no pole of Y(s): s/s^2 is a step.
  const StepFigures cancelled = step_figures({{0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0}}, 0, 10);
  ASSERT_TRUE(cancelled.finalValue.has_value());
  EXPECT_EQ(*cancelled.finalValue, 1);
}

TEST(StepFigures, AResponseThatSettlesAtZeroHasItsLargestSwingOnly) {
  // 1/((s + 1)^2 + 1): y = e^(-t) sin t, largest at t = pi/4.
  const StepFigures figures = step_figures({{0, 1, 1, 0, 1, -kPi / 2}}, 0, 10);
  ASSERT_TRUE(figures.finalValue.has_value());
  EXPECT_EQ(*figures.finalValue, 0);
  ASSERT_TRUE(figures.peak.has_value());
  EXPECT_NEAR(figures.peak->time, kPi / 4, 1e-12);
  EXPECT_NEAR(figures.peak->value, std::exp(-kPi / 4) * std::sin(kPi / 4), 1e-15);
  EXPECT_FALSE(figures.riseStart || figures.riseEnd || figures.settling || figures.overshootPercent);

  // Its negative swings the other way.
  const StepFigures negative = step_figures({{0, 1, 1, 0, -1, -kPi / 2}}, 0, 10);
  ASSERT_TRUE(negative.peak.has_value());
  EXPECT_NEAR(negative.peak->value, -std::exp(-kPi / 4) * std::sin(kPi / 4), 1e-15);

  // No response at all: final value 0 and nothing else.
  const StepFigures zero = step_figures({{0, 1, 0, 0, 0, 0}}, 0, 10);
  EXPECT_EQ(zero.finalValue, 0.0);
  EXPECT_FALSE(zero.peak.has_value());
}

TEST(StepFigures, FiguresBeyondThePlottedTimesAreFlagged) {
  // 1 - e^(-t) plotted from 0 to 2: 10 % and 90 % inside (0.105, 2.303
  // beyond), settling at 3.91 beyond.
  const StepFigures figures = step_figures(first_order_step(1, 1, 0), 0, 2);
  ASSERT_TRUE(figures.riseStart && figures.riseEnd && figures.settling);
  EXPECT_FALSE(figures.riseStart->beyondPlot);
  EXPECT_TRUE(figures.riseEnd->beyondPlot);
  EXPECT_TRUE(figures.settling->beyondPlot);
  // A grid running downward from 10 to 2: the 0.105 lies below it.
  const StepFigures downward = step_figures(first_order_step(1, 1, 0), 10, 2);
  EXPECT_TRUE(downward.riseStart->beyondPlot);
  EXPECT_FALSE(downward.settling->beyondPlot);
}

TEST(StepFigures, TheModesOfATermAsTimerespExpandsIt) {
  // 4/(s((s + 1)^2 + 3)): w = 2, zeta = 0.5, entered as a term.
  const Term term = make_term({4}, {{0, 1}}, {{1, std::sqrt(3.0)}});
  ResponseExpansion y;
  add_term_modes(y, term, compute_partial_fractions(term, kTestPi), 0.5);
  ASSERT_EQ(y.size(), 2u);
  const StepFigures figures = step_figures(y, 0, 10);
  ASSERT_TRUE(figures.finalValue && figures.peak);
  EXPECT_NEAR(*figures.finalValue, 1, 1e-6);
  EXPECT_NEAR(figures.peak->time, 0.5 + kPi / std::sqrt(3.0), 1e-5);
  EXPECT_NEAR(*figures.overshootPercent, 100 * std::exp(-0.5 * kPi / std::sqrt(0.75)), 1e-4);
  // The same y as the program's own evaluation of the term.
  for (const double tau : {0.0, 0.3, 1.7, 4.0}) {
    EXPECT_NEAR(response_value(y, tau + 0.5),
                term_value(term, compute_partial_fractions(term, kTestPi), term_factors(term), Real(tau)).value(),
                1e-6);
  }
  EXPECT_EQ(response_value(y, 0.49), 0);

  // A repeated pole: 1/(s (s + 1)^2) has the modes 1, -e^-t and -t e^-t.
  const Term repeated = make_term({1}, {{0, 1}, {1, 2}});
  ResponseExpansion z;
  add_term_modes(z, repeated, compute_partial_fractions(repeated, kTestPi), 0);
  for (const double t : {0.0, 0.5, 2.0}) EXPECT_NEAR(response_value(z, t), 1 - (1 + t) * std::exp(-t), 1e-6);
  EXPECT_NEAR(response_slope(z, 2.0), 2 * std::exp(-2.0), 1e-6);
}

TEST(StepFigures, RandomResponsesAgreeWithADenseSampling) {
  std::mt19937 random(29);
  std::uniform_real_distribution<double> uniform(0, 1);
  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE(trial);
    // A step of 1 to 3 from a delay, with decaying real modes and pairs
    // that start at delays of their own.
    ResponseExpansion y = {{2 * uniform(random), 0, 0, 0, 1 + 2 * uniform(random), 0}};
    const int modes = 1 + static_cast<int>(4 * uniform(random));
    for (int i = 0; i < modes; ++i) {
      const bool pair = uniform(random) < 0.5;
      y.push_back({2 * uniform(random), 0.2 + 2 * uniform(random), pair ? 0.5 + 4 * uniform(random) : 0,
                   pair ? 0 : static_cast<int>(3 * uniform(random)), 4 * uniform(random) - 2, 6 * uniform(random)});
    }
    const StepFigures figures = step_figures(y, 0, 100);
    ASSERT_TRUE(figures.finalValue && figures.settling && figures.riseStart && figures.riseEnd);
    const double finalValue = *figures.finalValue;
    double highest = response_value(y, 0);
    double highestAt = 0;
    double firstAtTenth = -1;
    for (int i = 0; i <= 400000; ++i) {
      const double t = 1e-4 * i;
      const double value = response_value(y, t);
      if (value > highest) {
        highest = value;
        highestAt = t;
      }
      if (firstAtTenth < 0 && value >= 0.1 * finalValue) firstAtTenth = t;
    }
    if (highest > finalValue + 1e-9) {
      ASSERT_TRUE(figures.peak.has_value());
      // Never below a sampled value; above it by what y changes within a
      // sampling step at most (a peak at a delay's kink lies between samples).
      EXPECT_GE(figures.peak->value, highest - 1e-12);
      EXPECT_NEAR(figures.peak->value, highest, 2e-3);
      EXPECT_NEAR(figures.peak->time, highestAt, 2e-3);
    }
    EXPECT_NEAR(figures.riseStart->time, firstAtTenth, 1e-4 + 1e-12);
    EXPECT_TRUE(stays_within(y, figures.settling->time, 2e-3, finalValue, 0.02 * finalValue));
    if (figures.settling->time > 1e-3) {
      EXPECT_FALSE(stays_within(y, figures.settling->time - 1e-6, 2e-3, finalValue, 0.02 * finalValue));
    }
  }
}

TEST(StepFigures, AFastModeEarlyAndASlowOneLateAreBothFollowed) {
  // 1 - 0.5 e^(-0.001 t) + 0.8 e^(-0.5 t) sin(100 t): the peak comes within
  // the first period of the fast mode, the settling only when the slow one
  // has fallen to 0.02, at 1000 ln 25.
  const ResponseExpansion y = {{0, 0, 0, 0, 1, 0}, {0, 0.001, 0, 0, -0.5, 0}, {0, 0.5, 100, 0, 0.8, -kPi / 2}};
  const StepFigures figures = step_figures(y, 0, 10);
  ASSERT_TRUE(figures.settling && figures.peak);
  EXPECT_NEAR(figures.settling->time, 1000 * std::log(25.0), 1e-8);
  double highest = 0;
  for (int i = 0; i <= 1000000; ++i) highest = std::max(highest, response_value(y, 1e-7 * i));
  EXPECT_NEAR(figures.peak->value, highest, 1e-9);
  EXPECT_NEAR(figures.peak->time, 0.01566, 1e-5);
}

TEST(StepFigures, TheLandmarkTable) {
  const CsvTable table = step_figures_table(step_figures(second_order_step(0.5, 1, 0), 0, 10));
  EXPECT_EQ(table.header, std::vector<std::string>({"landmark", "time", "value", "unit"}));
  ASSERT_EQ(table.rows.size(), 5u);
  EXPECT_EQ(table.rows[0], std::vector<std::string>({"final value", "", "1", ""}));
  EXPECT_EQ(table.rows[1][0], "peak");
  EXPECT_NEAR(std::stod(table.rows[1][1]), kPi / std::sqrt(0.75), 1e-9);
  EXPECT_EQ(table.rows[2][0], "rise time");
  EXPECT_EQ(table.rows[3][0], "settling time");
  EXPECT_EQ(table.rows[4][0], "overshoot");
  EXPECT_NEAR(std::stod(table.rows[4][2]), 100 * std::exp(-0.5 * kPi / std::sqrt(0.75)), 1e-9);
  EXPECT_EQ(table.rows[4][3], "%");

  // A ramp: every figure is there, empty.
  const CsvTable ramp = step_figures_table(step_figures({{0, 0, 0, 1, 1, 0}}, 0, 10));
  EXPECT_EQ(ramp.rows[0], std::vector<std::string>({"final value", "", "", ""}));
  EXPECT_EQ(ramp.rows[3], std::vector<std::string>({"settling time", "", "", "s"}));
}

}  // namespace
}  // namespace splane::timeresp
