#include "common/plot_display.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/testing/plot_test_support.h"
#include "common/testing/typical_answers.h"

namespace splane {
namespace {

// The ranges become 0 to 4 for x and -0.3 to 3.3 for y, so the points scale to (80, 71), (200,
// -129) and (320, -29), which several tests below rely on.
PlotRequest step_response() { return request_of(PlotStyle::framed, {{2, 1}, {3, 3}, {4, 2}}); }

// Counts over the full bitmap width, so text, marker and sample cross count too; an exact number
// of ticks can be expected only in rows they do not touch.
int lit_in_row(const Screen& screen, int row) {
  int count = 0;
  for (int c = 0; c < kBitmapWidth; ++c) count += screen.bitmap().point(c, row) ? 1 : 0;
  return count;
}

int lit_in_column(const Screen& screen, int column) {
  int count = 0;
  for (int r = 0; r < kBitmapHeight; ++r) count += screen.bitmap().point(column, r) ? 1 : 0;
  return count;
}

TEST(PlotDisplay, FramedPlotAsksItsTitlesAndDrawsFrameTicksTextsAndCurve) {
  PlotRun run("My plot\ntime\nresponse\n" + kLeavePlot);
  PlotRequest request = step_response();
  request.askTitles = true;
  EXPECT_FALSE(run.show(request));

  EXPECT_EQ(run.tones(), (std::vector<Tone>{{350, 3}, {400, 5}, {450, 7}, {350, 5}}));
  const std::string dialogue =
      "\n Title of Plot   ? My plot\n\n Label of X-axis ? time\n\n Label of Y-axis ? response\n";
  EXPECT_EQ(run.transcript().substr(0, dialogue.size()), dialogue);
  const Screen& screen = run.picture();
  EXPECT_EQ(screen_text(screen, 4, 40, 8), "My plot ");
  EXPECT_EQ(screen_text(screen, 7, 1, 9), "X : time ");
  EXPECT_EQ(screen_text(screen, 11, 1, 13), "Y : response ");
  // Times from 2 to 4 are scaled from 0; the all-positive response from
  // a tenth of its largest value below 0.
  EXPECT_EQ(screen_text(screen, 8, 1, 11), "Xmax =  4  ");
  EXPECT_EQ(screen_text(screen, 9, 1, 11), "Xmin =  0  ");
  EXPECT_EQ(screen_text(screen, 12, 1, 12), "Ymax =  3.3 ");
  EXPECT_EQ(screen_text(screen, 13, 1, 12), "Ymin = -.3  ");

  // The frame: point columns 191 to 575, point rows 47 to 166.
  for (int c = point_column(kPlotLeft); c <= point_column(kPlotRight); ++c) {
    ASSERT_TRUE(screen.bitmap().point(c, 47) && screen.bitmap().point(c, 166)) << c;
  }
  for (int r = point_row(kPlotTop); r <= point_row(kPlotBottom); ++r) {
    ASSERT_TRUE(screen.bitmap().point(191, r) && screen.bitmap().point(575, r)) << r;
  }
  // 11 x ticks reach below the bottom edge, 6 y ticks left of the left edge.
  for (double x = -160; x <= 320; x += 48) EXPECT_TRUE(lit(screen, x, 206)) << x;
  EXPECT_EQ(lit_in_row(screen, point_row(206)), 11);
  EXPECT_EQ(lit_in_row(screen, point_row(206) + 1), 0);
  for (double y = 201; y >= -159; y -= 72) EXPECT_TRUE(lit(screen, -163, y)) << y;
  EXPECT_EQ(lit_in_column(screen, point_column(-163)), 6);
  EXPECT_EQ(lit_in_column(screen, point_column(-163) - 1), 0);

  // The curve runs from (80, 71) through (200, -129) to (320, -29) and
  // leaves the left half of the plot area empty (the marker stands from
  // x = 72 on).
  EXPECT_TRUE(lit(screen, 80, 71));
  EXPECT_TRUE(lit(screen, 200, -129));
  EXPECT_TRUE(lit(screen, 320, -29));
  EXPECT_TRUE(lit(screen, 260, -79));  // halfway along the last segment
  for (int c = point_column(-157) + 1; c < point_column(72); ++c) {
    for (int r = point_row(kPlotTop) + 1; r < point_row(196); ++r)
      ASSERT_FALSE(screen.bitmap().point(c, r)) << c << "," << r;
  }
}

TEST(PlotDisplay, RangesHoldZeroAndTakeTheirMargins) {
  struct Case {
    const char* name;
    PlotRequest request;
    float xLow, xHigh, yLow, yHigh;
  };
  PlotRequest given = step_response();
  given.xGiven = true;
  given.xGivenLow = 1.5;
  given.xGivenHigh = 4.5;
  PlotRequest byIndex = given;
  byIndex.indexAsX = true;
  PlotRequest givenEqual = step_response();
  givenEqual.xGiven = true;
  givenEqual.xGivenLow = 5;
  givenEqual.xGivenHigh = 5;
  PlotRequest givenEqualNegative = givenEqual;
  givenEqualNegative.xGivenLow = -4;
  givenEqualNegative.xGivenHigh = -4;
  const Case cases[] = {
      {"framed: y margins only", step_response(), 0, 4, -0.3f, 3.3f},
      {"all negative", request_of(PlotStyle::framed, {{-1, -2}, {-3, -1}}), -3, 0, -2.2f, 0.2f},
      {"complex plane: x margins too", request_of(PlotStyle::complex_plane, {{1, -1}, {2, 0.5}, {4, 2}}), -0.4f, 4.4f,
       -1.3f, 2.3f},
      {"given x range", given, 1.5f, 4.5f, -0.3f, 3.3f},
      {"points by number", byIndex, 0, 100, -0.3f, 3.3f},
      // Ranges of zero width are widened before the margins: around 0 to
      // -1 .. 1, around any other value v to 0 .. 2v.
      {"every y is 0", request_of(PlotStyle::framed, {{1, 0}, {2, 0}}), 0, 2, -1.2f, 1.2f},
      {"complex plane, every x is 0", request_of(PlotStyle::complex_plane, {{0, 1}, {0, -1}}), -1.2f, 1.2f, -1.2f,
       1.2f},
      {"complex plane, a single point at 0", request_of(PlotStyle::complex_plane, {{0, 0}}), -1.2f, 1.2f, -1.2f, 1.2f},
      {"given low equals high", givenEqual, 0, 10, -0.3f, 3.3f},
      {"given low equals high below 0", givenEqualNegative, -8, 0, -0.3f, 3.3f},
  };
  for (const Case& c : cases) {
    const PlotRange range = find_ranges(c.request);
    EXPECT_FLOAT_EQ(range.xLow.value(), c.xLow) << c.name;
    EXPECT_FLOAT_EQ(range.xHigh.value(), c.xHigh) << c.name;
    EXPECT_FLOAT_EQ(range.yLow.value(), c.yLow) << c.name;
    EXPECT_FLOAT_EQ(range.yHigh.value(), c.yHigh) << c.name;
  }
}

TEST(PlotDisplay, ScalingPutsTheRangeOntoThePlotArea) {
  const PlotRequest request = step_response();
  const ScaledPoints points = scale_point(request, find_ranges(request));
  const double sx[] = {80, 200, 320}, sy[] = {71, -129, -29};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(points.sx[i].value(), sx[i - 1], 1e-3) << i;
    EXPECT_NEAR(points.sy[i].value(), sy[i - 1], 1e-3) << i;
  }

