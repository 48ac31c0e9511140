/*
 * Checks the landmark helpers by direct calls, and the Tab tour by whole plot runs. A run is fed
 * scripted keys, leaves the plot with ESC and answers n to the question after it; then its
 * picture, text rows, tones or transcript are examined. The expected marker position comes from a
 * second run that reaches the same point by arrow keys, so no reference picture is stored here.
 * The tour cases share one four-point request whose middle landmark has no plotted point.
 */
#include "common/plot_landmarks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "common/plot_cursor.h"
#include "common/testing/plot_test_support.h"

namespace splane {
namespace {

// Each key stands on a line of its own in the scripted input, hence the newline; ESC [ Z is what
// terminals send for Shift-Tab.
const std::string kTab = "\t\n";
const std::string kShiftTab = "\x1b[Z\n";
const Tone kEscTone{350, 5};

TEST(NearestPoint, IsTheNearestAlongTheAxisAndNoneBeyondThePlottedPoints) {
  struct Case {
    const char* name;
    PlottedAxis axis;
    double at;
    std::optional<int> point;
  };
  const PlottedAxis even{{0, 1, 2, 3, 4}, false};
  // Points are numbered by position, not by value: 0.9 is nearest the value 1, which stands at
  // element 3 and so is point 4.
  const PlottedAxis downward{{4, 3, 2, 1, 0}, false};
  // Distances are taken in the logarithm: log10 of 0.25 is about -0.6, nearer -1 than 0, so point
  // 2. Zero has no finite logarithm and gets no point.
  const PlottedAxis decades{{0.01, 0.1, 1, 10, 100}, true};
  // The margin at the ends is pinned from both sides: 4 + 1e-7 still counts as the last point,
  // 4.01 does not.
  const Case cases[] = {
      {"between two, nearer the lower", even, 1.4, 2},
      {"between two, nearer the upper", even, 1.6, 3},
      {"on the first", even, 0, 1},
      {"on the last", even, 4, 5},
      {"the last in single precision", even, 4 + 1e-7, 5},
      {"below", even, -0.01, std::nullopt},
      {"above", even, 4.01, std::nullopt},
      {"a grid running downward", downward, 0.9, 4},
      // 0.4 is nearer 0.1 than 1 in w, but nearer 1 in log w.
      {"a logarithmic grid", decades, 0.4, 3},
      {"a logarithmic grid, lower", decades, 0.25, 2},
      {"w = 0 on a logarithmic grid", decades, 0, std::nullopt},
      {"not a number", even, NAN, std::nullopt},
      {"no points", PlottedAxis{}, 1, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(nearest_point(c.axis, c.at), c.point) << c.name;
}

TEST(LandmarkText, FiguresHaveFiveDigitsAndTheClosedLoopLineFitsItsRows) {
  EXPECT_EQ(figure_text(0.445745698), "0.44575");
  EXPECT_EQ(figure_text(6.0000000001), "6");
  EXPECT_EQ(figure_text(-123456.7), "-1.2346e+05");
  // Negative zero must come out without its sign.
  EXPECT_EQ(figure_text(-0.0), "0");
  // The first line is exactly 23 characters long, so a line that just fills the width must not be
  // broken earlier.
  EXPECT_EQ(wrapped("none: the response does not settle", kLandmarkColumns),
            (std::vector<std::string>{"none: the response does", "not settle"}));
  // The longest closed-loop line takes four rows of the columns left of
  // the plot, from row 2 to row 5.
  const std::vector<std::string> longest = wrapped(
      "Closed loop: unstable: 12 poles in the right half-plane, 12 poles on the imaginary axis", kLandmarkColumns);
  EXPECT_EQ(longest.size(), 4u);
  for (const std::string& line : longest) EXPECT_LE(line.size(), size_t(kLandmarkColumns)) << line;
}

// Four points at x = 0.5 ... 3.5 (scaled to x = -91.43, 45.71, 182.86, 320),
// a landmark near point 3, one beyond the plot, one near point 2.
PlotRequest four_points_with_landmarks() {
  PlotRequest request = request_of(PlotStyle::framed, {{0.5, 1}, {1.5, -2}, {2.5, 4}, {3.5, 3}});
  // The landmarks are supplied by a callable, not as a finished value. Their order here is the
  // order of the tour, on which the expected results below depend.
  request.landmarks = [] {
    return PlotLandmarks{{{"Peak", {"t = 2.4 s", "y = 4.1"}, 3},
                          {"Settling time, 2 %", {"ts = 9 s", "beyond the plot"}, std::nullopt},
                          {"Gain crossover 1 of 2", {"w = 1.4", "PM = 10 deg", "DM = 0.1 s"}, 2}},
                         "Closed loop: stable"};
  };
  return request;
}

// The picture as the arrow keys leave it with the marker on `index`.
Bitmap picture_with_marker_on(int index) {
  // The cursor starts on point 1, so point `index` takes index - 1 presses of Right; index 3 takes
  // two. The index must be at least 1.
  PlotRun walked(repeated(kRightKey, index - 1) + kEscKey + "n\n");
  PlotRequest request = four_points_with_landmarks();
  walked.show(request);
  return walked.picture().bitmap();
}

// Compares point by point with no tolerance, so a marker one point off is enough to fail.
bool same_points(const Bitmap& a, const Bitmap& b) {
  for (int r = 0; r < kBitmapHeight; ++r) {
    for (int c = 0; c < kBitmapWidth; ++c) {
      if (a.point(c, r) != b.point(c, r)) return false;
    }
  }
  return true;
}

// The six rows that hold a landmark's name and figures, cut to the text columns so that nothing of
// the plot area gets in.
std::vector<std::string> panel(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 17; row <= 22; ++row) rows.push_back(screen_text(screen, row, 1, kLandmarkColumns));
  return rows;
}

// Fills a text up to the panel's width, as the screen rows are read back with their blanks. The
// text must not be longer than kLandmarkColumns, since the subtraction is unsigned.
std::string padded(const std::string& text) { return text + std::string(kLandmarkColumns - text.size(), ' '); }

TEST(PlotLandmarks, TabStepsTheMarkerToEachLandmarkAndShowsItsFigures) {
  struct Case {
    const char* name;
    std::string keys;
    int index;  // the point under the marker at the end
    std::vector<std::string> panel;
  };
  // The blank rows are part of the expectation: when the tour goes from the crossover's four rows
  // to the peak's three, the fourth must have been cleared.
  const std::string blank(kLandmarkColumns, ' ');
  const std::vector<std::string> peak = {padded("Peak"), padded("t = 2.4 s"), padded("y = 4.1"), blank, blank, blank};
  const std::vector<std::string> settling = {
      padded("Settling time, 2 %"), padded("ts = 9 s"), padded("beyond the plot"), blank, blank, blank};
  const std::vector<std::string> crossover = {
      padded("Gain crossover 1 of 2"), padded("w = 1.4"), padded("PM = 10 deg"), padded("DM = 0.1 s"), blank, blank};
  const Case cases[] = {
      {"Tab to the first", kTab, 3, peak},
      // Beyond the plotted range: listed, and the marker stays on point 3.
      {"Tab to one beyond the plot", kTab + kTab, 3, settling},
      {"Tab to the third, a shorter landmark after a longer one", kTab + kTab + kTab, 2, crossover},
      {"Tab round from the last to the first", kTab + kTab + kTab + kTab, 3, peak},
      {"Shift-Tab first goes to the last", kShiftTab, 2, crossover},
      // Back to the one beyond the plot: the marker stays on the crossover's point.
      {"Shift-Tab back", kTab + kTab + kTab + kShiftTab, 2, settling},
      {"an arrow after a Tab moves on from the landmark's point", kTab + kRightKey, 4, peak},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotRun run(c.keys + kEscKey + "n\n");
    PlotRequest request = four_points_with_landmarks();
    run.show(request);
    const Screen& screen = run.picture();
    // The reference run never presses Tab, so this also requires that the tour changes nothing in
    // the bitmap except the marker's place.
    EXPECT_TRUE(same_points(screen.bitmap(), picture_with_marker_on(c.index)));
    EXPECT_EQ(panel(screen), c.panel);
    // The closed-loop line appears at the first Tab and must still be there after further steps,
    // whichever direction came first.
    EXPECT_EQ(screen_text(screen, 2, 1, 20), "Closed loop: stable ");
    // The read-out of the point under the marker, as after an arrow key.
    EXPECT_EQ(screen_text(screen, 15, 1, 15), "X =  " + format_picture("##.###^^^^", request.data.x[c.index]));
    // ESC gives the only tone; stepping to a landmark is silent, even to one beyond the plot.
    EXPECT_EQ(run.tones(), std::vector<Tone>{kEscTone});
    EXPECT_EQ(screen_text(screen, 25, 1, 26), ": Tab Shift-Tab  landmarks");
  }
}

TEST(PlotLandmarks, APlotWithoutLandmarksTakesTabAsAnyOtherKey) {
  PlotRun tab(kTab + kShiftTab + kEscKey + "n\n");
  // M stands for a key without a meaning at the plot; equal transcripts show that Tab and
  // Shift-Tab are treated the same way.
  PlotRun other("M\nM\n" + kEscKey + "n\n");
  PlotRequest request = request_of(PlotStyle::framed, {{0.5, 1}, {1.5, -2}, {2.5, 4}, {3.5, 3}});
  // Copied before either run, so that both start from the same request.
  PlotRequest same = request;
  tab.show(request);
  other.show(same);
  EXPECT_EQ(tab.transcript(), other.transcript());
  // The key hint must be absent too, and the marker still on the first point, x = 0.5.
  EXPECT_EQ(screen_text(tab.picture(), 25, 1, 26), std::string(26, ' '));
  EXPECT_EQ(screen_text(tab.picture(), 15, 1, 15), "X =   5.000E-01");
}

}  // namespace
}  // namespace splane
