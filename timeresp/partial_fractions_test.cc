/*
 * Runs the partial-fraction expansion on small hand-built terms and holds the results against
 * residues worked out on paper. A case passes its term to compute_partial_fractions with the
 * shared kTestPi, then compares either the coefficients themselves or the text printed from them.
 * Terms with a pole entered as two separate entries must stop with a set message instead of
 * returning. The question that offers the print-out is tested apart, with scripted answers.
 */
#include "timeresp/partial_fractions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/testing/stage_console.h"
#include "timeresp/test_terms.h"

namespace splane::timeresp {
namespace {

struct RealCoefCase {
  const char* name;
  Term term;
  // One row per real pole, highest power first. The row lengths decide how many coefficients are
  // compared, so one left out here goes unchecked.
  std::vector<std::vector<double>> coef;  // coef[k - 1][j - 1]
};

// In the third case pole 1 starts from Q = s + 3 and P = s + 2, which gives 2/1 = 2 at s = -1. One
// derivative step makes Q = (s + 2) - (s + 3) = -1 and P = (s + 2)^2 = 1, hence -1.
TEST(PartialFractions, RealPolesSimpleAndRepeated) {
  const RealCoefCase cases[] = {
      {"1/((s+1)(s+2))", make_term({1.0}, {{1.0, 1.0}, {2.0, 1.0}}), {{1.0}, {-1.0}}},
      {"1/(s+1)^2", make_term({1.0}, {{1.0, 2.0}}), {{1.0, 0.0}}},
      {"(s+3)/((s+1)^2(s+2))", make_term({3.0, 1.0}, {{1.0, 2.0}, {2.0, 1.0}}), {{2.0, -1.0}, {1.0}}},
      {"1/s", make_term({1.0}, {{0.0, 1.0}}), {{1.0}}},
      // Non-monic numerators: residues N(-a)/P(-a).
      {"(3s+5)/((s+1)(s+3))", make_term({5.0, 3.0}, {{1.0, 1.0}, {3.0, 1.0}}), {{1.0}, {2.0}}},
      {"(2s^2+1)/(s(s+1)(s+2))",
       make_term({1.0, 0.0, 2.0}, {{0.0, 1.0}, {1.0, 1.0}, {2.0, 1.0}}),
       {{0.5}, {-3.0}, {4.5}}},
      // (s^2+s+1)/(s+1)^3 = 1/(s+1)^3 - 1/(s+1)^2 + 1/(s+1): two derivative steps.
      {"(s^2+s+1)/(s+1)^3", make_term({1.0, 1.0, 1.0}, {{1.0, 3.0}}), {{1.0, -1.0, 1.0}}},
      // 1/(s^3(s+1)) = 1/s^3 - 1/s^2 + 1/s - 1/(s+1): the quotient rule with P = s + 1.
      {"1/(s^3(s+1))", make_term({1.0}, {{0.0, 3.0}, {1.0, 1.0}}), {{1.0, -1.0, 1.0}, {-1.0}}},
      {"0/((s+1)^2(s+2))", make_term({}, {{1.0, 2.0}, {2.0, 1.0}}), {{0.0, 0.0}, {0.0}}},
      {"negative pole 1/(s-2)", make_term({1.0}, {{-2.0, 1.0}}), {{1.0}}},
  };
  for (const RealCoefCase& c : cases) {
    const PartialFractions pf = compute_partial_fractions(c.term, kTestPi);
    for (size_t k = 0; k < c.coef.size(); ++k) {
      for (size_t j = 0; j < c.coef[k].size(); ++j) {
        EXPECT_NEAR(pf.realCoef[k + 1][j + 1].value(), c.coef[k][j], 1e-6)
            << c.name << " k=" << k + 1 << " j=" << j + 1;
      }
    }
  }
}

struct PairCase {
  const char* name;
  Term term;
  // Signed: the residue is divided by 2w with the sign of w kept, so w = -2 turns 1 into 1/(-4) =
  // -0.25.
  double mag;
  double angleDegrees;
};

TEST(PartialFractions, ComplexPairsAreResiduesAtMinusAPlusJw) {
  // The last case is used again after the loop by its index 4, so a case inserted before it would
  // change that check.
  const PairCase cases[] = {
      {"1/((s+1)^2+4)", make_term({1.0}, {}, {{1.0, 2.0}}), 0.25, -90.0},
      {"-1/((s+1)^2+1)", make_term({-1.0}, {}, {{1.0, 1.0}}), 0.5, 90.0},
      // The residue at the lower point -1 - 2j is j/4: the magnitude comes out negative.
      {"negative w", make_term({1.0}, {}, {{1.0, -2.0}}), -0.25, -90.0},
      // (s+2)/((s+1)^2+1): residue (1+j)/(2j) = (1-j)/2.
      {"(s+2)/((s+1)^2+1)", make_term({2.0, 1.0}, {}, {{1.0, 1.0}}), std::sqrt(0.5), -45.0},
      // 1/((s+1)((s+1)^2+1)): residue 1/(j*2j) = -1/2.
      {"with a real pole", make_term({1.0}, {{1.0, 1.0}}, {{1.0, 1.0}}), 0.5, -180.0},
  };
  for (const PairCase& c : cases) {
    const PartialFractions pf = compute_partial_fractions(c.term, kTestPi);
    EXPECT_NEAR(pf.complexMag[1].value(), c.mag, 1e-6) << c.name;
    // The angle is compared without wrapping. With the real pole, P = s + 1 is j at -1 + j, so the
    // angle is 0 - 90 - 90 = -180, and a result of +180 would fail.
    EXPECT_NEAR(pf.complexAngle[1].value() * 180.0 / M_PI, c.angleDegrees, 1e-4) << c.name;
  }
  // The real pole of the last case: 1/((s+1)^2+1) at s = -1.
  const PartialFractions mixed = compute_partial_fractions(cases[4].term, kTestPi);
  EXPECT_NEAR(mixed.realCoef[1][1].value(), 1.0, 1e-6);
}

TEST(PartialFractions, TwoPairsAreExpandedIndependently) {
  // 1/((s^2+1)(s^2+4)) = (1/3)/(s^2+1) - (1/3)/(s^2+4); residues 1/(6j) at j and -1/(12j) at 2j.
  const Term term = make_term({1.0}, {}, {{0.0, 1.0}, {0.0, 2.0}});
  const PartialFractions pf = compute_partial_fractions(term, kTestPi);
  EXPECT_NEAR(pf.complexMag[1].value(), 1.0 / 6.0, 1e-6);
  EXPECT_NEAR(pf.complexAngle[1].value(), -M_PI / 2.0, 1e-6);
  EXPECT_NEAR(pf.complexMag[2].value(), 1.0 / 12.0, 1e-6);
  // P = s^2 + 1 is -3 at 2j, and its angle may count as +pi or -pi, leaving -3pi/2 or pi/2 here.
  // Cosine and sine accept both.
  EXPECT_NEAR(std::cos(pf.complexAngle[2].value()), 0.0, 1e-6);
  EXPECT_NEAR(std::sin(pf.complexAngle[2].value()), 1.0, 1e-6);
}

// A pole's own factor is left out of P as a whole, so multiplicity 2 in one entry works, while a
// second entry with the same a leaves a factor that is 0 at the pole.
TEST(PartialFractions, APoleEnteredTwiceStops) {
  const struct {
    const char* name;
    Term term;
    std::string_view message;
  } cases[] = {
      {"1/((s+1)(s+1))", make_term({1.0}, {{1.0, 1.0}, {1.0, 1.0}}), kDivisionByZero},
      {"0/((s+1)(s+1))", make_term({}, {{1.0, 1.0}, {1.0, 1.0}}), kOverflow},
      {"1/((s+2)^2 (s+2))", make_term({1.0}, {{2.0, 2.0}, {2.0, 1.0}}), kDivisionByZero},
  };
  for (const auto& c : cases) {
    try {
      compute_partial_fractions(c.term, kTestPi);
      // Reached only when nothing was thrown; without it a case that returns normally would pass.
      ADD_FAILURE() << c.name << " did not stop";
    } catch (const FailureStop& failure) {
      EXPECT_EQ(failure.message, c.message) << c.name;
    }
  }
}

std::string printed(const Term& term) {
  StageConsole stage("");
  print_partial_fractions(stage.console(), term, compute_partial_fractions(term, kTestPi), kTestPi);
  return stage.transcript();
}

// Pairs are numbered on after the real poles, hence K 2 in the last case. Its 45.00001 is the
// rounded result of 180 - 45 - 90 + 0, so reordering the arithmetic can change the expected text.
TEST(PartialFractions, PrintOutShowsEachSectionOnlyWhenItHasPoles) {
  const std::string head = "\f\n\n\n** P-F Coefficients **\n\n";
  EXPECT_EQ(printed(make_term({3.0, 1.0}, {{1.0, 2.0}, {2.0, 1.0}})),
            head +
                "\n * Coef. for Real Poles\n\n"
                " K 1  1 :  2 \n K 1  2 : -1 \n K 2  1 :  1 \n   \n");
  EXPECT_EQ(printed(make_term({1.0}, {}, {{1.0, 2.0}})),
            head +
                "\n * Coef. for Complx Poles\n   Coef. of (s+a-jw) :Mag. & Angle(deg.)\n\n"
                " K 1 :  .25 -90 \n\n\n");
  // -1/((s+2)((s+1)^2+1)): -1/2 at s = -2 and (1+j)/4 at -1 + j.
  EXPECT_EQ(printed(make_term({-1.0}, {{2.0, 1.0}}, {{1.0, 1.0}})),
            head +
                "\n * Coef. for Real Poles\n\n K 1  1 : -.5 \n   \n"
                "\n * Coef. for Complx Poles\n   Coef. of (s+a-jw) :Mag. & Angle(deg.)\n\n"
                " K 2 :  .3535534  45.00001 \n\n\n");
}

TEST(PartialFractions, PrintOutTones) {
  StageConsole stage("");
  const Term term = make_term({}, {{1.0, 1.0}});
  print_partial_fractions(stage.console(), term, compute_partial_fractions(term, kTestPi), kTestPi);
  EXPECT_EQ(stage.tones(), (std::vector<Tone>{{250, 5.0f}, {350, 5.0f}, {250, 5.0f}}));
  EXPECT_NE(stage.transcript().find(" K 1  1 :  0 \n"), std::string::npos);
}

// The answer is compared whole, so "no" still prints. " N " declines only because the blanks
// around it are dropped before the comparison, though the transcript keeps them.
TEST(PartialFractions, OnlyNorLowerCaseNDeclineThePrintOut) {
  const struct {
    const char* answer;
    bool wanted;
  } cases[] = {{"N", false}, {"n", false}, {"", true}, {"no", true}, {"Y", true}, {" N ", false}};
  for (const auto& c : cases) {
    StageConsole stage(std::string(c.answer) + "\n");
    EXPECT_EQ(wants_coefficients(stage.console()), c.wanted) << '"' << c.answer << '"';
    EXPECT_EQ(stage.transcript(), std::string("   \n PF-Coef. ? Type N if no ? ") + c.answer + "\n\n");
  }
}

}  // namespace
}  // namespace splane::timeresp