  PlotRequest byIndex = request_of(PlotStyle::framed, {{0.1, 1}, {1000, 2}});
  byIndex.xGiven = true;
  byIndex.xGivenLow = 0.1;
  byIndex.xGivenHigh = 1000;
  byIndex.indexAsX = true;
  const ScaledPoints placed = scale_point(byIndex, find_ranges(byIndex));
  EXPECT_NEAR(placed.sx[1].value(), -160, 1e-3);  // point 1 at 0 on the scale 0 to 100
  // Point 2 stands at 1 on the scale of 100: 1/100 * 480 - 160 = -155.2. Its x value of 1000 plays
  // no part.
  EXPECT_NEAR(placed.sx[2].value(), -155.2, 1e-3);
}

TEST(PlotDisplay, GivenRangeIsShownEvenWherePointsArePlacedByNumber) {
  PlotRun run(kLeavePlot);
  PlotRequest request = request_of(PlotStyle::framed, {{0.1, 1}, {10, 2}, {1000, 3}});
  request.xGiven = true;
  request.xGivenLow = 0.1;
  request.xGivenHigh = 1000;
  request.indexAsX = true;
  run.show(request);
  EXPECT_EQ(screen_text(run.picture(), 8, 1, 13), "Xmax =  1000 ");
  EXPECT_EQ(screen_text(run.picture(), 9, 1, 13), "Xmin =  .1   ");
  EXPECT_TRUE(lit(run.picture(), -160, 71));     // point 1 at 0 on the scale 0 to 100
  EXPECT_TRUE(lit(run.picture(), -155.2, -29));  // point 2 at 1
}

TEST(PlotDisplay, ComplexPlaneDrawsDotsAndAxesThroughTheOrigin) {
  PlotRun run(kLeavePlot);
  PlotRequest request = request_of(PlotStyle::complex_plane, {{1, -1}, {2, 0.5}, {4, 2}});
  request.title = "G(jw)";
  request.readout = [](Console&, int) {};
  run.show(request);
  const Screen& screen = run.picture();
  EXPECT_EQ(screen_text(screen, 3, 35, 14), " Complex Plot ");
  EXPECT_EQ(screen_text(screen, 5, 32, 6), "G(jw) ");
  EXPECT_EQ(screen_text(screen, 8, 1, 10), std::string(10, ' '));  // no range texts

  // Every point lies right of the imaginary axis, which still stands at
  // x = -120, a twelfth of the width from the left edge; the real axis at
  // the image of 0, y = 71.
  for (int r = point_row(kPlotTop); r <= point_row(kPlotBottom); ++r) {
    ASSERT_TRUE(screen.bitmap().point(point_column(-120), r)) << r;
  }
  for (int c = point_column(kPlotLeft); c <= point_column(kPlotRight); ++c) {
    ASSERT_TRUE(screen.bitmap().point(c, point_row(71))) << c;
  }
  EXPECT_EQ(lit_in_column(screen, point_column(-120) - 1), 1);  // only the real axis
  EXPECT_EQ(lit_in_row(screen, point_row(kPlotTop)), 1);        // only the imaginary axis: no frame

  // The dots, and nothing halfway between them.
  EXPECT_TRUE(lit(screen, -20, 171));
  EXPECT_TRUE(lit(screen, 80, 21));
  EXPECT_TRUE(lit(screen, 280, -129));
  EXPECT_FALSE(lit(screen, 30, 96));
  EXPECT_FALSE(lit(screen, 180, -54));
}

// A flat curve used to stop the program; it is now drawn across the middle
// of the plot area, the labels show the widened range and the read-out the
// values themselves.
TEST(PlotDisplay, FlatCurveIsDrawnAcrossTheMiddleAndReadOutAsItIs) {
  PlotRun run(kRightKey + kLeavePlot);
  PlotRequest request = request_of(PlotStyle::framed, {{0, 0}, {1, 0}, {2, 0}});
  EXPECT_FALSE(run.show(request));
  const Screen& screen = run.picture();
  EXPECT_EQ(screen_text(screen, 8, 1, 11), "Xmax =  2  ");
  EXPECT_EQ(screen_text(screen, 12, 1, 12), "Ymax =  1.2 ");
  EXPECT_EQ(screen_text(screen, 13, 1, 12), "Ymin = -1.2 ");
  // y = 0 halfway between the top edge (-159) and the bottom edge (201).
  for (double x = -150; x <= 310; x += 20) EXPECT_TRUE(lit(screen, x, 21)) << x;
  EXPECT_EQ(screen_text(screen, 15, 1, 15), "X =   1.000E+00");
  EXPECT_EQ(screen_text(screen, 16, 1, 15), "Y =   0.000E+00");
}

TEST(PlotDisplay, GivenRangeOfEqualEndsIsShownWidened) {
  PlotRun run(kLeavePlot);
  PlotRequest request = request_of(PlotStyle::framed, {{5, 1}, {5, 2}});
  request.xGiven = true;
  request.xGivenLow = 5;
  request.xGivenHigh = 5;
  run.show(request);
  EXPECT_EQ(screen_text(run.picture(), 8, 1, 11), "Xmax =  10 ");
  EXPECT_EQ(screen_text(run.picture(), 9, 1, 11), "Xmin =  0  ");
  EXPECT_TRUE(lit(run.picture(), 80, 21));  // x = 5 in the middle, y = 1
}

// Widened by its own magnitude, a value beyond half the single-precision
// range has no finite end: the failure stop, before the graphics screen.
TEST(PlotDisplay, ARangeWithoutFiniteEndsStopsWithOverflow) {
  ScriptedSession session("q\n");
  const int status = session.run([](Console& console) {
    PlotRequest request = request_of(PlotStyle::framed, {{3e38, 1}, {3e38, 2}});
    request.xGiven = true;
    request.xGivenLow = 3e38;
    request.xGivenHigh = 3e38;
    return in_stage("plot display", [&] { return show_plot(console, request) ? 1 : 0; });
  });
  EXPECT_EQ(status, kExitFailure);
  EXPECT_EQ(session.transcript(), "Overflow in plot display\nHit any key to return to system\n");
  EXPECT_TRUE(session.graphics_screens().empty());
}

TEST(PlotDisplay, CountOutsideThePointArraysIsRefusedBeforeAnythingIsRead) {
  for (int count : {0, kPlotCapacity + 1}) {
    PlotRun run(kLeavePlot);
    PlotRequest request = step_response();
    request.count = count;
    EXPECT_THROW(run.show(request), std::out_of_range) << count;
    EXPECT_TRUE(run.graphics_screens().empty()) << count;
  }
}

// Typed blanks around an answer are trimmed as in every text answer, so
// " Y" reads as "Y"; only a quoted answer keeps them.
TEST(PlotDisplay, EndQuestionIsYesOnlyForYOrLowerCaseY) {
  const std::pair<const char*, bool> answers[] = {
      {"Y", true}, {"y", true}, {" Y", true}, {"yes", false}, {"", false}, {"\" Y\"", false}, {"N", false},
  };
  for (auto [answer, yes] : answers) {
    for (EndQuestion kind : {EndQuestion::repeat, EndQuestion::redraw}) {
      PlotRun run(kEscKey + answer + "\n");
      PlotRequest request = step_response();
      request.endQuestion = kind;
      EXPECT_EQ(run.show(request), yes) << '"' << answer << '"';
      EXPECT_EQ(run.screen().mode(), ScreenMode::text);
      EXPECT_EQ(run.graphics_screens().size(), 1u);
    }
  }
}

TEST(PlotDisplay, RepeatIsAskedOnTheTextScreenRedrawOnTheGraphicsScreen) {
  PlotRun repeat(kEscKey + "y\n");
  PlotRequest request = step_response();
  // askTitles is off, so show_plot leaves the request as it was and it can be used again below.
  repeat.show(request);
  const std::string transcript = repeat.transcript();
  const std::string question = "\n Repeat ? Type Y if yes ? y\n";
  ASSERT_GE(transcript.size(), question.size());
  EXPECT_EQ(transcript.substr(transcript.size() - question.size()), question);
  // Row 25 is where the redraw question goes, so a blank row shows that this one was not asked on
  // the picture.
  EXPECT_EQ(screen_text(repeat.picture(), 25, 1, 80), std::string(80, ' '));

  PlotRun redraw(kEscKey + "y\n");
  request.endQuestion = EndQuestion::redraw;
  redraw.show(request);
  EXPECT_EQ(redraw.transcript().find("Repeat"), std::string::npos);
  // The answer's line end on the last row leaves the picture where it was drawn.
  EXPECT_EQ(screen_text(redraw.picture(), 25, 40, 29), "Redrawing ? Type Y if yes ? y");
}

}  // namespace
}  // namespace splane
