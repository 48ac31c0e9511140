/*
 * Checks the response at three levels: response_at at single frequencies with known answers,
 * compute_response over whole sweeps, and sampled rows against a separate double-precision
 * evaluation. transfer builds the setups and takes their step from sweep_step, so a wrong step
 * shows in the grid tests too. The consoles get empty input, since the computation asks nothing,
 * and record its text and tones. Arithmetic failures arrive as a FailureStop, which failure_of
 * turns into its message.
 */
#include "gainphase/response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "common/testing/stage_console.h"

namespace splane::gainphase {
namespace {

const Real kPi = single_precision_pi();

Polynomial coefficients(const std::vector<double>& from_constant) {
  Polynomial p;
  // The index is the power of s: {1, 3} becomes 1 + 3s with a count of 2.
  for (double c : from_constant) p.coef[p.count++] = Real(c);
  return p;
}

// T(s) = K*N(s)/D(s) over a sweep; an empty coefficient list is the empty
// polynomial, as an order of -1 gives.
GainPhaseSetup transfer(double gainK, const std::vector<double>& num, const std::vector<double>& den,
                        const char* kind = "N", double wMin = 1, double wMax = 2) {
  GainPhaseSetup setup;
  setup.CN = coefficients(num);
  setup.CD = coefficients(den);
  setup.gainK = Real(gainK);
  setup.sweepAnswer = kind;
  setup.wMin = Real(wMin);
  setup.wMax = Real(wMax);
  // Comes last, because sweep_step reads the answer and both limits.
  setup.step = sweep_step(setup);
  return setup;
}

std::string failure_of(const GainPhaseSetup& setup) {
  StageConsole stage("");
  try {
    compute_response(stage.console(), setup, kPi);
  } catch (const FailureStop& failure) {
    return failure.message;
  }
  // Reached when the table was filled to its end, so a case that should have stopped shows this
  // text beside the message it expected.
  return "no failure";
}

TEST(ResponseAt, GainAndPhaseOfSimpleTransferFunctions) {
  // The sign of 180 tells where the angle sits: -1 has it in N, 180 - 0, while 1/s^2 has it in D,
  // 0 - 180. An empty N(s) has magnitude and phase 0, so the gain is exactly 0 and the phase is
  // that of D alone, 0 - 45. A negative K turns the sign of the gain and leaves the phase at 0.
  const struct {
    const char* name;
    GainPhaseSetup setup;
    double w, gain, phaseDeg, gain_tolerance;
  } cases[] = {
      {"1/(s+1) at its corner", transfer(1, {1}, {1, 1}), 1, 1 / std::sqrt(2.0), -45, 1e-6},
      {"1/(s+1) low", transfer(1, {1}, {1, 1}), 0.01, 0.99995, -0.572939, 1e-6},
      {"2s", transfer(2, {0, 1}, {1}), 3, 6, 90, 1e-6},
      {"2s at 0.5", transfer(2, {0, 1}, {1}), 0.5, 1, 90, 1e-6},
      {"-1", transfer(1, {-1}, {1}), 7, 1, 180, 1e-6},
      {"1/s^2", transfer(1, {1}, {0, 0, 1}), 2, 0.25, -180, 1e-6},
      {"N(s) without coefficients", transfer(1, {}, {1, 1}), 1, 0, -45, 0},
      {"negative K", transfer(-3, {1}, {1}), 1, -3, 0, 0},
      // sin(pi) of the single-precision pi is about -8.74e-8, so |D| is tiny but not 0
      {"1/(s^2+1) at its resonance", transfer(1, {1}, {1, 0, 1}), 1, 1 / 8.742278e-8, 90, 1e3},
  };
  for (const auto& c : cases) {
    // The basis is built from the polynomials, so each case needs its own.
    const ResponseRow row = response_at(c.setup, Real(c.w), jw_basis(kPi, c.setup.CN, c.setup.CD));
    EXPECT_EQ(row.w.value(), float(c.w)) << c.name;
    EXPECT_NEAR(row.gain.value(), c.gain, c.gain_tolerance) << c.name;
    EXPECT_NEAR(row.phaseDeg.value(), c.phaseDeg, 1e-4) << c.name;
  }
}

TEST(ComputeResponse, AnnouncesTheComputationAndSoundsItsTone) {
  StageConsole stage("");
  compute_response(stage.console(), transfer(1, {1}, {1, 1}), kPi);
  EXPECT_EQ(stage.transcript(), "\n\n **  Computing Data  ** \n\n");
  EXPECT_EQ(stage.tones(), (std::vector<Tone>{{400, 7}}));
}

TEST(ComputeResponse, GridsRunFromWMinToWMaxEvenlyOrInEqualStepsOfLog10W) {
  // The middle is row 51, 50 steps in: the geometric mean of the limits in a Bode sweep, as in 0.1
  // * 10^(50 * 0.04) = 10, and the arithmetic mean otherwise, as in (0.01 + 100) / 2 = 50.005. A
  // falling range has a negative step.
  const struct {
    const char* kind;
    double wMin, wMax, middle;
  } cases[] = {{"B", 1, 1000, std::sqrt(1000.0)}, {"B", 0.1, 1000, 10}, {"B", 1000, 1, std::sqrt(1000.0)},
               {"N", 0.01, 100, 50.005},          {"x", 10, -10, 0},    {"", -4, 4, 0}};
  for (const auto& c : cases) {
    StageConsole stage("");
    const ResponseTable table = compute_response(stage.console(), transfer(1, {1}, {1}, c.kind, c.wMin, c.wMax), kPi);
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.wMin) + " " + std::to_string(c.wMax));
    // Compared exactly: zero steps must leave wMin untouched, also where it is multiplied by 10^0.
    EXPECT_EQ(table.rows[1].w.value(), float(c.wMin));
    EXPECT_NEAR(table.rows[51].w.value(), c.middle, 2e-6 * std::max(1.0, c.middle));
    EXPECT_NEAR(table.rows[101].w.value(), c.wMax, 2e-6 * std::max(1.0, std::fabs(c.wMax)));
  }
}

