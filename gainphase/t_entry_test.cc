/*
 * Plays the entry dialogue from scripted answers and checks what it leaves in the setup, what the
 * screen shows and which tones sound. The scripts hold one line per question, in the order asked,
 * so a question added or moved shifts the answers after it. Polynomial entry and sweep entry are
 * tested apart, each on its own setup, and the arithmetic under them, sweep_step and common_log,
 * is called directly.
 */
#include "gainphase/t_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/testing/stage_console.h"
#include "common/testing/transcript_text.h"
#include "gainphase/test_setups.h"

namespace splane::gainphase {
namespace {

TEST(PolynomialEntry, TitleOrdersAndCoefficientsAsTheScreenShowsThem) {
  // Answers in order: the order of N, the order of D, then two coefficients for each, constant
  // first.
  StageConsole stage("1\n1\n2\n3\n4\n5\n");
  const Real pi = show_title(stage.console());
  GainPhaseSetup setup;
  enter_polynomials(stage.console(), setup);

  EXPECT_EQ(stage.transcript(),
            "\f\n\n"
            "           ******************************\n"
            "           *   Frequency Response Plot  *\n"
            "           ******************************\n"
            "\n"
            "                 T(s)=K*N(s)/D(s)\n"
            "\n\n"
            "* Order of N(s) : ? 1\n\n"
            "* Order of D(s) : ? 1\n\n"
            "* Coef. of N(s) from Constant *\n\n"
            "   CN( 0 ): ? 2\n"
            "   CN( 1 ): ? 3\n\n"
            "* Coef. of D(s) from Constant *\n\n"
            "   CD( 0 ): ? 4\n"
            "   CD( 1 ): ? 5\n\n");
  EXPECT_EQ(stage.tones(), (std::vector<Tone>{{400, 7}, {400, 7}, {400, 7}}));
  // An exact comparison, since this value is the pi that the later stages compute with.
  EXPECT_EQ(pi.value(), 3.14159274f);  // 4*atan(1) rounded to single precision
  EXPECT_EQ(setup.CN.count, 2);
  EXPECT_EQ(setup.CN.coef[0].value(), 2.0f);
  EXPECT_EQ(setup.CN.coef[1].value(), 3.0f);
  EXPECT_EQ(setup.CD.count, 2);
  EXPECT_EQ(setup.CD.coef[0].value(), 4.0f);
  EXPECT_EQ(setup.CD.coef[1].value(), 5.0f);
}

TEST(PolynomialEntry, TheOrderAsTypedDecidesHowManyCoefficientsAreRead) {
  const struct {
    const char* order;
    int coefficients;
  } cases[] = {{"0", 1}, {"2", 3}, {"1.5", 2}, {"0.5", 1}, {"-0.5", 0}, {"-1", 0}, {"19", 20}};
  for (const auto& c : cases) {
    // An order of -1 for D(s) reads nothing, so the sevens all belong to N(s).
    StageConsole stage(std::string(c.order) + "\n-1\n" + repeated("7\n", c.coefficients));
    GainPhaseSetup setup;
    enter_polynomials(stage.console(), setup);
    const std::string transcript = stage.transcript();
    SCOPED_TRACE(c.order);
    EXPECT_EQ(setup.CN.count, c.coefficients);
    EXPECT_EQ(setup.CD.count, 0);
    EXPECT_EQ(count_of(transcript, "   CN("), size_t(c.coefficients));
    EXPECT_EQ(count_of(transcript, "   CD("), 0u);
    if (c.coefficients > 0) {
      // The last index asked is one less than the count, and the heading for D(s) follows at once,
      // so no further coefficient was asked.
      EXPECT_NE(transcript.find("   CN( " + std::to_string(c.coefficients - 1) + " ): ? 7\n\n* Coef. of D"),
                std::string::npos);
    }
  }
}

TEST(SweepEntry, QuestionsTonesAndTheCheckAsTheScreenShowsThem) {
  // Answers in order: the kind of sweep, K, the lowest and highest frequency, and the check.
  StageConsole stage("b\n2\n1\n1000\nY\n");
  GainPhaseSetup setup;
  EXPECT_TRUE(enter_sweep(stage.console(), setup));
  EXPECT_EQ(stage.transcript(),
            "\n* (N)ormal or (B)ode Plot : ? b\n\n"
            " * Gain K : ? 2\n\n"
            " * Min. Freq. (rad/sec) : ? 1\n\n"
            " * Max. Freq. (rad/sec) : ? 1000\n\n\n"
            "* Check Input : Type N if error :: ? Y\n\n");
  EXPECT_EQ(stage.tones(), (std::vector<Tone>{{400, 7}, {400, 7}, {450, 7}, {400, 8}}));
  EXPECT_EQ(setup.sweepAnswer, "B");
  EXPECT_EQ(setup.gainK.value(), 2.0f);
  // log10(1000 / 1) / 100 = 0.03.
  EXPECT_NEAR(setup.step.value(), 0.03, 1e-8);  // three decades in 100 steps
}

// The whole answer counts, not its first letter: "bode" is kept as typed and gives an even sweep.
TEST(SweepEntry, OnlyBAndNAreFoldedAndOnlyBIsABodeSweep) {
  const struct {
    const char* typed;
    const char* kept;
    bool bode;
  } cases[] = {{"b", "B", true},  {"B", "B", true}, {"n", "N", false},      {"N", "N", false},
               {"x", "x", false}, {"", "", false},  {"bode", "bode", false}};
  for (const auto& c : cases) {
    // The limits 1 and 10 have a positive ratio, so the Bode cases can form their step; the blank
    // last line passes the check.
    StageConsole stage(std::string(c.typed) + "\n1\n1\n10\n\n");
    GainPhaseSetup setup;
    enter_sweep(stage.console(), setup);
    EXPECT_EQ(setup.sweepAnswer, c.kept) << c.typed;
    EXPECT_EQ(is_bode(setup), c.bode) << c.typed;
  }
}

// An empty answer counts as zero and gets the default too, 0.01 for the lower limit and 100 for
// the upper. Each limit is judged alone, and negative ones stay.
TEST(SweepEntry, OnlyAnExactZeroFrequencyIsReplaced) {
  const struct {
    const char* low;
    const char* high;
    float wMin, wMax;
  } cases[] = {{"0", "0", 0.01f, 100.0f},
               {"0", "5", 0.01f, 5.0f},
               {"-3", "0", -3.0f, 100.0f},
               {"", "", 0.01f, 100.0f},
               {"1E-3", "-2", 0.001f, -2.0f}};
  for (const auto& c : cases) {
    // An even sweep, since a Bode step would fail on the ratio of limits such as 0.001 and -2.
    StageConsole stage(std::string("N\n1\n") + c.low + "\n" + c.high + "\n\n");
    GainPhaseSetup setup;
    enter_sweep(stage.console(), setup);
    EXPECT_EQ(setup.wMin.value(), c.wMin) << c.low;
    EXPECT_EQ(setup.wMax.value(), c.wMax) << c.high;
  }
}

// The check compares the exact text, so "n" and "No" go on, and so does an empty answer.
TEST(SweepEntry, OnlyAnUppercaseNAtTheCheckLeadsBack) {
  const struct {
    const char* answer;
    bool goes_on;
  } cases[] = {{"N", false}, {"n", true}, {"Y", true}, {"", true}, {"No", true}};
  for (const auto& c : cases) {
    StageConsole stage(std::string("N\n1\n1\n2\n") + c.answer + "\n");
    GainPhaseSetup setup;
    EXPECT_EQ(enter_sweep(stage.console(), setup), c.goes_on) << c.answer;
  }
}

// Bode from 1000 to 1 gives log10(0.001) / 100 = -0.03, and equal limits give 0; an even sweep
// from 0.01 to 100 gives 99.99 / 100 = 0.9999.
TEST(SweepStep, HundredStepsOfLog10WOrOfW) {
  const struct {
    const char* kind;
    double wMin, wMax, step;
  } cases[] = {
      {"B", 1, 1000, 0.03},     {"B", 0.1, 1000, 0.04}, {"B", 1000, 1, -0.03}, {"B", 5, 5, 0},
      {"N", 0.01, 100, 0.9999}, {"", 10, 0, -0.1},      {"x", -2, 2, 0.04},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(sweep_step(sweep_setup(c.kind, c.wMin, c.wMax)).value(), c.step,
                1e-6 * std::max(1.0, std::fabs(c.step)))
        << c.kind << " " << c.wMin << " " << c.wMax;
  }
}

TEST(SweepStep, ABodeSweepOverARatioNotAboveZeroIsAnIllegalFunctionCall) {
  for (const auto& [wMin, wMax] : {std::pair{-1.0, 10.0}, std::pair{1.0, -10.0}}) {
    try {
      sweep_step(sweep_setup("B", wMin, wMax));
      // Reached only if nothing was thrown; without it a step that wrongly succeeds would pass
      // unseen.
      ADD_FAILURE() << wMin << " " << wMax;
    } catch (const FailureStop& failure) {
      EXPECT_EQ(failure.message, kIllegalFunctionCall);
    }
  }
  EXPECT_NO_THROW(sweep_step(sweep_setup("N", -1.0, 10.0)));  // an even sweep takes any range
}

TEST(CommonLog, Log10InSinglePrecision) {
  // The tolerance grows with the logarithm, as single-precision rounding does: 4e-7 up to a result
  // of 1, and 1.2e-5 for 1e30, whose logarithm is 30.
  for (const double x : {1.0, 10.0, 1000.0, 0.01, 2.0, 31.622776, 1.0e30, 1.0e-30}) {
    EXPECT_NEAR(common_log(Real(x)).value(), std::log10(x), 4e-7 * std::max(1.0, std::fabs(std::log10(x)))) << x;
  }
  // ln(1) is 0, so the quotient must be exactly 0.
  EXPECT_EQ(common_log(Real(1.0)).value(), 0.0f);
  for (const double x : {0.0, -1.0}) {
    try {
      common_log(Real(x));
      ADD_FAILURE() << x;
    } catch (const FailureStop& failure) {
      EXPECT_EQ(failure.message, kIllegalFunctionCall);
    }
  }
}

}  // namespace
}  // namespace splane::gainphase
