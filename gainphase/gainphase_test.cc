/*
 * Plays whole typed sessions into run_gainphase and checks what they leave behind: the exit
 * status, the transcript, the tones and the graphics screens. A script is put together in the
 * order of the dialogue, which is the polynomials, the sweep answers, the plot answers, the keys
 * at the plot and the redraw answer, so a question added or dropped shifts the answers after it.
 * Small helpers build the sweep answers and find rows on a captured screen. Most expected numbers
 * follow by hand from the lag 1/(s + 1).
 */
#include "gainphase/gainphase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/scripted_session.h"
#include "common/testing/stage_console.h"
#include "common/testing/transcript_text.h"
#include "common/testing/typical_answers.h"

namespace splane::gainphase {
namespace {

// Keys as a script sends them, each on a line of its own.

// T(s) = K/(s + 1): orders 0 and 1, CN(0) = 1, CD(0) = CD(1) = 1.
const std::string kLag = "0\n1\n1\n1\n1\n";

// The five answers must stay in the order in which the program asks for them. The default check
// answer is an empty line, which accepts the input; "N" sends the dialogue back to the
// polynomials, so the script must then go on with new orders.
std::string sweep(const std::string& kind, const std::string& gainK, const std::string& wMin, const std::string& wMax,
                  const std::string& check = "") {
  // An empty kind still sends its line, so it answers the question with nothing instead of letting
  // the gain K slip into its place.
  return kind + "\n" + gainK + "\n" + wMin + "\n" + wMax + "\n" + check + "\n";
}

// The first row of the plot screen that begins with `start`, as many
// characters as `length`; the rows are found by their texts, as the redraw
// answer at the bottom row may have scrolled the screen.
std::string row_from(const Screen& screen, const std::string& start, size_t length) {
  // Screen rows and columns count from 1, so the loop includes kTextRows.
  for (int row = 1; row <= kTextRows; ++row) {
    const std::string text = screen_text(screen, row, 1, kTextColumns);
    // The text must start in column 1. Cutting it to the length of the expected text keeps
    // whatever else stands further right in the row out of the comparison.
    if (text.starts_with(start)) return text.substr(0, length);
  }
  // A missing row comes back as a sentence, so the caller's comparison fails with a message that
  // says what was looked for.
  return "no row begins with " + start;
}

// Finds the piece at any column, but within a single row: a text that wraps onto the next row is
// not found.
bool shows(const Screen& screen, const std::string& piece) {
  for (int row = 1; row <= kTextRows; ++row) {
    if (screen_text(screen, row, 1, kTextColumns).find(piece) != std::string::npos) return true;
  }
  return false;
}

// The two values are kept as the text on the screen, so the comparison covers the number format as
// well as the number.
struct Readout {
  std::string w, y;
};

// Fifteen characters hold the four of "w = " or "Y = " and the eleven of the number, as in "w =
// 1.000E+00".
Readout readout_of(const Screen& screen) { return {row_from(screen, "w = ", 15), row_from(screen, "Y = ", 15)}; }

// The sweep covers three decades in 100 steps, so point i lies at 10^(3(i-1)/100) rad/s. Fifty
// steps right of point 1 is point 51 at 10^1.5 = 31.62 rad/s, where the gain is -10*log10(1 +
// 1000) = -30.00 dB. At point 1 it is -10*log10(2) = -3.010 dB.
TEST(GainPhaseDialogue, BodeGainIsPlottedInDbOverTheIndexWithTheFrequencyReadOut) {
  const struct {
    std::string keys;
    Readout shown;
    // Counts the key presses that run past an end of the curve. Right, left, left goes from point
    // 1 to 2, back to 1 and is then stopped once; 102 presses to the right reach point 101 after
    // 100 and are stopped twice.
    int end_tones;
  } cases[] = {
      {"M\n", {"w =   1.000E+00", "Y =  -3.010E+00"}, 0},
      {kRightKey + kLeftKey + kLeftKey, {"w =   1.000E+00", "Y =  -3.010E+00"}, 1},
      {repeated(kRightKey, 50), {"w =   3.162E+01", "Y =  -3.000E+01"}, 0},
      {repeated(kRightKey, 100), {"w =   1.000E+03", "Y =  -6.000E+01"}, 0},
      {repeated(kRightKey, 102), {"w =   1.000E+03", "Y =  -6.000E+01"}, 2},
  };
  for (const auto& c : cases) {
    ScriptedSession session(kLag + sweep("b", "1", "1", "1000") + "G\nLag\n" + c.keys + kLeavePlot);
    ASSERT_EQ(session.run(run_gainphase), 0) << session.errors();
    // The assertion ends the test here if no plot was drawn, before the first screen is read
    // below.
    ASSERT_EQ(session.graphics_screens().size(), 1u);
    const Screen& plot = session.graphics_screens()[0];
    SCOPED_TRACE(c.shown.w);
    EXPECT_EQ(readout_of(plot).w, c.shown.w);
    EXPECT_EQ(readout_of(plot).y, c.shown.y);
    EXPECT_TRUE(shows(plot, std::string(39, ' ') + "Lag"));
    EXPECT_EQ(row_from(plot, "X : ", 19), "X :  w in rad./sec ");
    // The blank after the number is part of the expected text: without it, 10000 would pass for
    // 1000. The limits are shown as frequencies although the points of a Bode plot are spread by
    // their number.
    EXPECT_EQ(row_from(plot, "Xmax = ", 13), "Xmax =  1000 ");
    EXPECT_EQ(row_from(plot, "Xmin = ", 10), "Xmin =  1 ");
    EXPECT_EQ(row_from(plot, "Y : ", 16), "Y :  Gain in dB ");
    // At column 40 of the last row; the key help for Tab stands left of it.
    EXPECT_EQ(screen_text(plot, 25, 40, 29), "Redrawing ? Type Y if yes ? n");
    // A Bode gain is in dB already, so the scale question must not appear; the script has no
    // answer for it either.
    EXPECT_EQ(session.transcript().find("(N)ormal or (d)B"), std::string::npos);

    std::vector<Tone> tones = {{400, 7}, {400, 7}, {400, 7},            // title, CN, CD
                               {400, 7}, {400, 7}, {450, 7}, {400, 8},  // sweep and check
                               {400, 7}, {450, 8}};                     // computed, title
    // A stopped key press sounds one short tone and leaves the read-out where it was.
    for (int i = 0; i < c.end_tones; ++i) tones.push_back({250, 0.7f});
    tones.push_back({350, 5});  // ESC
    // The whole list is compared, so an extra, missing or misplaced tone fails the test even if
    // the screen is right.
    EXPECT_EQ(session.tones(), tones);
  }
}

// The lowercase "n" must count as "N", since the dB question appears for that sweep alone. The run
// ends with an empty line at the redraw question, which declines just as "n" does.
TEST(GainPhaseDialogue, TheDialogueOfOnePassAsTheScreenShowsIt) {
  ScriptedSession session(kLag + sweep("n", "1", "0", "0") + "g\nd\nLag\n" + kEscKey + "\n");
  ASSERT_EQ(session.run(run_gainphase), 0);
  const std::string& transcript = session.transcript();
  const std::string dialogue =
      "* (N)ormal or (B)ode Plot : ? n\n\n"
      " * Gain K : ? 1\n\n"
      " * Min. Freq. (rad/sec) : ? 0\n\n"
      " * Max. Freq. (rad/sec) : ? 0\n\n\n"
      "* Check Input : Type N if error :: ? \n\n"
      "\n\n **  Computing Data  ** \n\n"
      "\n\n* (G)ain or (P)hase Plot : ? g\n"
      "\n\n   (N)ormal or (d)B : ? d\n"
      "\n\n Title of Plot : ? Lag\n\n";
  // Anchoring the dialogue to the last coefficient question also pins the blank lines between the
  // two stages.
  EXPECT_NE(transcript.find("   CD( 1 ): ? 1\n\n\n" + dialogue), std::string::npos) << transcript;
  const Screen& plot = session.graphics_screens().at(0);
  EXPECT_EQ(row_from(plot, "Xmax = ", 12), "Xmax =  100 ");  // both frequencies 0: 0.01 to 100 rad/s
  EXPECT_EQ(row_from(plot, "Xmin = ", 12), "Xmin =  .01 ");
  EXPECT_EQ(row_from(plot, "Y : ", 16), "Y :  Gain in dB ");
}

// Each pass differs from the one before in sweep or quantity, so a choice left over would show in
// the label or the last value. The fourth is the sharpest: after a Bode plot in dB, an empty sweep
// kind must give the plain gain. The final "yes" ends the run, because a redraw takes a single "Y"
// or "y".
TEST(GainPhaseDialogue, NothingOfAnEarlierPassDecidesALaterOne) {
  const std::string script = kLag + sweep("N", "1", "1", "11") + "g\nd\nDb\n" + repeated(kRightKey, 100) + kEscKey +
                             "Y\n" + sweep("N", "1", "1", "11") + "P\nPhase\n" + repeated(kRightKey, 100) + kEscKey +
                             "y\n" + sweep("B", "1", "0.1", "1000") + "G\nBode\n" + repeated(kRightKey, 100) + kEscKey +
                             "Y\n" + sweep("", "1", "1", "11") + "G\nPlain\n" + repeated(kRightKey, 100) + kEscKey +
                             "yes\n";
  ScriptedSession session(script);
  ASSERT_EQ(session.run(run_gainphase), 0) << session.errors();
  const auto& plots = session.graphics_screens();
  ASSERT_EQ(plots.size(), 4u);
  const struct {
    std::string yLabel, xMax, xMin;
    // At w = 11 the lag has the gain 1/sqrt(122) = 0.09054, which is -20.86 dB, and the phase
    // -atan(11) = -84.81 degrees. At w = 1000 the gain is -60 dB.
    Readout last;
  } passes[] = {
      {"Y :  Gain in dB    ", "Xmax =  11 ", "Xmin =  1 ", {"w =   1.100E+01", "Y =  -2.086E+01"}},
      {"Y :  Phase in deg. ", "Xmax =  11 ", "Xmin =  1 ", {"w =   1.100E+01", "Y =  -8.481E+01"}},
      {"Y :  Gain in dB    ", "Xmax =  1000 ", "Xmin =  .1 ", {"w =   1.000E+03", "Y =  -6.000E+01"}},
      {"Y :  Gain          ", "Xmax =  11 ", "Xmin =  1 ", {"w =   1.100E+01", "Y =   9.054E-02"}},
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(row_from(plots[i], "Y : ", 19), passes[i].yLabel);
    EXPECT_EQ(row_from(plots[i], "Xmax = ", passes[i].xMax.size()), passes[i].xMax);
    EXPECT_EQ(row_from(plots[i], "Xmin = ", passes[i].xMin.size()), passes[i].xMin);
    EXPECT_EQ(readout_of(plots[i]).w, passes[i].last.w);
    EXPECT_EQ(readout_of(plots[i]).y, passes[i].last.y);
  }
  const std::string& transcript = session.transcript();
  // Just the first pass plots the gain of an "N" sweep, so the scale question comes once in four
  // passes.
  EXPECT_EQ(count_of(transcript, "   (N)ormal or (d)B : ? "), 1u);
  EXPECT_EQ(count_of(transcript, "* Order of N(s) : ? "), 1u);  // the polynomials are kept
  // A redraw starts again at the sweep question, on the text screen left
  // empty by the switch back.
  const std::string blank_row = std::string(kTextColumns, ' ') + "\n";
  // The blank after the letter keeps the search for "y" from stopping at the final "yes", which
  // starts no new pass.
  for (const char* answer : {"? Y ", "? y "}) {
    const size_t end_of_plot = transcript.find(std::string("Redrawing ? Type Y if yes ") + answer);
    ASSERT_NE(end_of_plot, std::string::npos) << answer;
    // Moves to the start of the line after the answer; the loop below then skips the empty rows of
    // the text screen.
    size_t next = transcript.find('\n', end_of_plot) + 1;
    while (transcript.compare(next, blank_row.size(), blank_row) == 0) next += blank_row.size();
    // The 31 characters are the line break before the question, the 28 of its text and the "? " of
    // the prompt.
    EXPECT_EQ(transcript.substr(next, 31), "\n* (N)ormal or (B)ode Plot : ? ") << answer;
  }
}

// The second entry has both orders 0 with CN(0) = 2 and CD(0) = 4, so the gain is 0.5 at every
// frequency. Had the lag survived, the read-out at 1 rad/s would be 0.7071.
TEST(GainPhaseDialogue, OnlyAnUppercaseNAtTheCheckLeadsBackToTheOrders) {
  // After "N" the polynomials are asked again without title, clearing or
  // tone; the plot then shows T(s) = 2/4 of the second entry.
  ScriptedSession back(kLag + sweep("N", "1", "1", "2", "N") + "0\n0\n2\n4\n" + sweep("x", "1", "1", "2") +
                       "G\nHalf\nM\n" + kLeavePlot);
  ASSERT_EQ(back.run(run_gainphase), 0) << back.errors();
  EXPECT_NE(back.transcript().find("* Check Input : Type N if error :: ? N\n\n* Order of N(s) : ? 0\n"),
            std::string::npos);
  // The form feed marks a cleared screen; a single one shows that the way back to the orders
  // clears nothing.
  EXPECT_EQ(count_of(back.transcript(), "\f"), 1u);
  // Seven tones belong to the first entry and its sweep, so the eighth and ninth are the first
  // sounds after the "N".
  const std::vector<Tone> first_tones(back.tones().begin(), back.tones().begin() + 9);
  EXPECT_EQ(first_tones, (std::vector<Tone>{{400, 7},
                                            {400, 7},
                                            {400, 7},
                                            {400, 7},
                                            {400, 7},
                                            {450, 7},
                                            {400, 8},
                                            {400, 7},
                                            {400, 7}}));  // then the two coefficient tones
  EXPECT_EQ(readout_of(back.graphics_screens().at(0)).y, "Y =   5.000E-01");

  // Lowercase "n", "Y" and an empty line all accept the input. The empty answer after "G" is for
  // the dB question and leaves the gain plain.
  for (const char* answer : {"n", "Y", ""}) {
    ScriptedSession on(kLag + sweep("N", "1", "1", "2", answer) + "G\n\nT\n" + kLeavePlot);
    ASSERT_EQ(on.run(run_gainphase), 0) << answer;
    EXPECT_NE(on.transcript().find(std::string("Type N if error :: ? ") + answer + "\n\n\n\n **  Computing Data  ** "),
              std::string::npos)
        << answer;
    EXPECT_EQ(count_of(on.transcript(), "* Order of N(s) : ? "), 1u) << answer;
  }
}

// The refusal repeats the one question, so the next answer, 0, is taken as the order of N(s) and
// the rest of the script enters the lag.
TEST(GainPhaseDialogue, AnOrderAboveNineteenIsRefusedAndAskedAgain) {
  ScriptedSession session("20\n0\n1\n1\n1\n1\n" + sweep("N", "1", "1", "2") + "G\n\nT\n" + kLeavePlot);
  ASSERT_EQ(session.run(run_gainphase), 0) << session.errors();
  EXPECT_NE(session.transcript().find("* Order of N(s) : ? 20\n Orders above 19 do not fit: the highest order is 19\n"
                                      "* Order of N(s) : ? 0\n"),
            std::string::npos);
}

// The same kind of error is reported under the stage in which it arises. A Bode sweep from -1 to
// 10 has no logarithm of its ratio and fails while the sweep is entered; K = 0 gives a gain of 0,
// whose dB a Bode sweep takes during the computation; with K = -1 over an even sweep the dB is
// taken after the scale question, so the plot choice is named.
TEST(GainPhaseDialogue, ArithmeticFailuresStopWithTheStageNamed) {
  const struct {
    const char* name;
    std::string script;
    std::string message;
  } cases[] = {
      {"Bode sweep of a negative ratio", kLag + sweep("B", "1", "-1", "10"), "Illegal function call in sweep entry"},
      {"Bode sweep of K = 0", kLag + sweep("B", "0", "1", "10"), "Illegal function call in gain and phase computation"},
      {"D(s) = 0", "0\n0\n1\n0\n" + sweep("N", "1", "1", "10"), "Division by zero in gain and phase computation"},
      {"N(s) = D(s) = 0", "0\n0\n0\n0\n" + sweep("N", "1", "1", "10"), "Overflow in gain and phase computation"},
      {"dB of a negative gain", kLag + sweep("N", "-1", "1", "10") + "G\nd\n", "Illegal function call in plot choice"},
  };
  for (const auto& c : cases) {
    // The extra line answers "Hit any key to return to system".
    ScriptedSession session(c.script + "x\n");
    EXPECT_EQ(session.run(run_gainphase), 1) << c.name;
    EXPECT_NE(session.transcript().find("\n" + c.message + "\nHit any key to return to system\n"), std::string::npos)
        << c.name << "\n"
        << session.transcript();
    // Each of these failures comes before the plot is drawn, so no graphics screen may exist.
    EXPECT_TRUE(session.graphics_screens().empty()) << c.name;
    // Through a pipe the stop is told on standard error as well.
    EXPECT_EQ(session.errors(), "test: " + c.message + "\n") << c.name;
  }
}

// Curves of one value, and a sweep of one frequency, are plotted with their
// range of zero width widened (they once stopped with "Overflow in plot
// display"): a range at 0 to -1 .. 1 before the margins, a given range at
// w to 0 .. 2w, as the labels show; the read-out shows the values as they are.
TEST(GainPhaseDialogue, FlatCurvesArePlottedWithTheirRangeWidened) {
  const std::string constant = "0\n0\n1\n1\n";  // T(s) = 1
  const struct {
    const char* name;
    std::string script;
    // The x limits are given and get no margin, while y gets a tenth of its range on both sides.
    // From -1 to 1 that is 0.2, hence 1.2 and -1.2. The flat gain 0.1961161 is taken as the range
    // 0 to 0.1961161 with a margin of 0.01961161, hence .2157277 and -1.961161E-02.
    std::string xMax, xMin, yMax, yMin, readout;
  } cases[] = {
      {"phase of a constant", constant + sweep("N", "1", "1", "10") + "P\nFlat\n", "Xmax =  10 ", "Xmin =  1  ",
       "Ymax =  1.2 ", "Ymin = -1.2 ", "Y =   0.000E+00"},
      {"dB gain of T = 1", constant + sweep("N", "1", "1", "10") + "G\nd\nFlat\n", "Xmax =  10 ", "Xmin =  1  ",
       "Ymax =  1.2 ", "Ymin = -1.2 ", "Y =   0.000E+00"},
      {"Bode gain of T = 1", constant + sweep("B", "1", "1", "10") + "G\nFlat\n", "Xmax =  10 ", "Xmin =  1  ",
       "Ymax =  1.2 ", "Ymin = -1.2 ", "Y =   0.000E+00"},
      // |1/(5j + 1)| = 0.1961 at every point, x = 5 in the middle of 0 .. 10.
      {"even sweep of one frequency", kLag + sweep("N", "1", "5", "5") + "G\nN\nPoint\n", "Xmax =  10 ", "Xmin =  0  ",
       "Ymax =  .2157277 ", "Ymin = -1.961161E-02 ", "Y =   1.961E-01"},
  };
  for (const auto& c : cases) {
    // One step to the right moves to point 2, which must read the same value, as the curve is
    // flat.
    ScriptedSession session(c.script + kRightKey + kLeavePlot);
    EXPECT_EQ(session.run(run_gainphase), 0) << c.name << "\n" << session.transcript();
    ASSERT_EQ(session.graphics_screens().size(), 1u) << c.name;
    const Screen& plot = session.graphics_screens()[0];
    EXPECT_EQ(row_from(plot, "Xmax", c.xMax.size()), c.xMax) << c.name;
    EXPECT_EQ(row_from(plot, "Xmin", c.xMin.size()), c.xMin) << c.name;
    EXPECT_EQ(row_from(plot, "Ymax", c.yMax.size()), c.yMax) << c.name;
    EXPECT_EQ(row_from(plot, "Ymin", c.yMin.size()), c.yMin) << c.name;
    EXPECT_EQ(row_from(plot, "Y = ", c.readout.size()), c.readout) << c.name;
  }
}

}  // namespace
}  // namespace splane::gainphase
