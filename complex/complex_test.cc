#include "complex/complex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/testing/plot_test_support.h"
#include "common/testing/scripted_session.h"
#include "common/testing/stage_console.h"
#include "common/testing/transcript_text.h"
#include "common/testing/typical_answers.h"
#include "complex/g_entry.h"
#include "complex/locus.h"

namespace splane::complex {
namespace {

// G(s) = 1/(s + 1) with K = 1 over the default range 0.01 to 100 rad/s.
const std::string kFirstOrderLag = "0\n1\n1\n1\n1\nY\n1\n0\n0\n";

// Where the display should put data points, worked out here in double from
// the locus itself: both ranges hold 0 and get a tenth of their span as
// margin at both ends, and fill the plot area from -160 to 320 across and
// from 201 (bottom) to -159 (top).
struct ExpectedScale {
  double xLow, xHigh, yLow, yHigh;
  // xLow lands on -160 and xHigh on 320, 480 units apart. With a range of 0 to S and its margins,
  // the origin lies 0.1/1.2 of the way across, 40 units in, at -120.
  double sx(double x) const { return (x - xLow) / (xHigh - xLow) * 480 - 160; }
  // Screen y grows downwards, so the sign is turned: yLow gives 201 and yHigh gives 201 - 360 =
  // -159.
  double sy(double y) const { return (yLow - y) / (yHigh - yLow) * 360 + 201; }
};

ExpectedScale expected_scale(const LocusTable& table) {
  // Starting from 0 keeps the origin inside both ranges even when the locus stays on one side of
  // an axis. For 1/(s + 1) the imaginary parts are all negative, about -0.5 at the lowest, so
  // yHigh stays 0 before the margin is added.
  ExpectedScale s{0, 0, 0, 0};
  for (int i = 1; i <= kLocusRows; ++i) {
    s.xLow = std::min(s.xLow, double(table.rows[i].re.value()));
    s.xHigh = std::max(s.xHigh, double(table.rows[i].re.value()));
    s.yLow = std::min(s.yLow, double(table.rows[i].im.value()));
    s.yHigh = std::max(s.yHigh, double(table.rows[i].im.value()));
  }
  const double dx = 0.1 * (s.xHigh - s.xLow), dy = 0.1 * (s.yHigh - s.yLow);
  return {s.xLow - dx, s.xHigh + dx, s.yLow - dy, s.yHigh + dy};
}

LocusTable first_order_lag_table() {
  LocusSetup setup;
  setup.CN = make_poly({1.0});
  setup.CD = make_poly({1.0, 1.0});
  setup.gainK = Real(1.0);
  setup.wMin = Real(0.01);
  setup.wMax = Real(100.0);
  setup.step = grid_step(setup.wMin, setup.wMax);
  return compute_locus(setup, single_precision_pi());
}

TEST(ComplexDialogue, PlotsTheLocusWithItsDataListAndEnds) {
  ScriptedSession session(kFirstOrderLag + "Lag\n" + kRightKey + kRightKey + kLeftKey + "M\n" + kEscKey + "N\n");
  ASSERT_EQ(session.run(run_complex), 0) << session.transcript();
  const std::string& transcript = session.transcript();
  EXPECT_EQ(transcript.rfind("\f\n\n           ****************************\n"
                             "           *     Complex Plot         *\n"
                             "           ****************************\n\n"
                             "              G(s)=K*N(s)/D(s)\n\n\n"
                             "* Order of N(s) : ? 0\n",
                             0),
            0u)
      << transcript;
  EXPECT_NE(transcript.find("*** Computing Data ***\n\n\n\n Title         : ? Lag\n"), std::string::npos);
  EXPECT_EQ(session.tones(), (std::vector<Tone>{{300, 5.0f}, {250, 5.0f}, {350, 5.0f}, {350, 7.0f}, {350, 5.0f}}));

  ASSERT_EQ(session.graphics_screens().size(), 1u);
  const Screen& screen = session.graphics_screens()[0];
  EXPECT_EQ(screen_text(screen, 3, 35, 14), " Complex Plot ");
  EXPECT_EQ(screen_text(screen, 5, 32, 4), "Lag ");
  // Right, right, left and "M" leave the marker on point 2, 0.01*10^(4/200) rad/s.
  EXPECT_EQ(screen_text(screen, 11, 1, 9), "* Data ::");
  EXPECT_EQ(screen_text(screen, 13, 1, 8), "K =   1 ");
  EXPECT_EQ(screen_text(screen, 14, 1, 15), "w =   1.047E-02");
  EXPECT_EQ(screen_text(screen, 15, 1, 15), "R =   9.999E-01");
  EXPECT_EQ(screen_text(screen, 16, 1, 12), "A =    -0.60");
  EXPECT_EQ(screen_text(screen, 25, 40, 29), "Redrawing ? Type Y if yes ? N");
}

TEST(ComplexDialogue, DrawsAxesThroughTheOriginAndTheLocusAsSeparateDots) {
  ScriptedSession session(kFirstOrderLag + "Lag\n" + kEscKey + "N\n");
  ASSERT_EQ(session.run(run_complex), 0) << session.transcript();
  ASSERT_EQ(session.graphics_screens().size(), 1u);
  const Bitmap& bitmap = session.graphics_screens()[0].bitmap();
  const LocusTable table = first_order_lag_table();
  const ExpectedScale scale = expected_scale(table);

  // The axes cross at the image of the origin and span the whole plot area.
  const int originColumn = bitmap.column_of(scale.sx(0));
  const int originRow = bitmap.row_of(scale.sy(0));
  const int left = bitmap.column_of(-160), right = bitmap.column_of(320);
  const int top = bitmap.row_of(-159), bottom = bitmap.row_of(201);
  for (int c = left; c <= right; ++c) EXPECT_TRUE(bitmap.point(c, originRow)) << "real axis at column " << c;
  for (int r = top; r <= bottom; ++r) EXPECT_TRUE(bitmap.point(originColumn, r)) << "imaginary axis at row " << r;
  EXPECT_FALSE(bitmap.point(originColumn, top - 1));
  EXPECT_FALSE(bitmap.point(right + 1, originRow));

  // Every point of the locus is a dot of its own. The marker stands on
  // point 1, its block 8 units left of and 29 units above it; its points
  // are left out of the count on both sides.
  const double markerX = scale.sx(table.rows[1].re.value()), markerY = scale.sy(table.rows[1].im.value());
  auto under_marker = [&](int c, int r) {
    return c >= bitmap.column_of(markerX - 8) - 1 && c <= bitmap.column_of(markerX + 8) + 1 &&
           r >= bitmap.row_of(markerY - 29) - 1 && r <= bitmap.row_of(markerY - 19) + 1;
  };
  std::set<std::pair<int, int>> dots;
  for (int i = 1; i <= kLocusRows; ++i) {
    const int c = bitmap.column_of(scale.sx(table.rows[i].re.value()));
    const int r = bitmap.row_of(scale.sy(table.rows[i].im.value()));
    if (c == originColumn || r == originRow || under_marker(c, r)) continue;
    EXPECT_TRUE(bitmap.point(c, r)) << "point " << i;
    dots.insert({c, r});
  }
  size_t lit = 0;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (c != originColumn && r != originRow && !under_marker(c, r) && bitmap.point(c, r)) ++lit;
    }
  }
  EXPECT_GT(dots.size(), 50u);
  EXPECT_EQ(lit, dots.size()) << "only the dots themselves are lit: no line joins them";
}

