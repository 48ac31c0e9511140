/*
 * Drives the entry of one term, the start of a run and the title from scripted console input, then
 * compares the transcript, the tones and the resulting term with literal expectations. Most term
 * entry tests go through one helper that feeds a script to a staged console and hands back what
 * was entered; the degree and work count tests build their terms directly, so they can hold terms
 * that entry would refuse. A script must answer the questions in their order: numerator, real
 * poles, pairs. One answer too few or too many shifts the later ones into the wrong list or runs
 * out of input.
 */
#include "timeresp/y_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/testing/stage_console.h"
#include "timeresp/partial_fractions.h"
#include "timeresp/test_terms.h"

namespace splane::timeresp {
namespace {

TEST(EntryChecks, TermCountsAndMultiplicitiesAreWholeNumbersWithinTheirLimits) {
  // The number of terms has no upper limit here, so 1e6 passes. Below, 0 is whole but under 1,
  // while 2.5 is large enough but not whole: the two halves of the check are tried apart.
  for (double n : {1.0, 2.0, 7.0, 1e6}) EXPECT_TRUE(term_count_refusal(Real(n)).empty()) << n;
  for (double n : {0.0, -1.0, 2.5, 0.999}) EXPECT_FALSE(term_count_refusal(Real(n)).empty()) << n;
  for (double m : {1.0, 2.0, 10.0}) EXPECT_TRUE(multiplicity_refusal(Real(m)).empty()) << m;
  // Zero is left out on purpose of the list: during entry a second value of 0 ends the real poles
  // before the multiplicity is checked.
  for (double m : {-1.0, 2.5, 0.5}) {
    EXPECT_EQ(multiplicity_refusal(Real(m)), " A multiplicity is a whole number from 1 to 10") << m;
  }
  // 11 is the first whole number past the limit. 1e30 lies far outside the range of int, so it
  // passes through this check only because the comparison is made in Real, without a conversion.
  for (double m : {11.0, 50.0, 1e30}) {
    EXPECT_EQ(multiplicity_refusal(Real(m)), " Multiplicities above 10 do not fit: the highest is 10") << m;
  }
}

// Five simple real poles beside a double one, and ten pairs.
Term crowded(int simplePoles) {
  // The double pole at a = 1 takes slot 1, since pole tables count from 1. The simple poles
  // therefore start in slot 2 with a = 2, and no two real poles coincide.
  Term term = make_term({1.0}, {{1.0, 2.0}});
  for (int i = 1; i <= simplePoles; ++i) term.realPoles[1 + i] = RealPole{Real(double(i + 1)), Real(1.0)};
  term.realCount = 1 + simplePoles;
  // The pairs share a = 0 and differ in w, from 0.25 to 2.5, so none is repeated. With 4 simple
  // poles the other factors of the double pole have degree 4 + 20 = 24, hence 25 coefficients.
  for (int c = 1; c <= 10; ++c) term.complexPairs[c] = ComplexPair{Real(0.0), Real(double(c) / 4.0)};
  term.pairCount = 10;
  return term;
}

TEST(EntryChecks, WorkCountsPredictWhetherTheExpansionFitsItsPolynomials) {
  // The expected counts for (s+1)^m (s+2) double the degree with m: 2^5 + 1 = 33 for m = 6 still
  // fits in 50, 2^6 + 1 = 65 for m = 7 does not. A lone pole has no other factors to multiply, so
  // (s+1)^10 needs just the 10 coefficients of its numerator.
  const struct {
    const char* name;
    Term term;
    int most;
  } cases[] = {
      {"1/s", make_term({1.0}, {{0.0, 1.0}}), 1},
      {"(s+1)^6 (s+2)", make_term({1.0}, {{1.0, 6.0}, {2.0, 1.0}}), 33},
      {"(s+1)^7 (s+2)", make_term({1.0}, {{1.0, 7.0}, {2.0, 1.0}}), 65},
      {"(s+1)^10", make_term({1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0}, {{1.0, 10.0}}), 10},
      // P of the double pole has 25 coefficients, its square 49; one more pole makes 51.
      {"(s+1)^2, 4 simple, 10 pairs", crowded(4), 49},
      {"(s+1)^2, 5 simple, 10 pairs", crowded(5), 51},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(largest_work_count(c.term), c.most) << c.name;
    // Ties the prediction to the real computation: entry relies on the count alone to refuse a
    // pole, so a count of at most 50 must mean that the expansion runs, and a larger one that it
    // stops.
    if (c.most <= kWorkCapacity) {
      EXPECT_NO_THROW(compute_partial_fractions(c.term, kTestPi)) << c.name;
    } else {
      EXPECT_THROW(compute_partial_fractions(c.term, kTestPi), FailureStop) << c.name;
    }
  }
}

// What one entry leaves behind, held by value so that it outlives the staged console it came from.
struct Entered {
  Term term;
  RunState run;
  std::string transcript;
  std::vector<Tone> tones;
};

// One term entered from the script, which must hold the whole entry: a
// failure stop or the end of input fails the test.
Entered enter(const std::string& script) {
  StageConsole stage(script);
  Entered entered;
  // An EXPECT is used because the ASSERT macros need a function returning void. After a failure
  // the term keeps its default state and the transcript so far is still returned. The run is
  // fresh, so the term number goes from 0 to 1.
  EXPECT_NO_THROW(entered.term = enter_term(stage.console(), entered.run)) << script << "\n---\n" << stage.transcript();
  entered.transcript = stage.transcript();
  entered.tones = stage.tones();
  return entered;
}

TEST(TermEntry, PromptsHeadingsAndTonesOfOneTerm) {
  const Entered e = enter("3\n1\n999\n1,2\n2,1\n999,0\n1,2\n0,0\n");
  EXPECT_EQ(e.transcript,
            "\n** Parameters for Term #  1 \n\n"
            " * Coef. of Num. Polyn'al\n    from Const. : End with 999\n\n"
            "    C( 0 ): ? 3\n    C( 1 ): ? 1\n    C( 2 ): ? 999\n"
            "\n\n* Real Poles & Mult.\n  (s + a)^m : Enter a and m\n  End with 999,*\n\n"
            "  a and m : ? 1,2\n  a and m : ? 2,1\n  a and m : ? 999,0\n"
            "\n\n* Cmplx Poles: Real and Imag.\n  (s + a)^2 + w^2 : Enter a and w\n  End with 999,* \n\n"
            "   a and w : ? 1,2\n   a and w : ? 0,0\n");
  // Two tones announce the term, then one of 250 opens the numerator, the real poles and the pairs
  // in turn.
  EXPECT_EQ(e.tones, (std::vector<Tone>{{350, 5.0f}, {400, 7.0f}, {250, 5.0f}, {250, 5.0f}, {250, 5.0f}}));
  EXPECT_EQ(e.run.termNumber.value(), 1.0f);
  // The counts are asserted before the slots are read. Coefficients count from 0 and poles from 1,
  // so realPoles[2] is the second pole entered.
  ASSERT_EQ(e.term.numerator.count, 2);
  EXPECT_EQ(e.term.numerator.coef[0].value(), 3.0f);
  ASSERT_EQ(e.term.realCount, 2);
  EXPECT_EQ(e.term.realPoles[1].m.value(), 2.0f);
  EXPECT_EQ(e.term.realPoles[2].a.value(), 2.0f);
  ASSERT_EQ(e.term.pairCount, 1);
  EXPECT_EQ(e.term.complexPairs[1].w.value(), 2.0f);
}

TEST(TermEntry, ListsEndOn999OrASecondValueOfZeroAndCloseAfterTheirTenth) {
  // The scripts with ten entries carry no end mark for the full list. An eleventh question would
  // swallow the first line of the next list, or, for ten pairs, find no input left.
  const struct {
    const char* name;
    std::string script;
    int coefficients, realPoles, pairs;
  } cases[] = {
      {"empty numerator", "999\n1,1\n999,0\n999,0\n", 0, 1, 0},
      {"999.5 is a coefficient", "999.5\n999\n1,1\n999,0\n999,0\n", 1, 1, 0},
      {"m = 0 ends whatever a", "1\n999\n1,1\n5,0\n999,0\n", 1, 1, 0},
      {"a = 999 ends whatever m", "1\n999\n1,1\n999,3\n999,0\n", 1, 1, 0},
      {"w = 0 ends whatever a", "1\n999\n999,0\n1,1\n5,0\n", 1, 0, 1},
      {"a = 999 ends the pairs", "1\n999\n999,0\n1,1\n999,7\n", 1, 0, 1},
      {"ten coefficients", "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n1,1\n999,0\n999,0\n", 10, 1, 0},
      {"ten real poles", "1\n999\n1,1\n2,1\n3,1\n4,1\n5,1\n6,1\n7,1\n8,1\n9,1\n10,1\n999,0\n", 1, 10, 0},
      {"ten pairs", "1\n999\n999,0\n1,1\n2,1\n3,1\n4,1\n5,1\n6,1\n7,1\n8,1\n9,1\n10,1\n", 1, 0, 10},
  };
  for (const auto& c : cases) {
    const Entered e = enter(c.script);
    EXPECT_EQ(e.term.numerator.count, c.coefficients) << c.name;
    EXPECT_EQ(e.term.realCount, c.realPoles) << c.name;
    EXPECT_EQ(e.term.pairCount, c.pairs) << c.name;
  }
  // Index 6 is the row with ten coefficients and must follow it if rows are added above. The real
  // pole heading has to come straight after C( 9 ).
  const Entered ten = enter(cases[6].script);
  EXPECT_NE(ten.transcript.find("    C( 9 ): ? 9\n\n\n* Real Poles & Mult."), std::string::npos);
  EXPECT_EQ(ten.term.numerator.coef[9].value(), 9.0f);
}

TEST(TermEntry, RefusedEntriesNameTheLimitAndAreAskedAgain) {
  // The last two scripts start with m = 7, which fits alone; s + 2 beside it would need 65
  // coefficients, so the second pole is what gets refused.
  const struct {
    const char* name;
    std::string script;
    std::string refusal;
  } cases[] = {
      {"m = 2.5", "1\n999\n1,2.5\n1,1\n999,0\n999,0\n",
       "  a and m : ? 1,2.5\n A multiplicity is a whole number from 1 to 10\n  a and m : ? 1,1\n"},
      {"m = -1", "1\n999\n1,-1\n1,1\n999,0\n999,0\n",
       "  a and m : ? 1,-1\n A multiplicity is a whole number from 1 to 10\n  a and m : ? 1,1\n"},
      {"m = 50", "1\n999\n1,50\n1,1\n999,0\n999,0\n",
       "  a and m : ? 1,50\n Multiplicities above 10 do not fit: the highest is 10\n  a and m : ? 1,1\n"},
      {"(s+1)^7 then s+2", "1\n999\n1,7\n2,1\n999,0\n999,0\n",
       "  a and m : ? 2,1\n This pole does not fit: the work polynomials hold 50 coefficients\n"
       "  a and m : ? 999,0\n"},
      {"(s+1)^7 then a pair", "1\n999\n1,7\n999,0\n1,1\n999,0\n",
       "   a and w : ? 1,1\n This pole does not fit: the work polynomials hold 50 coefficients\n"
       "   a and w : ? 999,0\n"},
  };
  for (const auto& c : cases) {
    const Entered e = enter(c.script);
    EXPECT_NE(e.transcript.find(c.refusal), std::string::npos) << c.name << "\n" << e.transcript;
    // The refused entry was tried on a copy of the term, so just the one accepted real pole is
    // counted.
    EXPECT_EQ(e.term.realCount, 1) << c.name;
    EXPECT_LE(largest_work_count(e.term), kWorkCapacity) << c.name;
  }
}

TEST(TermEntry, APoleAlreadyInTheTermIsRefusedAndTheEntriesBeforeItKept) {
  const std::string pole = " This pole is already entered: enter it once with the summed multiplicity\n";
  const std::string pair = " This pair is already entered: this program cannot expand a repeated pair\n";
  // Real poles are compared by a alone, so another multiplicity does not make a new pole, and -0
  // equals 0. Pairs are compared by a and the absolute value of w.
  const struct {
    const char* name;
    std::string poles;    // both pole lists
    std::string refused;  // the refused entry, its line, and the entry asked again
    int realCount, pairCount;
  } cases[] = {
      {"a real pole again", "1,1\n2,1\n1,1\n3,1\n999,0\n999,0\n", "  a and m : ? 1,1\n" + pole + "  a and m : ? 3,1\n",
       3, 0},
      {"with another multiplicity", "1,2\n1,1\n999,0\n999,0\n", "  a and m : ? 1,1\n" + pole + "  a and m : ? 999,0\n",
       1, 0},
      {"at the origin, as -0", "0,1\n-0,1\n999,0\n999,0\n", "  a and m : ? -0,1\n" + pole, 1, 0},
      {"a pair again", "999,0\n1,2\n1,2\n0.5,1\n999,0\n", "   a and w : ? 1,2\n" + pair + "   a and w : ? 0.5,1\n", 0,
       2},
      {"a pair with -w", "999,0\n1,2\n1,-2\n999,0\n", "   a and w : ? 1,-2\n" + pair + "   a and w : ? 999,0\n", 0, 1},
  };
  for (const auto& c : cases) {
    const Entered e = enter("2\n999\n" + c.poles);
    EXPECT_NE(e.transcript.find(c.refused), std::string::npos) << c.name << "\n" << e.transcript;
    EXPECT_EQ(e.term.realCount, c.realCount) << c.name;
    EXPECT_EQ(e.term.pairCount, c.pairCount) << c.name;
    EXPECT_EQ(e.term.numerator.coef[0].value(), 2.0f) << c.name;
  }
  // A refusal does not advance the slot: the third entry is refused, and the next one, a = 3,
  // lands in slot 3 without a gap.
  const Entered kept = enter("2\n999\n" + cases[0].poles);
  EXPECT_EQ(kept.term.realPoles[1].a.value(), 1.0f);
  EXPECT_EQ(kept.term.realPoles[2].a.value(), 2.0f);
  EXPECT_EQ(kept.term.realPoles[3].a.value(), 3.0f);
}

TEST(TermEntry, PolesThatDifferAreAcceptedHoweverClose) {
  // Equality is exact, with no tolerance. In single precision 1.0000001 becomes 1 + 2^-23 and
  // 0.50000006 becomes 0.5 + 2^-24, the next values above 1 and 0.5. Real poles and pairs are not
  // compared with each other.
  const struct {
    const char* name;
    std::string script;
    int realCount, pairCount;
  } cases[] = {
      {"real poles a rounding step apart", "1,1\n1.0000001,1\n999,0\n999,0\n", 2, 0},
      {"pairs with the same a", "999,0\n1,2\n1,3\n999,0\n", 0, 2},
      {"pairs with the same w", "999,0\n1,2\n2,2\n999,0\n", 0, 2},
      {"pairs a rounding step apart", "999,0\n10,0.5\n10,0.50000006\n999,0\n", 0, 2},
      {"a real pole and a pair with the same a", "1,1\n999,0\n1,1\n999,0\n", 1, 1},
  };
  for (const auto& c : cases) {
    const Entered e = enter("1\n999\n" + c.script);
    EXPECT_EQ(e.transcript.find("already entered"), std::string::npos) << c.name << "\n" << e.transcript;
    EXPECT_EQ(e.term.realCount, c.realCount) << c.name;
    EXPECT_EQ(e.term.pairCount, c.pairCount) << c.name;
  }
}

// The numerator's degree is that of the polynomial: zeros entered above its
// highest nonzero coefficient do not raise it. Real poles count with their
// multiplicity, pairs as 2.
TEST(TermEntry, ATermIsImproperWhenTheNumeratorDegreeIsNotBelowTheDenominators) {
  // The rows sit on both sides of equal degrees: over (s+1)^2 and a pair, degree 2 + 2 = 4, s^3 is
  // proper and s^4 is not. An empty or zero numerator has degree -1, below that of any term with a
  // pole.
  const struct {
    const char* name = "";
    Term term;
    bool improper = false;
  } cases[] = {
      {"1/(s+1)", make_term({1.0}, {{1.0, 1.0}}), false},
      {"s/(s+1)", make_term({0.0, 1.0}, {{1.0, 1.0}}), true},
      {"(1 + 0s)/(s+1)", make_term({1.0, 0.0}, {{1.0, 1.0}}), false},
      {"(1 + 0s + 0s^2)/(s+1)^2", make_term({1.0, 0.0, 0.0}, {{1.0, 2.0}}), false},
      {"s/(s+1)^2", make_term({0.0, 1.0}, {{1.0, 2.0}}), false},
      {"s^2/(s+1)^2", make_term({0.0, 0.0, 1.0}, {{1.0, 2.0}}), true},
      {"s/pair", make_term({0.0, 1.0}, {}, {{1.0, 2.0}}), false},
      {"s^2/pair", make_term({0.0, 0.0, 1.0}, {}, {{1.0, 2.0}}), true},
      {"s^3/((s+1)^2 pair)", make_term({0.0, 0.0, 0.0, 1.0}, {{1.0, 2.0}}, {{1.0, 2.0}}), false},
      {"s^4/((s+1)^2 pair)", make_term({0.0, 0.0, 0.0, 0.0, 1.0}, {{1.0, 2.0}}, {{1.0, 2.0}}), true},
      {"s^3/((s+1)(s+2)(s+3))", make_term({1.0, 1.0, 1.0, 1.0}, {{1.0, 1.0}, {2.0, 1.0}, {3.0, 1.0}}), true},
      {"empty numerator", make_term({}, {{1.0, 1.0}}), false},
      {"zero numerator entered as 0, 0", make_term({0.0, 0.0}, {{1.0, 1.0}}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_improper(c.term), c.improper) << c.name;
}

TEST(TermEntry, AnImproperTermIsEnteredAsItIsWithOneLineAfterItsEntry) {
  const Entered e = enter("0\n0\n0\n1\n999\n1,1\n999,0\n1,1\n999,0\n");
  // Taking the text from the pair entry to the very end also shows that nothing is printed after
  // the message. The numerator is s^3 over degree 1 + 2 = 3.
  EXPECT_EQ(e.transcript.substr(e.transcript.find("   a and w : ? 1,1\n")),
            "   a and w : ? 1,1\n   a and w : ? 999,0\n"
            " Degree of N(s) not below D(s): impulse part at t = 0 not in P-F Coef. or plot\n");
  EXPECT_EQ(e.term.numerator.count, 4);
  EXPECT_EQ(e.term.realCount, 1);
  EXPECT_EQ(e.term.pairCount, 1);
  // Also four coefficients, but the highest is zero, so the degree is 2 and no message appears.
  const Entered proper = enter("0\n0\n1\n0\n999\n1,1\n999,0\n1,1\n999,0\n");
  EXPECT_EQ(proper.transcript.find("impulse"), std::string::npos) << proper.transcript;
}

TEST(TermEntry, ATermWithoutPolesHasItsPoleListsAskedAgain) {
  // Both lists are ended at once, then answered again. The script holds the numerator once,
  // because only the pole lists are repeated.
  const Entered e = enter("2\n999\n999,0\n999,0\n1,1\n999,0\n999,0\n");
  EXPECT_NE(e.transcript.find("   a and w : ? 999,0\n A term needs at least one pole: enter its poles again\n"
                              "\n\n* Real Poles & Mult."),
            std::string::npos)
      << e.transcript;
  EXPECT_EQ(e.term.numerator.count, 1);
  EXPECT_EQ(e.term.numerator.coef[0].value(), 2.0f);
  EXPECT_EQ(e.term.realCount, 1);
}

TEST(RunStart, PiTermNumberAndSumAreResetAndTheTermCountMustBeWhole) {
  StageConsole stage("0\n2.5\n-3\n2\n");
  RunState run;
  // Leftovers of an earlier run are planted here, so that the zeros checked below can come only
  // from the reset.
  run.termNumber = Real(5.0);
  run.sum.y[100] = Real(3.0);
  run.sum.y[101] = Real(3.0);
  start_run(stage.console(), run);
  EXPECT_EQ(run.pi.value(), float(4.0 * std::atan(1.0)));
  EXPECT_EQ(run.termNumber.value(), 0.0f);
  EXPECT_EQ(run.sum.y[100].value(), 0.0f);
  EXPECT_EQ(run.sum.y[101].value(), 0.0f);
  EXPECT_EQ(run.termCount.value(), 2.0f);
  const std::string refusal = " The number of terms is a whole number, at least 1\n";
  EXPECT_EQ(stage.transcript(),
            "\n* Number of terms of Y(s) : ? 0\n" + refusal + "* Number of terms of Y(s) : ? 2.5\n" + refusal +
                "* Number of terms of Y(s) : ? -3\n" + refusal + "* Number of terms of Y(s) : ? 2\n\n");
  // One tone despite three refusals: it sounds before the loop that repeats the question.
  EXPECT_EQ(stage.tones(), (std::vector<Tone>{{450, 5.0f}}));
}

TEST(Title, ShownOnAClearedScreen) {
  // The empty script suffices because the title asks nothing; the form feed in the transcript
  // stands for the cleared screen.
  StageConsole stage("");
  show_title(stage.console());
  EXPECT_EQ(stage.transcript(),
            "\f\n      Inverse Laplace Transform\n      =========================\n\n"
            "  Y(s)= N1(s)/D1(s) + N2(s)/D2(s) + ...\n N(s) in Poly'al Form and D(s) in Factored Form\n\n\n");
}

}  // namespace
}  // namespace splane::timeresp