TEST(ComputeResponse, ABodeSweepHoldsTheGainInDecibels) {
  StageConsole stage("");
  const ResponseTable table = compute_response(stage.console(), transfer(1, {1}, {1, 1}, "B", 1, 1000), kPi);
  // At w = 1, |D| is sqrt(2) and 20*log10(1/sqrt(2)) is -3.0103; at w = 1000, |D| is slightly
  // above 1000, so the gain lies slightly below -60.
  EXPECT_NEAR(table.rows[1].gain.value(), -3.0103, 1e-4);
  EXPECT_NEAR(table.rows[101].gain.value(), -60.0000043, 1e-4);
  EXPECT_NEAR(table.rows[1].phaseDeg.value(), -45, 1e-4);
}

TEST(ComputeResponse, ThePhaseIsNotUnwrapped) {
  // 1/(s+1)^3 passes -180 degrees at w = sqrt(3): beyond it the phase of D
  // comes back as a negative angle and the difference jumps by 360 degrees.
  StageConsole stage("");
  // The step is 0.02. Row 30 is 1 + 29 * 0.02 = 1.58, where the phase of D, 3*atan(w), is about
  // 173 degrees; at row 40 it is about 182, which comes back as -178 and makes the difference
  // +178.
  const ResponseTable table = compute_response(stage.console(), transfer(1, {1}, {1, 3, 3, 1}, "N", 1, 3), kPi);
  EXPECT_LT(table.rows[30].phaseDeg.value(), -170.0f);  // w = 1.58
  EXPECT_GT(table.rows[40].phaseDeg.value(), 170.0f);   // w = 1.78
}

TEST(ComputeResponse, NegativeGainsStayInAnEvenSweep) {
  StageConsole stage("");
  // The last row is at w = 1, where |D| = sqrt(2) and the gain is -2/sqrt(2). No logarithm is
  // taken, so the sign is allowed.
  const ResponseTable table = compute_response(stage.console(), transfer(-2, {1}, {1, 1}, "N", 0, 1), kPi);
  EXPECT_NEAR(table.rows[101].gain.value(), -std::sqrt(2.0), 1e-6);
}

