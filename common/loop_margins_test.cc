/*
 * Checks the frequency-response figures of a feedback loop against answers obtained another way.
 * Most tests build a loop from coefficients, constant term first, run loop_figures on it once and
 * compare the result with closed forms worked out by hand. One test runs a table of degenerate
 * loops through the same checks, and two cover the conversion of program types and the landmark
 * table. The last test draws random loops and checks them with a brute-force frequency sweep and
 * with a Routh array computed here, neither of which uses the root finding under test. Sizes are
 * asserted before elements are read, since a failed ASSERT leaves the test at once.
 */
#include "common/loop_margins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

namespace splane {
namespace {

constexpr double kPi = std::numbers::pi;

// 1/(s(s + 1)(s + 2)): the textbook loop.
const LoopGain kThirdOrder{{1}, {0, 2, 3, 1}, 1};
// (s^2 + 0.5s + 0.05)/s^3: unstable as the gain falls.
const LoopGain kConditional{{0.05, 0.5, 1}, {0, 0, 0, 1}, 1};
// 10/((s - 1)(s + 5)): an unstable pole held by feedback.
const LoopGain kUnstablePole{{10}, {-5, 4, 1}, 1};

double db(double ratio) { return 20 * std::log10(ratio); }

// D(jw) = -3w^2 + j(2w - w^3) is real at w^2 = 2, where it equals -6. L is then -1/6, which gives
// the gain margin of 6, or 20 log10 6 = 15.563 dB.
TEST(LoopMargins, TheTextbookLoopHasItsClosedFormMargins) {
  const LoopFigures figures = loop_figures(kThirdOrder);
  ASSERT_TRUE(figures.defined);
  ASSERT_EQ(figures.phaseCrossovers.size(), 1u);
  EXPECT_NEAR(figures.phaseCrossovers[0].frequency, std::sqrt(2.0), 1e-14);
  EXPECT_NEAR(figures.phaseCrossovers[0].gainMargin, 6, 1e-12);
  EXPECT_NEAR(figures.phaseCrossovers[0].gainMarginDb, 15.563, 5e-4);

  ASSERT_EQ(figures.gainCrossovers.size(), 1u);
  const GainCrossover& crossover = figures.gainCrossovers[0];
  EXPECT_NEAR(crossover.frequency, 0.44575, 5e-6);
  EXPECT_NEAR(std::abs(loop_value(kThirdOrder, crossover.frequency)), 1, 1e-14);
  // 180 - 90 - atan(w) - atan(w/2) in degrees.
  const double w = crossover.frequency;
  EXPECT_NEAR(crossover.phaseMarginDeg, 90 - (std::atan(w) + std::atan(w / 2)) * 180 / kPi, 1e-11);
  EXPECT_NEAR(crossover.phaseMarginDeg, 53.411, 5e-4);
  ASSERT_TRUE(crossover.delayMargin.has_value());
  // The margin of 53.411 degrees is 0.9322 rad, and dividing by 0.44575 rad/s gives 2.0913 s.
  EXPECT_NEAR(*crossover.delayMargin, 2.0913, 5e-5);

  EXPECT_FALSE(figures.peak.has_value());  // |L| only falls from the integrator's infinity
  ASSERT_TRUE(figures.closedLoop.has_value());
  EXPECT_EQ(figures.closedLoop->poles.size(), 3u);
  EXPECT_EQ(closed_loop_verdict(figures), "stable");
}

// With x = w^2, L is real at x = 0.05, where it equals -0.5/x = -10. The gain margin is therefore
// 0.1: the closed loop is lost when the gain falls to a tenth, not when it rises.
TEST(LoopMargins, AConditionallyStableLoopHasAGainMarginBelowOne) {
  const LoopFigures figures = loop_figures(kConditional);
  ASSERT_EQ(figures.phaseCrossovers.size(), 1u);
  EXPECT_NEAR(figures.phaseCrossovers[0].frequency, std::sqrt(0.05), 1e-14);
  EXPECT_NEAR(figures.phaseCrossovers[0].gainMargin, 0.1, 1e-14);
  EXPECT_NEAR(figures.phaseCrossovers[0].gainMarginDb, -20, 1e-12);
  ASSERT_EQ(figures.gainCrossovers.size(), 1u);
  EXPECT_NEAR(figures.gainCrossovers[0].phaseMarginDeg, 63.84, 5e-3);
  EXPECT_NEAR(std::abs(loop_value(kConditional, figures.gainCrossovers[0].frequency)), 1, 1e-14);
  EXPECT_EQ(closed_loop_verdict(figures), "stable");  // s^3 + s^2 + 0.5s + 0.05
}

TEST(LoopMargins, AnUnstableOpenLoopStableInClosedLoopHasItsMarginAtZeroFrequency) {
  const LoopFigures figures = loop_figures(kUnstablePole);
  // L(0) = -2: below a gain of 0.5 the closed loop goes unstable.
  ASSERT_EQ(figures.phaseCrossovers.size(), 1u);
  // Compared exactly, because the crossing at zero frequency has to be reported as 0 itself and
  // not as a small root.
  EXPECT_EQ(figures.phaseCrossovers[0].frequency, 0);
  EXPECT_NEAR(figures.phaseCrossovers[0].gainMargin, 0.5, 1e-15);
  EXPECT_NEAR(figures.phaseCrossovers[0].gainMarginDb, db(0.5), 1e-13);
  ASSERT_TRUE(figures.closedLoop.has_value());
  ASSERT_EQ(figures.closedLoop->poles.size(), 2u);  // s^2 + 4s + 5
  EXPECT_NEAR(figures.closedLoop->poles[0].real(), -2, 1e-14);
  // The poles are -2 + j and -2 - j, and abs accepts either one of the pair in first place.
  EXPECT_NEAR(std::abs(figures.closedLoop->poles[0].imag()), 1, 1e-14);
  EXPECT_EQ(closed_loop_verdict(figures), "stable");
  // x^2 + 26x - 75 = 0 for |L| = 1.
  ASSERT_EQ(figures.gainCrossovers.size(), 1u);
  // |D|^2 = (5 + x)^2 + 16x = x^2 + 26x + 25 has to equal 10^2, and only one root of that
  // quadratic is positive.
  EXPECT_NEAR(figures.gainCrossovers[0].frequency, std::sqrt((-26 + std::sqrt(976.0)) / 2), 1e-13);

  LoopGain halved = kUnstablePole;
  // 0.4 lies below the gain margin of 0.5: the characteristic polynomial becomes s^2 + 4s - 1,
  // whose negative constant term puts exactly one root on the positive real axis.
  halved.gain = 0.4;
  EXPECT_EQ(closed_loop_verdict(loop_figures(halved)), "unstable: 1 pole in the right half-plane");
}

TEST(LoopMargins, EveryCrossoverIsListed) {
  // 0.5 (s + 1)^2 / (s^2 + 0.1s + 1): |L| rises from 0.5 through 10 at the
  // resonance and back to 0.5, crossing 1 twice: 0.75x^2 - 2.49x + 0.75 = 0.
  const LoopFigures twice = loop_figures({{0.5, 1, 0.5}, {1, 0.1, 1}, 1});
  ASSERT_EQ(twice.gainCrossovers.size(), 2u);
  // Discriminant of the quadratic above. Its roots in x are about 0.335 and 2.985, so the
  // crossovers lie near 0.579 and 1.728 rad/s, reciprocals of each other because the outer
  // coefficients are equal.
  const double root = std::sqrt(2.49 * 2.49 - 4 * 0.75 * 0.75);
  EXPECT_NEAR(twice.gainCrossovers[0].frequency, std::sqrt((2.49 - root) / 1.5), 1e-13);
  EXPECT_NEAR(twice.gainCrossovers[1].frequency, std::sqrt((2.49 + root) / 1.5), 1e-13);

  // 1/(s^5 + 0.5s^4 + 3s^3 + 3s^2 + 2s + 1): real at x = 1 and x = 2, both
  // times negative, L = 1/(1 - 3x + 0.5x^2).
  const LoopFigures phase = loop_figures({{1}, {1, 2, 3, 3, 0.5, 1}, 1});
  // Im D / w = 2 - 3x + x^2 = (x - 1)(x - 2) gives the two frequencies, and the real part is -1.5
  // at x = 1 and -3 at x = 2, so the margins are 1.5 and 3.
  ASSERT_EQ(phase.phaseCrossovers.size(), 2u);
  EXPECT_NEAR(phase.phaseCrossovers[0].frequency, 1, 1e-14);
  EXPECT_NEAR(phase.phaseCrossovers[0].gainMargin, 1.5, 1e-13);
  EXPECT_NEAR(phase.phaseCrossovers[1].frequency, std::sqrt(2.0), 1e-14);
  EXPECT_NEAR(phase.phaseCrossovers[1].gainMargin, 3, 1e-13);

  // 1/(s + 1)^5 is real twice, at -180 and -360 degrees: only the first is
  // a phase crossover, at tan(36 deg) with a gain margin of (1 + w^2)^2.5.
  const LoopFigures fifth = loop_figures({{1}, {1, 5, 10, 10, 5, 1}, 1});
  ASSERT_EQ(fifth.phaseCrossovers.size(), 1u);
  // Each of the five lags contributes atan(w), so -180 degrees is reached when atan(w) is 36
  // degrees, or pi/5. At 72 degrees L is real but positive and must not be listed.
  const double w = std::tan(kPi / 5);
  EXPECT_NEAR(fifth.phaseCrossovers[0].frequency, w, 1e-14);
  EXPECT_NEAR(fifth.phaseCrossovers[0].gainMargin, std::pow(1 + w * w, 2.5), 1e-12);
}

TEST(LoopMargins, ATangentialCrossingIsOneCrossover) {
  // 1.5/(s^2 + s + 2.5): |D|^2 - 2.25 = (x - 2)^2, so |L| touches 1 at sqrt 2.
  const LoopFigures figures = loop_figures({{1.5}, {2.5, 1, 1}, 1});
  ASSERT_EQ(figures.gainCrossovers.size(), 1u);
  // The tolerance is loose because x = 2 is a double root: an error of about 1e-16 in the
  // coefficients moves such a root by its square root, about 1e-8.
  EXPECT_NEAR(figures.gainCrossovers[0].frequency, std::sqrt(2.0), 1e-7);
  ASSERT_TRUE(figures.peak.has_value());
  EXPECT_NEAR(figures.peak->magnitude, 1, 1e-14);
}

TEST(LoopMargins, TheResonancePeakOfASecondOrderLoop) {
  const double zeta = 0.2;
  const LoopFigures figures = loop_figures({{1}, {1, 2 * zeta, 1}, 1});
  ASSERT_TRUE(figures.peak.has_value());
  // For damping 0.2 the peak lies at sqrt(0.92) = 0.959 rad/s with a height of about 2.55. The
  // formula has a real, nonzero frequency only for damping below 1/sqrt 2, which is why the second
  // loop, with damping 1, has no peak.
  EXPECT_NEAR(figures.peak->frequency, std::sqrt(1 - 2 * zeta * zeta), 1e-14);
  EXPECT_NEAR(figures.peak->magnitude, 1 / (2 * zeta * std::sqrt(1 - zeta * zeta)), 1e-13);
  // Overdamped: |L| only falls, there is no peak.
  EXPECT_FALSE(loop_figures({{1}, {1, 2, 1}, 1}).peak.has_value());
}

TEST(LoopMargins, TheNearestPointOfTheLocusToMinusOne) {
  const LoopFigures figures = loop_figures(kThirdOrder);
  ASSERT_TRUE(figures.nearestToMinusOne.has_value());
  const NearestToMinusOne& nearest = *figures.nearestToMinusOne;
  ASSERT_EQ(nearest.place, LocusPlace::at_frequency);
  EXPECT_NEAR(std::abs(1.0 + loop_value(kThirdOrder, nearest.frequency)), nearest.distance, 1e-15);
  // Independently: the least distance over a dense logarithmic sweep.
  double least = 1e300;
  for (int i = 0; i <= 200000; ++i) {
    // Covers 1e-3 to 1e3 rad/s in steps of about 0.007 percent.
    const double w = std::pow(10.0, -3 + 6.0 * i / 200000);
    least = std::min(least, std::abs(1.0 + loop_value(kThirdOrder, w)));
  }
  // No tolerance here: a true minimum cannot exceed any sampled distance. The sweep can only
  // overshoot it, and by a term of second order in the step, hence 1e-9 in the next check.
  EXPECT_LE(nearest.distance, least);
  EXPECT_NEAR(nearest.distance, least, 1e-9);

  // 1/(s + 1) comes nearest (1) only as w grows: the locus ends at 0.
  const LoopFigures lag = loop_figures({{1}, {1, 1}, 1});
  ASSERT_TRUE(lag.nearestToMinusOne.has_value());
  // |1 + L| = |(s + 2)/(s + 1)| falls from 2 at w = 0 towards 1 without reaching it, so the answer
  // is a limit and not a frequency.
  EXPECT_EQ(lag.nearestToMinusOne->place, LocusPlace::as_w_grows_without_bound);
  EXPECT_NEAR(lag.nearestToMinusOne->distance, 1, 1e-15);
}

// One degenerate loop with the figures expected of it. The counts are the sizes of the two
// crossover lists, and the two flags tell a list that is empty because the condition holds at
// every w from one that is empty because it holds nowhere.
struct EdgeCase {
  const char* name = "";
  LoopGain loop;
  size_t gainCrossovers = 0;
  size_t phaseCrossovers = 0;
  bool unitGainEverywhere = false;
  bool realEverywhere = false;
  const char* verdict = "";
};

TEST(LoopMargins, EdgeLoopsGiveAbsentFiguresNotHugeNumbers) {
  // Some rows need a word. 1/(s^2 + 1) is 1/(1 - x), real at every w, yet it has one gain
  // crossover at x = 2. A zero numerator or gain gives L = 0, which does not count as real
  // everywhere. A negative static gain still lists its crossover at w = 0 although L is real
  // everywhere. A closed loop with no poles, such as the all-pass with D + N = 2, counts as
  // stable.
  const EdgeCase cases[] = {
      {"pure gain 2", {{1}, {1}, 2}, 0, 0, false, true, "stable"},
      {"pure gain 1: |L| = 1 everywhere", {{1}, {1}, 1}, 0, 0, true, true, "stable"},
      {"negative pure gain: crossover at 0", {{1}, {1}, -2}, 0, 1, false, true, "stable"},
      {"zero numerator", {{0}, {2, 3, 1}, 5}, 0, 0, false, false, "stable"},
      {"zero gain", {{1}, {0, 1}, 0}, 0, 0, false, false, "unstable: 1 pole on the imaginary axis"},
      {"biproper 2(s + 1)/(s + 3)", {{2, 2}, {3, 1}, 1}, 1, 0, false, false, "stable"},
      {"improper (s + 1)^2 / s, |L| >= 2", {{1, 2, 1}, {0, 1}, 1}, 0, 0, false, false, "stable"},
      {"poles on the axis 1/(s^2 + 1)",
       {{1}, {1, 0, 1}, 1},
       1,
       0,
       false,
       true,
       "unstable: 2 poles on the imaginary axis"},
      {"double integrator 1/s^2", {{1}, {0, 0, 1}, 1}, 1, 0, false, true, "unstable: 2 poles on the imaginary axis"},
      {"all-pass (1 - s)/(1 + s)", {{1, -1}, {1, 1}, 1}, 0, 0, true, false, "stable"},
      {"L = -1: no closed loop", {{-1}, {1}, 1}, 0, 1, true, true, "no closed loop"},
  };
  for (const EdgeCase& test : cases) {
    SCOPED_TRACE(test.name);
    const LoopFigures figures = loop_figures(test.loop);
    EXPECT_TRUE(figures.defined);
    EXPECT_EQ(figures.gainCrossovers.size(), test.gainCrossovers);
    EXPECT_EQ(figures.phaseCrossovers.size(), test.phaseCrossovers);
    EXPECT_EQ(figures.unitGainEverywhere, test.unitGainEverywhere);
    EXPECT_EQ(figures.realEverywhere, test.realEverywhere);
    EXPECT_EQ(closed_loop_verdict(figures), test.verdict);
    for (const GainCrossover& c : figures.gainCrossovers) {
      EXPECT_TRUE(std::isfinite(c.frequency) && c.frequency > 0);
      EXPECT_NEAR(std::abs(loop_value(test.loop, c.frequency)), 1, 1e-12);
    }
    for (const PhaseCrossover& c : figures.phaseCrossovers) EXPECT_TRUE(std::isfinite(c.gainMargin));
  }
  // A zero denominator and an empty one both leave L undefined, and then there are no closed-loop
  // poles to judge, even though the numerator is not zero.
  EXPECT_FALSE(loop_figures({{1}, {0}, 1}).defined);
  EXPECT_EQ(closed_loop_verdict(loop_figures({{1}, {}, 1})), "no closed loop");
}

TEST(LoopMargins, APhaseMarginOfZeroHasNoDelayMargin) {
  // 1/(s^2 + 1) crosses |L| = 1 at sqrt 2 with L = -1 exactly.
  const LoopFigures figures = loop_figures({{1}, {1, 0, 1}, 1});
  ASSERT_EQ(figures.gainCrossovers.size(), 1u);
  EXPECT_NEAR(figures.gainCrossovers[0].frequency, std::sqrt(2.0), 1e-14);
  EXPECT_NEAR(figures.gainCrossovers[0].phaseMarginDeg, 0, 1e-12);
  // The margin may carry a rounding residue up to 1e-12, but the delay margin must still be
  // absent.
  EXPECT_FALSE(figures.gainCrossovers[0].delayMargin.has_value());
  // A negative phase margin: 1/(s(s + 1)(s + 2)) at K = 10 is unstable.
  LoopGain high = kThirdOrder;
  // The gain margin at K = 1 is 6, so 10 is past it: s^3 + 3s^2 + 2s + 10 has a complex pair in
  // the right half-plane.
  high.gain = 10;
  const LoopFigures unstable = loop_figures(high);
  ASSERT_EQ(unstable.gainCrossovers.size(), 1u);
  EXPECT_LT(unstable.gainCrossovers[0].phaseMarginDeg, 0);
  EXPECT_GT(unstable.gainCrossovers[0].phaseMarginDeg, -180);
  EXPECT_FALSE(unstable.gainCrossovers[0].delayMargin.has_value());
  EXPECT_EQ(closed_loop_verdict(unstable), "unstable: 2 poles in the right half-plane");
}

TEST(LoopMargins, TheLoopAsTheProgramsHoldIt) {
  // The values are small integers and 2.5, exact in binary floating point, so the conversion can
  // be compared with strict equality.
  const LoopGain loop = loop_gain(make_poly({1}), make_poly({0, 2, 3, 1}), Real(2.5));
  EXPECT_EQ(loop.numerator, RealCoefficients({1}));
  EXPECT_EQ(loop.denominator, RealCoefficients({0, 2, 3, 1}));
  EXPECT_EQ(loop.gain, 2.5);
}

TEST(LoopMargins, TheLandmarkTable) {
  const CsvTable table = loop_figures_table(loop_figures(kThirdOrder), true);
  EXPECT_EQ(csv_text({table.header, {}}), "landmark,frequency,value,unit\n");
  // Guards the fixed row numbers read below; the verdict is found from the back because the pole
  // rows come before it.
  ASSERT_GE(table.rows.size(), 6u);
  EXPECT_EQ(table.rows[0][0], "phase margin");
  EXPECT_EQ(table.rows[0][3], "deg");
  EXPECT_NEAR(std::stod(table.rows[0][1]), 0.44575, 5e-6);
  EXPECT_NEAR(std::stod(table.rows[0][2]), 53.411, 5e-4);
  EXPECT_EQ(table.rows[1][0], "delay margin");
  EXPECT_EQ(table.rows[2][0], "gain margin");
  EXPECT_NEAR(std::stod(table.rows[2][2]), 6, 1e-12);
  EXPECT_EQ(table.rows[3][3], "dB");
  EXPECT_EQ(table.rows[4], std::vector<std::string>({"peak gain", "", "", "ratio"}));
  EXPECT_EQ(table.rows[5][0], "nearest to -1");
  EXPECT_EQ(table.rows.back(), std::vector<std::string>({"closed loop", "", "stable", ""}));

  // No crossover at all: the rows stand, empty, so that "none" is visible.
  const CsvTable lag = loop_figures_table(loop_figures({{0.5}, {1, 1}, 1}), false);
  // Here |L| never exceeds 0.5. The delay margin row drops out when there is no gain crossover, so
  // the gain margin moves up to row 1, and the only pole is the root of s + 1.5.
  EXPECT_EQ(lag.rows[0], std::vector<std::string>({"phase margin", "", "", "deg"}));
  EXPECT_EQ(lag.rows[1], std::vector<std::string>({"gain margin", "", "", "ratio"}));
  EXPECT_EQ(lag.rows[3], std::vector<std::string>({"closed-loop pole", "", "-1.5+0j", ""}));
}

}  // namespace
}  // namespace splane

