/*
 * Checks the frequency grid and the points of the locus against values worked out by hand and
 * against G(jw) evaluated in double precision. Setups are mostly built directly from coefficients,
 * with the step taken from the program's own grid_step, and then run either through the whole
 * table or at one chosen frequency. Some tests pin results that depend on single precision, such
 * as the small remainders left by its pi, and the last one pins which failure stops the
 * computation.
 */
#include "complex/locus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <initializer_list>
#include <vector>

#include "common/testing/stage_console.h"
#include "complex/g_entry.h"

namespace splane::complex {
namespace {

const Real kPi = single_precision_pi();

// G(s) = K*N(s)/D(s) from coefficients written from the constant term.
LocusSetup make_setup(std::initializer_list<double> cn, std::initializer_list<double> cd, double k, double wMin = 0.01,
                      double wMax = 100) {
  LocusSetup setup;
  // The count serves as the write index, so it must start at zero; it ends as the number of
  // coefficients, and coef[i] belongs to s^i.
  for (double c : cn) setup.CN.coef[setup.CN.count++] = Real(c);
  for (double c : cd) setup.CD.coef[setup.CD.count++] = Real(c);
  setup.gainK = Real(k);
  setup.wMin = Real(wMin);
  setup.wMax = Real(wMax);
  // Taken from the stored single precision limits, so both must be set before this line.
  setup.step = grid_step(setup.wMin, setup.wMax);
  return setup;
}

// One point of the locus, as compute_locus finds it.
LocusRow point_at(const LocusSetup& setup, double w) {
  return locus_point(setup, Real(w), jw_basis(kPi, setup.CN, setup.CD));
}

// The reference in double precision. The power runs through 1, jw, -w^2 and so on: coefficients
// {1, 1} at w = 2 give 1 + 2j.
std::complex<double> polynomial_at_jw(const std::vector<double>& coefficients, double w) {
  std::complex<double> sum = 0, power = 1;
  for (double c : coefficients) {
    sum += c * power;
    power *= std::complex<double>(0, w);
  }
  return sum;
}

// The two rules differ at the low end: 0.001 is replaced as a lowest frequency but kept as a
// highest one, where only an exact 0 is replaced. Negative highest frequencies pass through here
// and fail later, in grid_step.
TEST(FrequencyRange, ReplacesOnlyTheValuesItShould) {
  const struct {
    double typed, lowest, highest;
  } cases[] = {
      {0, 0.01, 100}, {0.001, 0.01, 0.001},  {0.0009, 0.01, 0.0009},
      {-5, 0.01, -5}, {0.002, 0.002, 0.002}, {0.0011, 0.0011, 0.0011},
      {7, 7, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lowest_frequency(Real(c.typed)), Real(c.lowest)) << c.typed;
    EXPECT_EQ(highest_frequency(Real(c.typed)), Real(c.highest)) << c.typed;
  }
}

TEST(FrequencyRange, StepIsTheLogarithmOfTheStoredRatioOver200) {
  EXPECT_NEAR(grid_step(Real(0.01), Real(100.0)).value(), std::log(1.0e4) / 200, 1e-7);
  EXPECT_NEAR(grid_step(Real(10.0), Real(0.1)).value(), -std::log(100.0) / 200, 1e-7);  // runs downward
  EXPECT_EQ(grid_step(Real(3.0), Real(3.0)), Real(0.0));
  // The ratio is rounded to single precision before its logarithm is taken.
  const float ratio = 7.0f / 0.3f;
  // Repeats the roundings one by one: the logarithm is rounded to single precision, then the
  // quotient is. The comparison is exact, so a change in the order of these steps can fail here
  // even if the result is as accurate.
  EXPECT_EQ(grid_step(Real(0.3), Real(7.0)).value(), float(double(float(std::log(double(ratio)))) / 200.0));
  try {
    grid_step(Real(0.01), Real(-1.0));
    FAIL() << "a negative highest frequency must stop";
  } catch (const FailureStop& failure) {
    EXPECT_EQ(failure.message, "Illegal function call");
  }
}

TEST(ComputeLocus, GridStartsAtWMinAndStopsOneStepShortOfWMax) {
  const LocusSetup setup = make_setup({1}, {1, 1}, 1, 0.01, 100);
  const LocusTable table = compute_locus(setup, kPi);
  EXPECT_EQ(table.rows[1].w, Real(0.01));
  EXPECT_NEAR(table.rows[200].w.value(), 0.01 * std::pow(10.0, 4.0 * 199 / 200), 1e-3);  // about 95.5
  // Starts at 2 because each row is compared with the one before it, and row 0 holds no point.
  for (int i = 2; i <= kLocusRows; ++i) {
    EXPECT_GT(table.rows[i].w, table.rows[i - 1].w) << i;
    EXPECT_LT(table.rows[i].w, Real(100.0)) << i;
  }
}

TEST(ComputeLocus, FirstOrderLagPassesThroughHalfMinusHalfJAtItsCornerFrequency) {
  const LocusSetup setup = make_setup({1}, {1, 1}, 1);
  // 1/(1 + j) = (1 - j)/2.
  const LocusRow corner = point_at(setup, 1.0);
  EXPECT_NEAR(corner.re.value(), 0.5, 1e-6);
  EXPECT_NEAR(corner.im.value(), -0.5, 1e-6);
  // At w = 0.01, G = (1 - 0.01j)/(1 + 0.0001), which gives the two values expected below.
  const LocusRow low = compute_locus(setup, kPi).rows[1];
  EXPECT_NEAR(low.re.value(), 1 / (1 + 1e-4), 1e-6);
  EXPECT_LT(low.im.value(), 0.0f);
  EXPECT_NEAR(low.im.value(), -0.01 / (1 + 1e-4), 1e-6);
}

TEST(ComputeLocus, NegativeGainMirrorsTheLocusThroughTheOrigin) {
  const LocusTable positive = compute_locus(make_setup({2, 1}, {1, 3, 1}, 1), kPi);
  const LocusTable negative = compute_locus(make_setup({2, 1}, {1, 3, 1}, -1), kPi);
  for (int i = 1; i <= kLocusRows; ++i) {
    // Exact equality holds because the gain enters only as a factor of the magnitude: changing its
    // sign leaves the phases and the roundings as they were.
    EXPECT_EQ(negative.rows[i].re, -positive.rows[i].re) << i;
    EXPECT_EQ(negative.rows[i].im, -positive.rows[i].im) << i;
  }
}

TEST(ComputeLocus, KeepsTheTinyTermsOfSinglePrecisionPi) {
  // N(s) = -1: the phase of N is pi, so every point is -K with sin(pi) left in.
  const LocusRow minus_one = point_at(make_setup({-1}, {1}, 3), 5.0);
  // Pi in single precision is slightly above the true value, so its sine is about -8.74e-8 instead
  // of 0. The gain of 3 scales that remainder as well.
  EXPECT_EQ(minus_one.re.value(), -3.0f);
  EXPECT_NEAR(minus_one.im.value(), -8.742278e-8 * 3, 1e-12);
  // D(s) = s: re is a tiny negative multiple of 1/w rather than 0, of the
  // order of cos(pi/2) in single precision (-4.37e-8).
  for (const double w : {1.0, 4.0, 50.0}) {
    const LocusRow integrator = point_at(make_setup({1}, {0, 1}, 1), w);
    // Multiplying by w removes the 1/w magnitude of the integrator, so one pair of bounds serves
    // all three frequencies.
    EXPECT_LT(integrator.re.value() * w, -1e-8) << w;
    EXPECT_GT(integrator.re.value() * w, -2e-7) << w;
    EXPECT_NEAR(integrator.im.value(), -1 / w, 1e-7 / w) << w;
  }
  // D(s) = s^2 + 1 at w = 2 lies on the negative real axis within single precision.
  const LocusRow past_resonance = point_at(make_setup({1}, {1, 0, 1}, 1), 2.0);
  // D is 1 - 4 = -3 here, so G is -1/3.
  EXPECT_NEAR(past_resonance.re.value(), -1.0 / 3, 1e-7);
  EXPECT_NEAR(past_resonance.im.value(), 0.0, 1e-7);
}

TEST(ComputeLocus, AnOrderAsTypedCountsTheCoefficientsOfTheLocus) {
  // N(s) of order 1.5 reads two coefficients, 1 + 2s; D(s) = 1 + s.
  StageConsole stage("1.5\n1\n1\n2\n1\n1\n");
  // Starts with empty polynomials for the entry to fill. The gain is set here because
  // enter_polynomials does not ask for it.
  LocusSetup fractional = make_setup({}, {}, 1);
  enter_polynomials(stage.console(), fractional);
  const LocusRow row = point_at(fractional, 1.0);
  // (1 + 2j)(1 - j)/2 = (3 + j)/2.
  EXPECT_NEAR(row.re.value(), 1.5, 1e-6);  // (1 + 2j)/(1 + j)
  EXPECT_NEAR(row.im.value(), 0.5, 1e-6);
}

TEST(ComputeLocus, MatchesADoublePrecisionEvaluationOfG) {
  const struct Case {
    std::vector<double> cn, cd;
    double k, wMin, wMax;
  } cases[] = {
      {{2, 1}, {4, 0.5, 1}, 3, 0.1, 50},      // lightly damped pair with a zero
      {{10}, {0, 5, 6, 1}, 1, 0.05, 20},      // type-1 system with three poles
      {{1, -0.5}, {1, 0.5}, -2, 0.01, 1000},  // all-pass with a negative gain
      {{0, 0, 1}, {1, 1, 1}, 0.5, 10, 0.1},   // high pass over a grid running downward
      {{1, 0.2, 0.01}, {1, 2, 1.5, 0.3}, 7, 0.002, 300},
  };
  for (const Case& c : cases) {
    LocusSetup setup;
    for (double cn : c.cn) setup.CN.coef[setup.CN.count++] = Real(cn);
    for (double cd : c.cd) setup.CD.coef[setup.CD.count++] = Real(cd);
    setup.gainK = Real(c.k);
    setup.wMin = Real(c.wMin);
    setup.wMax = Real(c.wMax);
    setup.step = grid_step(setup.wMin, setup.wMax);
    const LocusTable table = compute_locus(setup, kPi);
    for (int i = 1; i <= kLocusRows; ++i) {
      // G is evaluated at the frequency the table stored, so the rounding of the grid, checked on
      // its own just below, does not count against the point.
      const double w = table.rows[i].w.value();
      EXPECT_NEAR(w, c.wMin * std::pow(c.wMax / c.wMin, (i - 1) / 200.0), 2e-5 * w) << i;
      const std::complex<double> g = c.k * polynomial_at_jw(c.cn, w) / polynomial_at_jw(c.cd, w);
      // The small absolute part keeps the tolerance from shrinking to nothing where G itself is
      // close to zero.
      const double tolerance = 2e-5 * std::abs(g) + 1e-9;
      EXPECT_NEAR(table.rows[i].re.value(), g.real(), tolerance) << "k=" << c.k << " row " << i;
      EXPECT_NEAR(table.rows[i].im.value(), g.imag(), tolerance) << "k=" << c.k << " row " << i;
    }
  }
}

TEST(ComputeLocus, StopsOnTheArithmeticFailures) {
  // The numerator decides the message when D is zero: a nonzero K*|N| over 0 is a division by
  // zero, while 0/0 is an overflow, whether the zero comes from K or from an empty N(s). In the
  // last case w^19 is 1e38 at the first row, which still fits single precision, but the square
  // needed for the magnitude does not.
  const struct {
    LocusSetup setup;
    const char* message;
  } cases[] = {
      {make_setup({1}, {}, 1), "Division by zero"},  // D(s) has no coefficients
      {make_setup({1}, {0, 0}, 1), "Division by zero"},
      {make_setup({1}, {}, 0), "Overflow"},  // 0/0
      {make_setup({}, {0}, 1), "Overflow"},
      {make_setup({1}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 1, 1e2, 1e3), "Overflow"},  // w^19
  };
  for (const auto& c : cases) {
    try {
      compute_locus(c.setup, kPi);
      // Unlike FAIL, this records the failure without leaving the test, so the remaining cases
      // still run.
      ADD_FAILURE() << "expected " << c.message;
    } catch (const FailureStop& failure) {
      EXPECT_EQ(failure.message, c.message);
    }
  }
}

}  // namespace
}  // namespace splane::complex