TEST(ComputeResponse, ArithmeticFailuresStopTheComputation) {
  // A nonzero gain over zero is a division by zero, but 0/0 reports overflow. The sweep from -1 to
  // 1 has step 0.02 and meets w = 0 at row 51. In a Bode sweep the logarithm refuses a gain of
  // zero or below, whether K or N(s) causes it. In the last case 1000^19 is 1e57, while single
  // precision ends near 3.4e38.
  const struct {
    const char* name;
    GainPhaseSetup setup;
    std::string_view message;
  } cases[] = {
      {"D(s) = 0", transfer(1, {1}, {0, 0}), kDivisionByZero},
      {"N(s) = D(s) = 0", transfer(1, {0}, {0}), kOverflow},
      {"D(s) = s at w = 0", transfer(1, {1}, {0, 1}, "N", -1, 1), kDivisionByZero},
      {"Bode with K = 0", transfer(0, {1}, {1, 1}, "B", 1, 10), kIllegalFunctionCall},
      {"Bode with K < 0", transfer(-1, {1}, {1, 1}, "B", 1, 10), kIllegalFunctionCall},
      {"Bode of N(s) = 0", transfer(1, {}, {1, 1}, "B", 1, 10), kIllegalFunctionCall},
      {"w^19 past single precision", transfer(1, {1}, std::vector<double>(20, 1.0), "N", 1, 1e3), kOverflow},
  };
  for (const auto& c : cases) EXPECT_EQ(failure_of(c.setup), c.message) << c.name;
}

// T(jw) = K*N(jw)/D(jw) in double precision with exact powers of j.
std::complex<double> exact_response(double gainK, const std::vector<double>& num, const std::vector<double>& den,
                                    double w) {
  auto at = [w](const std::vector<double>& coefficients) {
    std::complex<double> value = 0, jw_power = 1;
    for (const double c : coefficients) {
      value += c * jw_power;
      // Multiplying by (0, w) needs no sine or cosine of a rounded pi: w = 2 gives 1, 2j, -4, -8j
      // in turn.
      jw_power *= std::complex<double>(0, w);
    }
    return value;
  };
  return gainK * at(num) / at(den);
}

TEST(ComputeResponse, AgreesWithADoublePrecisionEvaluationWithinSinglePrecision) {
  const struct {
    double gainK;
    std::vector<double> num, den;
    const char* kind;
    double wMin, wMax;
  } cases[] = {
      {5, {2, 1}, {10, 2, 1}, "B", 0.1, 100},    {1, {4, 0.5, 1}, {1, 3, 3, 1}, "N", 0, 20},
      {3, {1}, {1, 2, 3, 2, 1}, "B", 0.01, 0.5}, {0.25, {0, 0, 1}, {6, 11, 6, 1}, "", 0.5, 50},
      {-4, {1, -1}, {2, 1}, "N", -3, 3},
  };
  for (const auto& c : cases) {
    const GainPhaseSetup setup = transfer(c.gainK, c.num, c.den, c.kind, c.wMin, c.wMax);
    StageConsole stage("");
    const ResponseTable table = compute_response(stage.console(), setup, kPi);
    const double wMin = setup.wMin.value();
    for (const int i : {1, 51, 101}) {
      const ResponseRow& row = table.rows[i];
      // Row i lies (i - 1)/100 of the way along: row 51 of 0.1 to 100 is 0.1 * 1000^0.5, about
      // 3.16.
      const double w =
          is_bode(setup) ? wMin * std::pow(c.wMax / wMin, (i - 1) / 100.0) : wMin + (c.wMax - wMin) * (i - 1) / 100.0;
      SCOPED_TRACE("row " + std::to_string(i) + " of K = " + std::to_string(c.gainK) + " over " + c.kind);
      EXPECT_NEAR(row.w.value(), w, 2e-6 * std::max(1.0, std::fabs(w)));
      // Evaluated at the w the row holds, so rounding of the grid does not count as an error of
      // the gain or phase.
      const std::complex<double> t = exact_response(c.gainK, c.num, c.den, row.w.value());
      // std::abs drops the sign of K, which the row's gain keeps.
      const double gain = std::abs(t) * (c.gainK < 0 ? -1 : 1);
      if (is_bode(setup)) {
        EXPECT_NEAR(row.gain.value(), 20 * std::log10(gain), 1e-4);
      } else {
        EXPECT_NEAR(row.gain.value(), gain, 1e-5 * std::fabs(gain));
      }
      // The phase of K*N/D less the phase of K: N and D are taken apart, so
      // compare modulo a whole turn.
      const double phase = std::arg(t / c.gainK) * 180 / M_PI;
      // The remainder lies within -180 to 180, so 180 against -180 counts as 0 and a small error
      // on either side of a turn stays small.
      const double turns = std::remainder(row.phaseDeg.value() - phase, 360.0);
      EXPECT_NEAR(turns, 0.0, 1e-3);
    }
  }
}

}  // namespace
}  // namespace splane::gainphase