namespace splane {
namespace {

// The number of closed-loop poles in the right half-plane by Routh's array,
// for polynomials whose array has no zero in its first column.
std::optional<int> routh_right_half_plane(const RealCoefficients& c) {
  const RealCoefficients p = trimmed(c);
  // Needs at least one coefficient left after trimming, or the subtraction wraps round. The caller
  // passes only polynomials of degree one or more.
  const size_t n = p.size() - 1;
  std::vector<std::vector<double>> rows(2);
  // Fills the first two rows by alternating coefficients. For s^3 + 3s^2 + 2s + 10 they are {1, 2}
  // and {3, 10}; the next first entries are (3*2 - 1*10)/3 = -4/3 and 10, so the column 1, 3,
  // -4/3, 10 changes sign twice: two poles in the right half-plane.
  for (size_t i = 0; i <= n; ++i) rows[i % 2].push_back(p[n - i]);  // highest power first
  // For an even degree the second row is one entry shorter, and the recurrence reads b[i + 1]
  // across the full width.
  rows[1].resize(rows[0].size(), 0.0);
  for (size_t r = 2; r <= n; ++r) {
    const std::vector<double>& a = rows[r - 2];
    const std::vector<double>& b = rows[r - 1];
    // This entry is the divisor of the new row. Near zero the plain array says nothing reliable,
    // so the function gives no answer.
    if (std::abs(b[0]) < 1e-9) return std::nullopt;
    std::vector<double> next(a.size(), 0.0);
    for (size_t i = 0; i + 1 < a.size(); ++i) next[i] = (b[0] * a[i + 1] - a[0] * b[i + 1]) / b[0];
    // The row is finished before it is appended, because push_back may reallocate and leave a and
    // b dangling.
    rows.push_back(next);
  }
  int changes = 0;
  for (size_t r = 1; r <= n; ++r) {
    // Repeated here because the loop above never tests the last row, which is no one's divisor.
    if (std::abs(rows[r][0]) < 1e-9) return std::nullopt;
    if ((rows[r][0] < 0) != (rows[r - 1][0] < 0)) ++changes;
  }
  return changes;
}

TEST(LoopMargins, RandomLoopsAgreeWithADenseSweepAndRouthsArray) {
  std::mt19937 random(29);
  std::uniform_real_distribution<double> coefficient(-4, 4);
  std::uniform_int_distribution<int> order(0, 6);
  // Coefficients of either sign over three decades.
  const auto draw = [&] { return coefficient(random) * std::pow(10.0, coefficient(random) / 2.7); };
  int checkedCrossovers = 0;
  int checkedRouth = 0;
  for (int trial = 0; trial < 300; ++trial) {
    LoopGain loop;
    // The order is drawn again at each test of the condition. Zero passes whatever is drawn, so
    // the numerator gets one to seven coefficients, and the denominator below gets two to eight.
    for (int i = 0; i <= order(random); ++i) loop.numerator.push_back(draw());
    for (int i = 0; i <= order(random) + 1; ++i) loop.denominator.push_back(draw());
    loop.gain = std::abs(coefficient(random)) + 0.1;
    SCOPED_TRACE(trial);
    const LoopFigures figures = loop_figures(loop);

    // Every sign change of |L| - 1 and of Im L (with Re L < 0) between two
    // neighbouring sweep frequencies holds one reported crossover.
    const int points = 20000;
    std::vector<double> w(points);
    for (int i = 0; i < points; ++i) w[i] = std::pow(10.0, -2 + 4.0 * i / (points - 1));
    // Generic so that it serves both crossover lists, which share only the frequency member. Both
    // ends of the interval count as inside.
    const auto reported_between = [](const auto& list, double lo, double hi) {
      int count = 0;
      for (const auto& crossing : list) count += crossing.frequency >= lo && crossing.frequency <= hi ? 1 : 0;
      return count;
    };
    for (int i = 0; i + 1 < points; ++i) {
      const std::complex<double> a = loop_value(loop, w[i]);
      const std::complex<double> b = loop_value(loop, w[i + 1]);
      if ((std::abs(a) < 1) != (std::abs(b) < 1)) {
        EXPECT_EQ(reported_between(figures.gainCrossovers, w[i], w[i + 1]), 1) << "gain near " << w[i];
        ++checkedCrossovers;
      }
      // Im L also changes sign where L is real and positive, and where it jumps through infinity
      // near a pole on the axis. Neither is a phase crossover, so both real parts must be negative
      // and the magnitude bounded.
      if ((a.imag() < 0) != (b.imag() < 0) && a.real() < 0 && b.real() < 0 && std::abs(a) < 1e6) {
        EXPECT_EQ(reported_between(figures.phaseCrossovers, w[i], w[i + 1]), 1) << "phase near " << w[i];
        ++checkedCrossovers;
      }
    }
    // The sweep checks that no crossing between 0.01 and 100 rad/s is missed; this loop and the
    // next check the converse, that each one reported is genuine, at whatever frequency it lies.
    for (const GainCrossover& crossover : figures.gainCrossovers) {
      EXPECT_NEAR(std::abs(loop_value(loop, crossover.frequency)), 1, 1e-9);
    }
    for (const PhaseCrossover& crossover : figures.phaseCrossovers) {
      if (crossover.frequency == 0) continue;
      const std::complex<double> value = loop_value(loop, crossover.frequency);
      // Relative to |L|, since the random loops give values of very different size at their
      // crossings.
      EXPECT_LT(std::abs(value.imag()), 1e-9 * std::abs(value));
      EXPECT_LT(value.real(), 0);
    }

    // D + K*N is formed here from the raw coefficients, padded to the longer of the two, so that
    // the Routh count does not depend on the poles being checked.
    const RealCoefficients characteristic = [&] {
      RealCoefficients c(std::max(loop.numerator.size(), loop.denominator.size()), 0.0);
      for (size_t i = 0; i < loop.denominator.size(); ++i) c[i] += loop.denominator[i];
      for (size_t i = 0; i < loop.numerator.size(); ++i) c[i] += loop.gain * loop.numerator[i];
      return c;
    }();
    // A constant has no poles to count, and the Routh function needs a degree of at least one.
    if (trimmed(characteristic).size() < 2) continue;
    ASSERT_TRUE(figures.closedLoop.has_value());
    const std::optional<int> routh = routh_right_half_plane(characteristic);
    if (!routh) continue;
    EXPECT_EQ(figures.closedLoop->rightHalfPlane, *routh);
    // A root on the imaginary axis would make a zero appear in the first column, and the array has
    // already been rejected in that case.
    EXPECT_EQ(figures.closedLoop->onImaginaryAxis, 0);
    ++checkedRouth;
  }
  // The draw must have exercised both checks well.
  EXPECT_GT(checkedCrossovers, 200);
  // Loops can be skipped on the way here, so without these floors the test could pass having
  // compared almost nothing.
  EXPECT_GT(checkedRouth, 200);
}

}  // namespace
}  // namespace splane