TEST(ComplexDialogue, CheckAnsweredNOrSmallNAsksThePolynomialsAgain) {
  ScriptedSession session("0\n0\n7\n1\nN\n0\n0\n8\n1\nn\n0\n1\n1\n1\n1\nno\n1\n0\n0\nT\n" + kRightKey + kEscKey +
                          "N\n");
  ASSERT_EQ(session.run(run_complex), 0) << session.transcript();
  const std::string& transcript = session.transcript();
  EXPECT_NE(transcript.find("* Check Input : Type N if error ? N\n* Order of N(s) : ? 0\n"), std::string::npos);
  EXPECT_NE(transcript.find("* Check Input : Type N if error ? n\n* Order of N(s) : ? 0\n"), std::string::npos);
  EXPECT_EQ(count_of(transcript, "* Order of N(s) : "), 3u);
  EXPECT_EQ(count_of(transcript, "G(s)=K*N(s)/D(s)"), 1u);  // the title is not shown again
  EXPECT_EQ(count_of(transcript, "\f"), 1u);                // nor the screen cleared
  // The polynomials entered last are the ones plotted: point 2 of 1/(s + 1).
  EXPECT_EQ(screen_text(session.graphics_screens().at(0), 16, 1, 12), "A =    -0.60");
}

TEST(ComplexDialogue, RedrawAsksTheGainAgainWithThePolynomialsKept) {
  ScriptedSession session(kFirstOrderLag + "First\n" + kRightKey + kEscKey + "y\n" + "-2\n1\n10\nSecond\n" + kLeftKey +
                          kEscKey + "N\n");
  ASSERT_EQ(session.run(run_complex), 0) << session.transcript();
  const std::string& transcript = session.transcript();
  const size_t redraw = transcript.find("Redrawing ? Type Y if yes ? y");
  ASSERT_NE(redraw, std::string::npos);
  EXPECT_NE(transcript.find("\n\n\n* Gain K : ? -2\n", redraw), std::string::npos);
  EXPECT_EQ(count_of(transcript, "* Order of N(s) : "), 1u);
  EXPECT_EQ(count_of(transcript, "CD( 1 )"), 1u);
  const std::vector<Tone> expected{{300, 5.0f}, {250, 5.0f}, {350, 5.0f}, {350, 7.0f}, {350, 5.0f}, {300, 5.0f},
                                   {250, 5.0f}, {350, 5.0f}, {350, 7.0f}, {250, 0.7f}, {350, 5.0f}};
  EXPECT_EQ(session.tones(), expected);

  ASSERT_EQ(session.graphics_screens().size(), 2u);
  const Screen& second = session.graphics_screens()[1];
  EXPECT_EQ(screen_text(second, 5, 32, 7), "Second ");
  // K = -2 from 1 rad/s: point 1 is -2/(1 + j), through the origin from 1/(1 + j).
  EXPECT_EQ(screen_text(second, 13, 1, 8), "K =  -2 ");
  EXPECT_EQ(screen_text(second, 14, 1, 15), "w =   1.000E+00");
  EXPECT_EQ(screen_text(second, 15, 1, 15), "R =   1.414E+00");
  EXPECT_EQ(screen_text(second, 16, 1, 12), "A =   135.00");
}

