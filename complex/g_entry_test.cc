/*
 * Drives the entry stages with scripted answers and compares the whole dialogue, the tones and the
 * values stored in the setup. The polynomials and the range are entered by separate calls, so each
 * test scripts just the answers its own stage reads. The last test follows the range entry into
 * the failure that a negative frequency ratio raises.
 */
#include "complex/g_entry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/testing/stage_console.h"

namespace splane::complex {
namespace {

TEST(EnterPolynomials, AsksTheOrdersThenOneCoefficientPerPowerFromTheConstant) {
  StageConsole stage("0\n2\n5\n1\n0.5\n0.25\n");
  LocusSetup setup;
  enter_polynomials(stage.console(), setup);
  EXPECT_EQ(stage.transcript(),
            "* Order of N(s) : ? 0\n\n"
            "* Order of D(s) : ? 2\n\n"
            "* Coef. of N(s) from Constant *\n\n"
            "   CN( 0 ): ? 5\n\n"
            "* Coef. of D(s) from Constant *\n\n"
            "   CD( 0 ): ? 1\n"
            "   CD( 1 ): ? 0.5\n"
            "   CD( 2 ): ? 0.25\n\n\n");
  // The count is the order plus one: order 0 gives one coefficient, order 2 gives three. The index
  // is the power of s, so coef[2] belongs to s^2.
  EXPECT_EQ(setup.CN.count, 1);
  EXPECT_EQ(setup.CN.coef[0], Real(5.0));
  EXPECT_EQ(setup.CD.count, 3);
  EXPECT_EQ(setup.CD.coef[1], Real(0.5));
  EXPECT_EQ(setup.CD.coef[2], Real(0.25));
  EXPECT_TRUE(stage.tones().empty());
}

TEST(EnterPolynomials, CheckLeadsBackOnlyOnCapitalOrSmallN) {
  const struct {
    const char* answer;
    bool confirmed;
  } cases[] = {{"N", false}, {"n", false}, {"Y", true},
               {"no", true}, {"", true},   {" N", false}};  // answers lose their blanks
  for (const auto& c : cases) {
    StageConsole stage(std::string(c.answer) + "\n");
    EXPECT_EQ(input_confirmed(stage.console()), c.confirmed) << '"' << c.answer << '"';
    // Only the start of the transcript is compared, since the echoed answer follows the question
    // and differs from case to case.
    EXPECT_EQ(stage.transcript().rfind("* Check Input : Type N if error ? ", 0), 0u);
  }
}

TEST(EnterRange, AsksGainAndRangeBetweenItsTones) {
  StageConsole stage("2.5\n0.1\n1000\n");
  LocusSetup setup;
  enter_range(stage.console(), setup);
  EXPECT_EQ(stage.transcript(),
            "\n\n\n* Gain K : ? 2.5\n\n\n"
            "* Min. Freq. : ? 0.1\n\n"
            "* Max. Freq. : ? 1000\n\n\n"
            "*** Computing Data ***\n\n");
  // The order of the tones matters: 300 belongs to the entry and 250 to the computing notice. The
  // failure test below relies on this to tell how far the stage got.
  EXPECT_EQ(stage.tones(), (std::vector<Tone>{{300, 5.0f}, {250, 5.0f}}));
  EXPECT_EQ(setup.gainK, Real(2.5));
  EXPECT_EQ(setup.wMin, Real(0.1));
  EXPECT_EQ(setup.wMax, Real(1000.0));
  // The ratio is 1000/0.1 = 1e4, so the step is about 0.046.
  EXPECT_NEAR(setup.step.value(), std::log(1.0e4) / 200, 1e-7);
}

// 0.001 itself is replaced while 0.002 is kept, which fixes the side of the limit that counts as
// too low. A highest frequency below the lowest is accepted as typed.
TEST(EnterRange, ReplacesTheFrequenciesAsTyped) {
  const struct {
    const char* input;
    float wMin, wMax;
  } cases[] = {
      {"1\n0\n0\n", 0.01f, 100.0f}, {"1\n0.001\n5\n", 0.01f, 5.0f}, {"1\n0.002\n5\n", 0.002f, 5.0f},
      {"1\n-3\n5\n", 0.01f, 5.0f},  {"1\n2\n0.5\n", 2.0f, 0.5f},  // a downward grid
  };
  for (const auto& c : cases) {
    StageConsole stage(c.input);
    LocusSetup setup;
    enter_range(stage.console(), setup);
    EXPECT_EQ(setup.wMin.value(), c.wMin) << c.input;
    EXPECT_EQ(setup.wMax.value(), c.wMax) << c.input;
  }
}

TEST(EnterRange, NegativeHighestFrequencyIsAnIllegalFunctionCall) {
  // The lowest frequency typed as 0 becomes 0.01 first, so the ratio is -10/0.01 = -1000 and its
  // logarithm fails.
  StageConsole stage("1\n0\n-10\n");
  LocusSetup setup;
  try {
    enter_range(stage.console(), setup);
    FAIL() << "the logarithm of a negative ratio must stop";
  } catch (const FailureStop& failure) {
    EXPECT_EQ(failure.message, "Illegal function call");
  }
  EXPECT_EQ(stage.tones(), (std::vector<Tone>{{300, 5.0f}}));  // stopped before the computing tone
}

}  // namespace
}  // namespace splane::complex
