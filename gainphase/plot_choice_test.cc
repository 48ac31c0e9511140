/*
 * Tests the steps of the plot choice one at a time, without a whole run: the questions on a
 * scripted console, the choice of column and its conversion to dB on made-up tables, and the
 * finished request by way of the plot's own scaling. The tables hold simple sequences, so each
 * expected value can be worked out from the row number.
 */
#include "gainphase/plot_choice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/testing/stage_console.h"
#include "gainphase/test_setups.h"

namespace splane::gainphase {
namespace {

TEST(PlotChoice, TheDbQuestionIsAskedOnlyForTheGainOfAnNSweep) {
  const struct {
    const char* kind;
    const char* answers;
    bool inDb;
    // Kept apart from inDb because the two differ: a Bode gain is in dB without the question, and
    // "N" with the answer "dB" is asked but stays plain.
    bool asksDb;
    const char* yLabel;
  } cases[] = {
      {"B", "G\n", true, false, " Gain in dB"},     {"B", "g\n", true, false, " Gain in dB"},
      {"N", "g\nd\n", true, true, " Gain in dB"},   {"N", "G\nD\n", true, true, " Gain in dB"},
      {"N", "G\nN\n", false, true, " Gain"},        {"N", "G\n\n", false, true, " Gain"},
      {"N", "G\ndB\n", false, true, " Gain"},       {"", "G\n", false, false, " Gain"},
      {"x", "g\n", false, false, " Gain"},          {"N", "p\n", false, false, " Phase in deg."},
      {"N", "P\n", false, false, " Phase in deg."}, {"B", "P\n", false, false, " Phase in deg."},
      {"N", "x\n", false, false, " Gain"},          {"B", "\n", false, false, " Gain"},
  };
  for (const auto& c : cases) {
    StageConsole stage(c.answers);
    const PlotChoice choice = ask_quantity(stage.console(), sweep_setup(c.kind));
    // Empty data will do, since the label depends on the choice alone.
    const PlotRequest request = make_plot_request(sweep_setup(c.kind), choice, PlotData{});
    SCOPED_TRACE(std::string(c.kind) + " / " + c.answers);
    EXPECT_EQ(choice.inDb, c.inDb);
    EXPECT_EQ(stage.transcript().find("   (N)ormal or (d)B : ? ") != std::string::npos, c.asksDb);
    EXPECT_EQ(request.yLabel, c.yLabel);
  }
}

// Both functions read from one console, so the transcript also pins the blank lines where the
// questions meet. The echo keeps the typed "g" although the stored answer is "G".
TEST(PlotChoice, QuestionsAsTheScreenShowsThem) {
  StageConsole stage("g\nd\nBode of 1/(s+1)\n");
  const PlotChoice choice = ask_quantity(stage.console(), sweep_setup("N"));
  EXPECT_EQ(choice.quantityAnswer, "G");
  EXPECT_EQ(ask_title(stage.console()), "Bode of 1/(s+1)");
  EXPECT_EQ(stage.transcript(),
            "\n\n* (G)ain or (P)hase Plot : ? g\n"
            "\n\n   (N)ormal or (d)B : ? d\n"
            "\n\n Title of Plot : ? Bode of 1/(s+1)\n\n");
  // The two quantity questions are silent; the single tone belongs to the title.
  EXPECT_EQ(stage.tones(), (std::vector<Tone>{{450, 8}}));
}

// Row i gets the frequency 0.5*i, from 0.5 to 50.5. The two columns come from plain functions, so
// a lambda passed here cannot capture anything.
ResponseTable table_of(double (*gain)(int), double (*phase)(int)) {
  ResponseTable table;
  for (int i = 1; i <= kResponseRows; ++i) {
    table.rows[i] = {Real(0.5 * i), Real(gain(i)), Real(phase(i)), Real(gain(i))};
  }
  return table;
}

// The gain is 10*i and the phase -i, so the sign alone tells which column was taken. In dB, row 1
// gives 20*log10(10) = 20 and row 101 gives 20*log10(1010) = 60.09.
TEST(PlotData, TheChosenColumnAgainstFrequencyWithTheDbOfAnNSweep) {
  const ResponseTable table = table_of([](int i) { return 10.0 * i; }, [](int i) { return -1.0 * i; });
  const struct {
    const char* kind;
    PlotChoice choice;
    double y1, y101;
  } cases[] = {
      {"N", {"G", true, ""}, 20.0, 20 * std::log10(1010.0)},
      {"N", {"G", false, ""}, 10.0, 1010.0},
      {"B", {"G", true, ""}, 10.0, 1010.0},  // the Bode gain column holds dB already
      {"N", {"P", false, ""}, -1.0, -101.0},
      {"N", {"p", false, ""}, -1.0, -101.0},
      {"N", {"x", false, ""}, 10.0, 1010.0},
  };
  for (const auto& c : cases) {
    const PlotData data = plot_data(sweep_setup(c.kind), table, c.choice);
    SCOPED_TRACE(std::string(c.kind) + " " + c.choice.quantityAnswer);
    // 0.5 and 50.5 are exact in binary, so the frequencies are compared without a tolerance; the
    // logarithms below need one.
    EXPECT_EQ(data.x[1].value(), 0.5f);
    EXPECT_EQ(data.x[101].value(), 50.5f);
    EXPECT_NEAR(data.y[1].value(), c.y1, 1e-5);
    EXPECT_NEAR(data.y[101].value(), c.y101, 1e-4);
  }
}

TEST(PlotData, TheDbOfAGainNotAboveZeroIsAnIllegalFunctionCall) {
  for (const double gain : {0.0, -2.0}) {
    ResponseTable table = table_of([](int) { return 1.0; }, [](int) { return 0.0; });
    // One bad row among gains of 1 is enough to stop the whole conversion, even in the middle of
    // the table.
    table.rows[51].gain = Real(gain);
    try {
      plot_data(sweep_setup("N"), table, {"G", true, ""});
      // Reached when nothing was thrown; without it the test would pass in silence.
      ADD_FAILURE() << gain;
    } catch (const FailureStop& failure) {
      EXPECT_EQ(failure.message, kIllegalFunctionCall);
    }
    // The same table plots without trouble as a plain gain, so the failure comes from the
    // conversion and not from the values.
    EXPECT_NO_THROW(plot_data(sweep_setup("N"), table, {"G", false, ""}));
  }
}

// The middle of an axis from 0.1 to 1000 is 10^((-1 + 3)/2) = 10 in decades and (0.1 + 1000)/2 =
// 500.05 on an even scale.
TEST(PlotRequest, ABodeCurveSpreadsTheDecadesEvenlyAcrossThePlotArea) {
  // Point 51 of a sweep from 0.1 to 1000 rad/s lies at 10 rad/s over a
  // Bode sweep and at 500.05 rad/s over an even one: both in the middle.
  const struct {
    const char* kind;
    double w51;
  } cases[] = {{"B", 10.0}, {"N", 500.05}};
  for (const auto& c : cases) {
    PlotData data;
    for (int i = 1; i <= kResponseRows; ++i) {
      // Points 1, 51 and 101 are the ones checked, so the others may all sit at 0.1. That would
      // bunch them at the left edge of an even plot, while a Bode plot goes by the point number,
      // where 51 is halfway from 1 to 101.
      data.x[i] = Real(i == 51 ? c.w51 : i == 101 ? 1000.0 : 0.1);
      // Rising values give the y range a width of its own, so no widening of a flat curve comes
      // into play.
      data.y[i] = Real(double(i));
    }
    const GainPhaseSetup setup = sweep_setup(c.kind, 0.1, 1000);
    const PlotRequest request = make_plot_request(setup, {"G", false, "T"}, data);
    const ScaledPoints points = scale_point(request, find_ranges(request));
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(request.count, kResponseRows);
    EXPECT_NEAR(points.sx[1].value(), kPlotLeft, 1e-3);
    EXPECT_NEAR(points.sx[51].value(), (kPlotLeft + kPlotRight) / 2, 1e-3);
    // The end points fall on the edges of the plot area because the given x range gets no margin.
    EXPECT_NEAR(points.sx[101].value(), kPlotRight, 1e-3);
  }
}

}  // namespace
}  // namespace splane::gainphase