TEST(ComplexDialogue, FailuresStopWithTheirStage) {
  const struct {
    std::string input;
    std::string message;
  } cases[] = {
      {"0\n1\n1\n1\n1\nY\n1\n0\n-10\nx\n", "Illegal function call in frequency range"},
      {"0\n-1\n1\nY\n1\n0\n0\nx\n", "Division by zero in computing G(jw)"},
      {"0\n1\n1\n0\n0\nY\n0\n0\n0\nx\n", "Overflow in computing G(jw)"},
  };
  for (const auto& c : cases) {
    ScriptedSession session(c.input);
    EXPECT_EQ(session.run(run_complex), 1) << c.input;
    EXPECT_NE(session.transcript().find("\n" + c.message + "\nHit any key to return to system\n"), std::string::npos)
        << session.transcript();
    EXPECT_TRUE(session.graphics_screens().empty()) << "stopped before the graphics screen: " << c.input;
    // Told on standard error too, and only that: the key after the message was read.
    EXPECT_EQ(session.errors(), "test: " + c.message + "\n") << c.input;
  }
}

// A constant G lies on an axis, or at the origin: its range of zero width
// is widened to -1 .. 1 before the margins, so the dots are drawn and the
// data list reads them (these sessions once stopped with "Overflow").
TEST(ComplexDialogue, AConstantGIsPlottedAndReadOut) {
  const struct {
    const char* name;
    std::string input;
    std::string magnitude, angle;
    double x;     // world x of the dots, all on the real axis at y = 21
    double axis;  // world x of the imaginary axis
  } cases[] = {
      {"G = 2: every im is 0", "0\n0\n2\n1\nY\n1\n0\n0\nConstant\n", "R =   2.000E+00", "A =     0.00", 280, -120},
      {"K = 0: every point at the origin", "0\n1\n1\n1\n1\nY\n0\n0\n0\nZero\n", "R =   0.000E+00", "A =   -90.00", 80,
       80},
  };
  for (const auto& c : cases) {
    ScriptedSession session(c.input + kRightKey + kLeavePlot);
    EXPECT_EQ(session.run(run_complex), 0) << c.name << "\n" << session.transcript();
    ASSERT_EQ(session.graphics_screens().size(), 1u) << c.name;
    const Screen& plot = session.graphics_screens()[0];
    EXPECT_EQ(screen_text(plot, 15, 1, 15), c.magnitude) << c.name;
    EXPECT_EQ(screen_text(plot, 16, 1, 12), c.angle) << c.name;
    EXPECT_TRUE(lit(plot, c.x, 21)) << c.name;
    EXPECT_TRUE(lit(plot, c.axis, -159)) << c.name;  // the imaginary axis reaches the top edge
  }
}

TEST(ComplexDialogue, InputEndingAtAQuestionEndsTheProgram) {
  ScriptedSession session(kFirstOrderLag + "Lag\n" + kRightKey);
  EXPECT_EQ(session.run(run_complex), 1);
  EXPECT_NE(session.errors().find("input ended"), std::string::npos);
}

}  // namespace
}  // namespace splane::complex
