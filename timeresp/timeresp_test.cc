/*
 * Runs the whole dialogue against scripted answers and checks what the user would see: the
 * transcript, the tones, the plot screens, the error output and the exit status. Each script is
 * one string holding the answers in the order the program asks for them: number of terms,
 * numerator, real poles, complex pairs, the coefficient question, then the times at term 1 and a
 * delay for each term, and last the plot labels, plot keys and repeat answer. An entry of 999
 * closes a list, so an answer added or dropped shifts all those after it. The last test sends such
 * a script to the built program through a pipe.
 */
#include "timeresp/timeresp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/program_pipe.h"
#include "common/testing/scripted_session.h"
#include "common/testing/stage_console.h"
#include "common/testing/transcript_text.h"
#include "common/testing/typical_answers.h"

namespace splane::timeresp {
namespace {

// One term 1/(s + 1) over 0 to 5 without delay, its coefficients printed.
std::string one_lag_term() { return kTimerespOneLag + "\ny\n0\n5\n0\n"; }

// Answers everything from the plot labels to the repeat question. The title, the two axis labels
// and the repeat answer are lines with line ends; the keys follow one another bare, and Esc must
// come after them because it leaves the plot and brings up the repeat question.
std::string plot_keys(const std::string& keys, const std::string& repeat) {
  return "Lag\ntime\ny\n" + keys + kEscKey + repeat + "\n";
}

TEST(Timeresp, OneTermFromTitleToTheReadOutAndTheEnd) {
  ScriptedSession session(one_lag_term() + plot_keys(kRightKey, "n"));
  EXPECT_EQ(session.run(run_timeresp), 0) << session.errors();
  const std::string& out = session.transcript();
  // With a start position of 0, rfind can match only at the very beginning, so this checks that
  // the title is the first thing printed.
  EXPECT_EQ(out.rfind("\f\n      Inverse Laplace Transform\n      =========================\n\n", 0), 0u);
  // Each piece is searched for on its own, so spacing and order are fixed within a piece but not
  // between pieces.
  for (const char* piece : {
           " N(s) in Poly'al Form and D(s) in Factored Form\n\n\n\n* Number of terms of Y(s) : ? 1\n\n\n"
           "** Parameters for Term #  1 \n\n",
           "    C( 0 ): ? 1\n    C( 1 ): ? 999\n",
           "  a and m : ? 1,1\n  a and m : ? 999,0\n",
           "   a and w : ? 999,0\n   \n PF-Coef. ? Type N if no ? \n\n\f\n",
           "\n * Coef. for Real Poles\n\n K 1  1 :  1 \n   \n",
           "\n Time Response ? : Type N if no ? y\n\n Initial Time : ? 0\n\n Final Time   : ? 5\n"
           "\n Delay Time   : ? 0\n\n\n\n\n\n",
           " Title of Plot   ? Lag\n\n Label of X-axis ? time\n\n Label of Y-axis ? y\n",
           "\n Repeat ? Type Y if yes ? n\n",
       }) {
    EXPECT_NE(out.find(piece), std::string::npos) << piece << "\n---\n" << out;
  }
  // The whole sequence is compared, so a tone added, dropped or moved anywhere in the run fails
  // here.
  EXPECT_EQ(session.tones(), (std::vector<Tone>{{450, 5.0f},
                                                {350, 5.0f},
                                                {400, 7.0f},
                                                {250, 5.0f},
                                                {250, 5.0f},
                                                {250, 5.0f},
                                                {250, 5.0f},
                                                {350, 5.0f},
                                                {250, 5.0f},
                                                {350, 3.0f},
                                                {400, 5.0f},
                                                {450, 7.0f},
                                                {350, 5.0f}}));
  ASSERT_EQ(session.graphics_screens().size(), 1u);
  const Screen& plot = session.graphics_screens()[0];
  // The read-out begins at point 1 and the single right key moves it to point 2.
  EXPECT_EQ(screen_text(plot, 15, 1, 15), "X =   5.000E-02");  // point 2: t = 0.05, y = e^-0.05
  EXPECT_EQ(screen_text(plot, 16, 1, 15), "Y =   9.512E-01");
  EXPECT_EQ(screen_text(plot, 9, 1, 10), "Xmin =  0 ");
}

TEST(Timeresp, TwoTermsAskTheTimesOnceAndTheDelayForEach) {
  // 1/s delayed by 0 and by 1 over 0 to 25: the sum steps from 1 to 2 at t = 1, point 5.
  const std::string term = "1\n999\n0,1\n999,0\n999,0\nN\n";
  // The second term's answers go from the coefficient question straight to its delay of 1, because
  // time_stage asks for the times only at term 1. Four right keys lead from point 1 to point 5,
  // where t = 4 * 0.25 = 1.
  ScriptedSession session("2\n" + term + "y\n0\n25\n0\n" + term + "1\n" +
                          plot_keys(kRightKey + kRightKey + kRightKey + kRightKey, "n"));
  EXPECT_EQ(session.run(run_timeresp), 0) << session.errors();
  const std::string& out = session.transcript();
  EXPECT_EQ(count_of(out, "Time Response ?"), 1u);
  EXPECT_EQ(count_of(out, " Delay Time   : ?"), 2u);
  EXPECT_EQ(count_of(out, "** P-F Coefficients **"), 0u);
  EXPECT_NE(out.find("** Parameters for Term #  2 \n"), std::string::npos);
  ASSERT_EQ(session.graphics_screens().size(), 1u);
  EXPECT_EQ(screen_text(session.graphics_screens()[0], 15, 1, 15), "X =   1.000E+00");
  EXPECT_EQ(screen_text(session.graphics_screens()[0], 16, 1, 15), "Y =   2.000E+00");
}

TEST(Timeresp, RepeatStartsANewRunAtTheNumberOfTermsWithoutTheTitle) {
  // Three runs: the lag, repeated with "y"; then 2/(s + 1)^2 over 0 to 10, repeated with "Y"; then
  // 1/s, which declines the time response. Both cases of the repeat answer are thus covered.
  ScriptedSession session(one_lag_term() + plot_keys("", "y") + "1\n2\n999\n1,2\n999,0\n999,0\nn\ny\n0\n10\n0\n" +
                          plot_keys(kRightKey, "Y") + "1\n1\n999\n0,1\n999,0\n999,0\nn\nn\n");
  EXPECT_EQ(session.run(run_timeresp), 0) << session.errors();
  const std::string& out = session.transcript();
  EXPECT_EQ(count_of(out, "Inverse Laplace Transform"), 1u);
  EXPECT_EQ(count_of(out, "* Number of terms of Y(s) : ?"), 3u);
  EXPECT_EQ(count_of(out, " Time Response ? : Type N if no ?"), 3u);
  EXPECT_NE(out.find(" Repeat ? Type Y if yes ? y\n\n* Number of terms of Y(s) : ? 1\n"), std::string::npos) << out;
  // Three runs give only two repeat questions, since the third never reaches the plot.
  EXPECT_EQ(count_of(out, " Repeat ? Type Y if yes ?"), 2u);  // "n" at the time question ends at once
  // The second run's own response, 2 t e^-t, with nothing left of the first: at t = 0.1, .1809675.
  ASSERT_EQ(session.graphics_screens().size(), 2u);
  EXPECT_EQ(screen_text(session.graphics_screens()[1], 16, 1, 15), "Y =   1.810E-01");
  // Each run starts again at the tone before the number of terms, right
  // after the previous plot's ESC tone.
  const std::vector<Tone>& tones = session.tones();
  size_t runStarts = 0;
  for (size_t i = 0; i < tones.size(); ++i) {
    // Both pitch and length must match: the plot's own tone of 450 lasts 7, not 5, and so is not
    // counted as the start of a run.
    if (tones[i] == Tone{450, 5.0f}) {
      ++runStarts;
      // The first run has no plot before it, so there is no earlier tone to compare.
      if (i > 0) {
        EXPECT_EQ(tones[i - 1], (Tone{350, 5.0f})) << i;
      }
      ASSERT_LT(i + 1, tones.size());
      EXPECT_EQ(tones[i + 1], (Tone{350, 5.0f})) << i;  // then the first term's tones
    }
  }
  EXPECT_EQ(runStarts, 3u);
}

TEST(Timeresp, DecliningTheTimeResponseEndsTheProgram) {
  for (const char* answer : {"N", "n"}) {
    // Three terms are announced but only the first is entered: declining at term 1 must end the
    // program, not just skip to term 2.
    ScriptedSession session(std::string("3\n1\n999\n1,1\n999,0\n999,0\nN\n") + answer + "\n");
    EXPECT_EQ(session.run(run_timeresp), 0);
    EXPECT_EQ(session.transcript().find("Delay"), std::string::npos);
    EXPECT_EQ(session.transcript().find("Repeat"), std::string::npos);
    EXPECT_EQ(session.transcript().find("Term #  2"), std::string::npos);
    EXPECT_TRUE(session.graphics_screens().empty());
  }
}

TEST(Timeresp, FailureStopsNameTheirStage) {
  // Here "N" declines the coefficients and "y" accepts the time response, so a case built on this
  // goes on with initial time, final time and delay.
  const std::string lag = kTimerespOneLag + "N\ny\n";
  // The expected text is the cause followed by the name given to in_stage, which ties each failure
  // to its stage. With times 1 and 0 the final time becomes 1, so the step is 0 and delay 0 gives
  // 0/0, an overflow; times 3 and 3 with delay 2 give 2/0, a division by zero. In the last case
  // the step is 10 and e^t leaves single precision at t = 90. The closing "x" is the key that the
  // stop message waits for.
  const struct {
    const char* name;
    std::string script;
    std::string stop;
  } cases[] = {
      // Two pairs one rounding step apart are two poles, so they are
      // accepted, but the product of the other factors rounds to 0 at each.
      {"pairs a rounding step apart", "1\n1\n999\n999,0\n10,0.5\n10,0.50000006\n999,0\nx\n",
       "Division by zero in partial fractions"},
      {"an empty numerator over pairs a rounding step apart", "1\n999\n999,0\n10,0.5\n10,0.50000006\n999,0\nx\n",
       "Overflow in partial fractions"},
      {"initial 1, final 0: zero step, delay 0", lag + "1\n0\n0\nx\n", "Overflow in time response"},
      {"equal times, delay 2", lag + "3\n3\n2\nx\n", "Division by zero in time response"},
      {"an unstable pole over a long time", "1\n1\n999\n-1,1\n999,0\n999,0\nN\ny\n0\n1000\n0\nx\n",
       "Overflow in time response"},
  };
  for (const auto& c : cases) {
    ScriptedSession session(c.script);
    EXPECT_EQ(session.run(run_timeresp), 1) << c.name;
    EXPECT_NE(session.transcript().find(c.stop + "\nHit any key to return to system\n"), std::string::npos)
        << c.name << "\n"
        << session.transcript();
    EXPECT_TRUE(session.graphics_screens().empty()) << c.name;
  }
}

// A response that is 0 at every plotted point is drawn as a flat line at
// mid-height, the y range widened to -1 .. 1 before its margins (these
// sessions once stopped with "Overflow in plot").
TEST(Timeresp, AResponseOfZeroEverywhereIsPlottedFlat) {
  const std::string lag = kTimerespOneLag + "N\ny\n";
  // Three ways to reach zero: a numerator closed at once has no coefficients; a delay of 1e30
  // keeps tau negative at each point; a delay of 5 on a step of 0.05 is 100 steps, so the term
  // would start at point 101, past the 100 points that are plotted.
  const struct {
    const char* name;
    std::string answers;
  } cases[] = {
      {"an empty numerator", "1\n999\n1,1\n999,0\n999,0\nN\ny\n0\n5\n0\n"},
      {"a delay past the plotted times", lag + "0\n5\n1e30\n"},
      {"a delay of the final time", lag + "0\n5\n5\n"},
  };
  for (const auto& c : cases) {
    ScriptedSession session(c.answers + "T\nX\nY\n" + kRightKey + kLeavePlot);
    EXPECT_EQ(session.run(run_timeresp), 0) << c.name << "\n" << session.transcript();
    ASSERT_EQ(session.graphics_screens().size(), 1u) << c.name;
    const Screen& plot = session.graphics_screens()[0];
    // The range -1 to 1 is 2 high and gets a margin of 0.2 at each end, hence 1.2 and -1.2.
    EXPECT_EQ(screen_text(plot, 12, 1, 12), "Ymax =  1.2 ") << c.name;
    EXPECT_EQ(screen_text(plot, 13, 1, 12), "Ymin = -1.2 ") << c.name;
    EXPECT_EQ(screen_text(plot, 15, 1, 15), "X =   5.000E-02") << c.name;
    EXPECT_EQ(screen_text(plot, 16, 1, 15), "Y =   0.000E+00") << c.name;
  }
}

TEST(Timeresp, RefusalsAskAgainAndTheRunGoesOn) {
  // 0 and 2.5 are refused as numbers of terms before 1 is taken. Multiplicity 0.5 is not whole and
  // 50 is above 10, so each draws its own message and no pole is stored. Closing both lists then
  // leaves the term without poles, and entry resumes at the poles with "1,1"; the numerator is not
  // asked for again.
  ScriptedSession session(std::string("0\n2.5\n1\n") + "1\n999\n1,0.5\n1,50\n999,0\n999,0\n" + "1,1\n999,0\n999,0\n" +
                          "N\ny\n0\n5\n0\n" + plot_keys("", "n"));
  EXPECT_EQ(session.run(run_timeresp), 0) << session.errors();
  const std::string& out = session.transcript();
  EXPECT_EQ(count_of(out, " The number of terms is a whole number, at least 1\n"), 2u);
  EXPECT_EQ(count_of(out, " A multiplicity is a whole number from 1 to 10\n"), 1u);
  EXPECT_EQ(count_of(out, " Multiplicities above 10 do not fit: the highest is 10\n"), 1u);
  EXPECT_EQ(count_of(out, " A term needs at least one pole: enter its poles again\n"), 1u);
  EXPECT_EQ(session.graphics_screens().size(), 1u);
}

// 1/((s + 1)^2 + 4)^2 typed as the pair 1,2 twice: the second entry is
// refused, the run goes on with the one pair, and its coefficient is that
// of 1/((s + 1)^2 + 4), not a huge value.
TEST(Timeresp, APairEnteredTwiceIsRefusedAndTheRunGoesOn) {
  ScriptedSession session("1\n1\n999\n999,0\n1,2\n1,2\n999,0\n\ny\n0\n5\n0\n" + plot_keys("", "n"));
  EXPECT_EQ(session.run(run_timeresp), 0) << session.errors();
  const std::string& out = session.transcript();
  EXPECT_NE(out.find("   a and w : ? 1,2\n   a and w : ? 1,2\n"
                     " This pair is already entered: this program cannot expand a repeated pair\n"
                     "   a and w : ? 999,0\n   \n PF-Coef. ? Type N if no ? \n"),
            std::string::npos)
      << out;
  // At s = -1 + 2j the coefficient is 1/(4j), which is .25 at -90 degrees. With no real poles the
  // pair is numbered 1.
  EXPECT_NE(out.find(" K 1 :  .25 -90 \n"), std::string::npos) << out;
  EXPECT_EQ(count_of(out, " K "), 1u);
  EXPECT_EQ(session.graphics_screens().size(), 1u);
}

// s/(s + 1) = 1 - 1/(s + 1): the coefficient and the plot are those of
// -1/(s + 1), and a line says that the impulse is not in them.
TEST(Timeresp, AnImproperTermSaysItsImpulseIsLeftOut) {
  // The numerator is entered from the constant term up, so 0 and then 1 stand for s.
  ScriptedSession session("1\n0\n1\n999\n1,1\n999,0\n999,0\n\ny\n0\n5\n0\n" + plot_keys(kRightKey, "n"));
  EXPECT_EQ(session.run(run_timeresp), 0) << session.errors();
  const std::string& out = session.transcript();
  EXPECT_NE(out.find("   a and w : ? 999,0\n"
                     " Degree of N(s) not below D(s): impulse part at t = 0 not in P-F Coef. or plot\n"
                     "   \n PF-Coef. ? Type N if no ? \n"),
            std::string::npos)
      << out;
  EXPECT_EQ(count_of(out, "impulse part"), 1u);
  EXPECT_NE(out.find(" K 1  1 : -1 \n"), std::string::npos) << out;
  ASSERT_EQ(session.graphics_screens().size(), 1u);
  EXPECT_EQ(screen_text(session.graphics_screens()[0], 16, 1, 15), "Y =  -9.512E-01");
}

TEST(Timeresp, AGridThatCannotAdvanceStillEndsAndPlots) {
  // Floats near 1e8 lie 8 apart, so the step of 2 never moves t.
  ScriptedSession session("1\n1\n999\n0,1\n999,0\n999,0\nN\ny\n1e8\n100000200\n0\n" + plot_keys(kRightKey, "n"));
  EXPECT_EQ(session.run(run_timeresp), 0) << session.transcript();
  ASSERT_EQ(session.graphics_screens().size(), 1u);
  // The read-out has moved to point 2, yet the time is still the initial one; the grid ended at
  // its capacity, not by passing the final time.
  EXPECT_EQ(screen_text(session.graphics_screens()[0], 15, 1, 15), "X =   1.000E+08");
}

TEST(Timeresp, InputEndingMidDialogueEndsWithStatusOne) {
  // The input runs out at three depths: before the first answer, during the entry of the poles,
  // and after the plot title. The message is looked for in the error output, not in the
  // transcript.
  for (const std::string& script : {std::string(""), std::string("1\n1\n999\n"), one_lag_term() + "Lag\n"}) {
    ScriptedSession session(script);
    EXPECT_EQ(session.run(run_timeresp), 1);
    EXPECT_NE(session.errors().find("input ended"), std::string::npos);
  }
}

// The built program through a pipe, the plot keys included.
TEST(TimerespBinary, RunsAWholeScriptThroughAPipe) {
  // The empty answer after the pole lists accepts the printing of the coefficients; only "N" or
  // "n" is used in these scripts to decline it.
  const ProgramRun run = run_program_binary(
      "timeresp", "1\n1\n999\n1,2\n999,0\n999,0\n\ny\n0\n5\n0\n" + plot_keys(kRightKey + kRightKey, "n"));
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(run.errors, "");
  // The first coefficient belongs to the highest power, 1/(s + 1)^2, and the second to 1/(s + 1),
  // so this term gives 1 and then 0.
  EXPECT_NE(run.output.find(" K 1  1 :  1 \n K 1  2 :  0 \n"), std::string::npos) << run.output;
  // 1/(s+1)^2 at point 3: t = 0.1, t e^-t = .0904837.
  EXPECT_NE(run.output.find("X =   1.000E-01"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Y =   9.048E-02"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" Repeat ? Type Y if yes ? n\n"), std::string::npos);
}

}  // namespace
}  // namespace splane::timeresp
