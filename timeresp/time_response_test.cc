#include "timeresp/time_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "timeresp/test_terms.h"

namespace splane::timeresp {
namespace {

// The response of one term over a whole grid, as the last term of a run.
struct Evaluated {
  PlotData plot;
  int points = 0;
};

// The term is evaluated as the last one, so the samples land in the plot data; with the default
// empty sum they are the term's own response.
Evaluated evaluate(const Term& term, const TimeGrid& grid, Real delay, ResponseSum sum = {}) {
  Evaluated e;
  e.points = add_term_response(grid, delay, term, compute_partial_fractions(term, kTestPi), true, sum, e.plot);
  return e;
}

const Term kStep = make_term({1.0}, {{0.0, 1.0}});  // 1/s

// The last case runs from 1 to 0: the final time becomes 1, equal to the start, and the step is 0.
TEST(TimeGrid, FinalTimeZeroStandsForOneAndTheStepIsAHundredth) {
  const struct {
    float t0, t1, expectedT1, step;
  } cases[] = {{0, 5, 5, 0.05f}, {0, 0, 1, 0.01f}, {10, 2, 2, -0.08f}, {10, 0, 1, -0.09f}, {1, 0, 1, 0}};
  for (const auto& c : cases) {
    const TimeGrid grid = make_time_grid(Real(double(c.t0)), Real(double(c.t1)));
    EXPECT_EQ(grid.t0.value(), c.t0);
    EXPECT_EQ(grid.t1.value(), c.expectedT1);
    EXPECT_FLOAT_EQ(grid.step.value(), c.step) << c.t0 << " to " << c.t1;
  }
}

// The 101st time exists only if a hundred rounded additions do not overshoot the final time. For 5
// and 10 the accumulated t ends slightly above it, so the grid stops at 100 points.
TEST(TimeGrid, SinglePrecisionRoundingGivesOneHundredOrOneHundredAndOnePoints) {
  const struct {
    float t1;
    int points;
  } cases[] = {{1, 101}, {2, 101}, {3, 101}, {5, 100}, {10, 100}};
  for (const auto& c : cases) {
    const Evaluated e = evaluate(kStep, make_time_grid(Real(0.0), Real(double(c.t1))), Real(0.0));
    EXPECT_EQ(e.points, c.points) << "0 to " << c.t1;
    EXPECT_EQ(e.plot.x[1].value(), 0.0f);
    EXPECT_LE(e.plot.x[e.points], Real(double(c.t1)));
  }
}

TEST(TimeGrid, TimesAccumulateByRepeatedAdditionAndRunDownwardForANegativeStep) {
  const TimeGrid grid = make_time_grid(Real(10.0), Real(2.0));
  const Evaluated e = evaluate(kStep, grid, Real(0.0));
  ASSERT_GE(e.points, 100);
  Real t(10.0);
  // The test repeats the additions instead of computing 10 + (n - 1) * step, which could round
  // differently and break the exact comparison.
  for (int n = 1; n <= e.points; ++n) {
    EXPECT_EQ(e.plot.x[n], t) << n;
    EXPECT_GE(e.plot.x[n], Real(2.0));
    t = t + grid.step;
  }
  // The first time not taken lies beyond the final time, so the grid ended by range and not by
  // capacity.
  EXPECT_LT(t, Real(2.0));
}

TEST(TimeGrid, AStepTooSmallToMoveTStopsAfterOneHundredAndOnePoints) {
  // Floats near 1e8 lie 8 apart: t + 2 rounds back to t.
  const TimeGrid grid = make_time_grid(Real(1.0e8), Real(100000200.0));
  // Guards the premise: the step is 200/100 = 2, and unless adding it leaves t unchanged the test
  // would prove nothing about the capacity bound.
  ASSERT_EQ(grid.t0 + grid.step, grid.t0);
  ResponseSum sum;
  PlotData plot;
  const PartialFractions pf = compute_partial_fractions(kStep, kTestPi);
  EXPECT_EQ(add_term_response(grid, Real(0.0), kStep, pf, false, sum, plot), kGridCapacity);
  EXPECT_EQ(add_term_response(grid, Real(0.0), kStep, pf, true, sum, plot), kGridCapacity);
  // The first call put 1 into the sum and the last-term call added its own 1, so even the final
  // slot must hold 2.
  EXPECT_EQ(plot.y[kGridCapacity].value(), 2.0f);
  EXPECT_EQ(plot.x[kGridCapacity + 1].value(), 0.0f);  // nothing past the grid's capacity
}

TEST(Delay, WholeStepsCountAsTheyAreAndOthersRoundDown) {
  const Real tenth = make_time_grid(Real(0.0), Real(10.0)).step;  // the float nearest 0.1, just above it
  const struct {
    float delay;
    Real step;
    double steps;
  } cases[] = {
      // 1/tenth is 9.99999985: ten steps to within the rounding of the step.
      {1.0f, tenth, 10},
      {0.3f, tenth, 3},
      {-1.0f, tenth, -10},
      {0.0f, tenth, 0},
      {1.0f, Real(0.25), 4},
      // Between steps, also a hundred-thousandth of a step short of one.
      {0.25f, tenth, 2},
      {-0.25f, tenth, -3},
      {0.99999f, tenth, 9},
      {0.3f, Real(-0.08), -4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(delay_in_steps(Real(double(c.delay)), c.step).value(), float(c.steps * double(c.step.value())))
        << c.delay;
  }
}

// Even a zero delay cannot pass a zero step: 0/0 stops too, under the other message.
TEST(Delay, AZeroStepStops) {
  try {
    delay_in_steps(Real(1.0), Real(0.0));
    ADD_FAILURE();
  } catch (const FailureStop& failure) {
    EXPECT_EQ(failure.message, kDivisionByZero);
  }
  try {
    delay_in_steps(Real(0.0), Real(0.0));
    ADD_FAILURE();
  } catch (const FailureStop& failure) {
    EXPECT_EQ(failure.message, kOverflow);
  }
}

// A grid from t0 to t1 with times and delays held exactly, in units of
// 1/200: the step (t1 - t0)/100 is 2 (t1 - t0) units, so a delay half a step
// past a grid time is a whole number of units too.
struct ExactGrid {
  int t0, t1;
  long step() const { return 2L * (t1 - t0); }
  long time(int point) const { return 200L * t0 + (point - 1) * step(); }
};

// The delay rounded down to whole steps, in exact arithmetic.
long floor_steps(long delay, long step) {
  long q = delay / step;
  if (delay % step != 0 && ((delay < 0) != (step < 0))) --q;
  return q;
}

TEST(Delay, ATermStartsAtTheGridPointOfItsDelayWithTauZero) {
  const ExactGrid grids[] = {{0, 1},  {0, 2},  {0, 3},  {0, 5},  {0, 10},  {0, 20},  {0, 25},  {0, 100},
                             {10, 1}, {10, 2}, {10, 3}, {10, 5}, {10, 20}, {10, 25}, {10, 100}};
  const Term lag = make_term({1.0}, {{1.0, 1.0}});  // e^-tau: 1 at tau = 0
  for (const ExactGrid& g : grids) {
    // Delays at each plotted grid time, half a step past each, 0, and
    // negative ones of whole and half steps.
    std::vector<long> delays = {0, -g.step(), -3 * g.step(), -5 * g.step() / 2};
    for (int point = 1; point <= kPlotPoints; ++point) {
      delays.push_back(g.time(point));
      delays.push_back(g.time(point) + g.step() / 2);
    }
    const TimeGrid grid = make_time_grid(Real(double(g.t0)), Real(double(g.t1)));
    for (long delay : delays) {
      const Real typed(double(delay) / 200);
      const Evaluated e = evaluate(lag, grid, delay_in_steps(typed, grid.step));
      ASSERT_GE(e.points, kPlotPoints);
      const long start = floor_steps(delay, g.step()) * g.step();
      for (int n = 1; n <= kPlotPoints; ++n) {
        const long tau = g.time(n) - start;
        const std::string where = std::to_string(g.t0) + " to " + std::to_string(g.t1) + ", delay " +
                                  std::to_string(typed.value()) + ", point " + std::to_string(n) +
                                  ", t = " + std::to_string(e.plot.x[n].value());
        if (tau < 0) {
          ASSERT_EQ(e.plot.y[n].value(), 0.0f) << where;
        } else if (tau == 0) {
          ASSERT_EQ(e.plot.y[n].value(), 1.0f) << where;
        } else {
          // The grid's own sums of steps move tau by up to ~1e-4; e^-99 is
          // held with few digits, hence the absolute floor.
          const double expected = std::exp(-double(tau) / 200);
          ASSERT_NEAR(e.plot.y[n].value(), expected, 1e-3 * expected + 1e-40) << where;
        }
      }
    }
  }
}

TEST(Delay, TwoStepsDelayedByZeroAndOneSumToOneThenTwo) {
  const TimeGrid grid = make_time_grid(Real(0.0), Real(25.0));
  // A step of 0.25 is exact in binary, so the times carry no rounding error. That is what allows
  // the exact count of 101 points and the sharp change at t = 1, which is point 5.
  ASSERT_EQ(grid.step.value(), 0.25f);
  const PartialFractions pf = compute_partial_fractions(kStep, kTestPi);
  ResponseSum sum;
  PlotData plot;
  add_term_response(grid, delay_in_steps(Real(0.0), grid.step), kStep, pf, false, sum, plot);
  const int points = add_term_response(grid, delay_in_steps(Real(1.0), grid.step), kStep, pf, true, sum, plot);
  ASSERT_EQ(points, 101);
  for (int n = 1; n <= points; ++n) {
    EXPECT_EQ(plot.y[n].value(), plot.x[n] < Real(1.0) ? 1.0f : 2.0f) << "t = " << plot.x[n].value();
  }
  EXPECT_EQ(plot.x[5].value(), 1.0f);
  EXPECT_EQ(plot.y[5].value(), 2.0f);
}

// The delay is about 1e31 steps, yet it still fits single precision once multiplied back. Every t
// minus the delay is negative, so the term adds 0 while the grid is still walked in full.
TEST(Delay, AHugeDelayLeavesTheTermOut) {
  const TimeGrid grid = make_time_grid(Real(0.0), Real(10.0));
  const Evaluated e = evaluate(kStep, grid, delay_in_steps(Real(1e30), grid.step));
  EXPECT_EQ(e.points, 100);
  for (int n = 1; n <= e.points; ++n) EXPECT_EQ(e.plot.y[n].value(), 0.0f);
}

// y(t) of each term from its closed form in double, against the single-
// precision sum on the grid.
struct ResponseCase {
  const char* name;
  Term term;
  std::function<double(double)> y;
};

TEST(Response, SummedTermsMatchTheInverseTransformsInDouble) {
  const ResponseCase terms[] = {
      {"1/(s+1)", make_term({1.0}, {{1.0, 1.0}}), [](double t) { return std::exp(-t); }},
      {"1/(s+1)^2", make_term({1.0}, {{1.0, 2.0}}), [](double t) { return t * std::exp(-t); }},
      {"(s+3)/((s+1)^2(s+2))", make_term({3.0, 1.0}, {{1.0, 2.0}, {2.0, 1.0}}),
       [](double t) { return 2 * t * std::exp(-t) - std::exp(-t) + std::exp(-2 * t); }},
      {"1/((s+1)^2+1)", make_term({1.0}, {}, {{1.0, 1.0}}), [](double t) { return std::exp(-t) * std::sin(t); }},
      {"-1/((s+1)^2+1)", make_term({-1.0}, {}, {{1.0, 1.0}}), [](double t) { return -std::exp(-t) * std::sin(t); }},
      {"1/((s+1)^2+4), w = -2", make_term({1.0}, {}, {{1.0, -2.0}}),
       [](double t) { return 0.5 * std::exp(-t) * std::sin(2 * t); }},
      {"(s+2)/((s+1)^2+1)", make_term({2.0, 1.0}, {}, {{1.0, 1.0}}),
       [](double t) { return std::exp(-t) * (std::cos(t) + std::sin(t)); }},
      {"1/(s^3(s+1))", make_term({1.0}, {{0.0, 3.0}, {1.0, 1.0}}),
       [](double t) { return t * t / 2 - t + 1 - std::exp(-t); }},
  };
  // On the grid of step 0.05 the delays are 0, 10 and 25 steps: 1.27 lies
  // between grid points and is rounded down.
  const TimeGrid grid = make_time_grid(Real(0.0), Real(5.0));
  const double delays[] = {0.0, 0.5, 1.27};
  const int delaySteps[] = {0, 10, 25};
  for (const ResponseCase& c : terms) {
    ResponseSum sum;
    PlotData plot;
    const PartialFractions pf = compute_partial_fractions(c.term, kTestPi);
    for (int i = 0; i < 3; ++i) {
      add_term_response(grid, delay_in_steps(Real(delays[i]), grid.step), c.term, pf, i == 2, sum, plot);
    }
    for (int n = 1; n <= kPlotPoints; ++n) {
      double expected = 0;
      for (int steps : delaySteps) {
        if (n - 1 >= steps) expected += c.y((n - 1 - steps) * 0.05);
      }
      EXPECT_NEAR(plot.y[n].value(), expected, 1e-5 * (1 + std::fabs(expected))) << c.name << " point " << n;
    }
  }
}

TEST(Response, ATermContributesFromItsDelayOnIncludingTauZero) {
  const Term term = make_term({1.0}, {{1.0, 2.0}});
  const PartialFractions pf = compute_partial_fractions(term, kTestPi);
  EXPECT_EQ(term_value(term, pf, term_factors(term), Real(-1e-7)).value(), 0.0f);
  EXPECT_EQ(term_value(term, pf, term_factors(term), Real(0.0)).value(), 0.0f);  // t e^-t at 0
  EXPECT_EQ(term_value(kStep, compute_partial_fractions(kStep, kTestPi), term_factors(kStep), Real(0.0)).value(), 1.0f);
}

// The multiplicities and factorials are found once a term; the value must
// come out as the sum of realCoef(k, j) tau^e e^(-a tau) / e! taken with
// each factorial found at every point, to the last bit, for poles of
// different multiplicities in one term.
TEST(Response, ATermValueEqualsTheSumWithEachFactorialTakenAtThePoint) {
  const Term term = make_term({1.0, 0.5}, {{1.0, 4.0}, {2.0, 2.0}, {3.0, 1.0}});
  const PartialFractions pf = compute_partial_fractions(term, kTestPi);
  const TermFactors factors = term_factors(term);
  for (const double t : {0.0, 0.05, 0.7, 1.0, 3.3, 12.0}) {
    const Real tau(t);
    Real expected(0.0);
    for (int k = 1; k <= term.realCount; ++k) {
      const int m = term.multiplicity(k);
      const Real decay = exp(-term.realPoles[k].a * tau);
      for (int j = 1; j <= m; ++j) {
        const Real e(double(m - j));
        expected = power(tau, e) * pf.realCoef[k][j] * decay / factorial(e) + expected;
      }
    }
    EXPECT_EQ(term_value(term, pf, factors, tau).value(), expected.value()) << t;
  }
}

TEST(Response, AnUnstablePoleOverALongTimeStops) {
  const Term term = make_term({1.0}, {{-1.0, 1.0}});  // e^t
  const PartialFractions pf = compute_partial_fractions(term, kTestPi);
  EXPECT_THROW(term_value(term, pf, term_factors(term), Real(200.0)), FailureStop);
}

// The capped count of 100 must leave the data untouched, so point 100 is given a recognisable time
// and read back from the request.
TEST(PlotRequest, TheResponseIsPlottedFramedOverItsFirstHundredPoints) {
  RunState run;
  run.plotCount = 101;
  run.plot.x[100] = Real(4.95);
  const PlotRequest request = response_plot_request(run);
  EXPECT_EQ(request.style, PlotStyle::framed);
  EXPECT_EQ(request.count, 100);
  EXPECT_TRUE(request.askTitles);
  EXPECT_FALSE(request.xGiven);
  EXPECT_EQ(request.xReadLabel, "X = ");
  EXPECT_FALSE(request.readout);
  EXPECT_EQ(request.endQuestion, EndQuestion::repeat);
  EXPECT_EQ(request.data.x[100].value(), 4.95f);
  run.plotCount = 81;  // a grid cut short by rounding plots only what it computed
  EXPECT_EQ(response_plot_request(run).count, 81);
}

}  // namespace
}  // namespace splane::timeresp
