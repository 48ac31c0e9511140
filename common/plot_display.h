// The plot display of timeresp, gainphase and complex: show_plot scales the
// computed points into the plot area of the graphics screen, draws them
// framed with ticks or in the complex plane with axes through the origin,
// prints the title and labels in the text grid, runs the plot cursor until
// ESC and asks the end question.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "common/console.h"
#include "common/plot_landmarks.h"
#include "common/real.h"

namespace splane {

enum class PlotStyle { framed, complex_plane };
enum class EndQuestion { repeat, redraw };

// Room for the most points any program plots (complex: 200) and the 102
// grid points timeresp may compute.
inline constexpr int kPlotCapacity = 202;

// Unscaled points as the program computed them, elements 1 to N.
struct PlotData {
  std::array<Real, kPlotCapacity + 1> x{};
  std::array<Real, kPlotCapacity + 1> y{};
};

// A read-out of the program's own, called by the cursor with the number of
// the point under the marker; it only prints.
using Readout = std::function<void(Console&, int index)>;

struct PlotRequest {
  PlotStyle style = PlotStyle::framed;
  PlotData data;
  int count = 0;
  bool askTitles = false;
  std::string title;
  std::string xLabel;
  std::string yLabel;
  bool xGiven = false;
  Real xGivenLow;
  Real xGivenHigh;
  bool indexAsX = false;
  std::string xReadLabel;
  Readout readout;  // empty: the framed read-out
  // Makes the plot's landmarks, at the first Tab: the figures cost more
  // than the rest of a session, and most plots are left without one. None:
  // Tab is a key like any other.
  std::function<PlotLandmarks()> landmarks;
  EndQuestion endQuestion = EndQuestion::repeat;
};

// The data values on the left, right, bottom and top edges of the plot area.
// Under indexAsX the x range is the scale of point numbers, 0 to 100.
struct PlotRange {
  Real xLow, xHigh, yLow, yHigh;
};

// World coordinates of the N points, kept for the cursor.
struct ScaledPoints {
  std::array<Real, kPlotCapacity + 1> sx{};
  std::array<Real, kPlotCapacity + 1> sy{};
};

// The plot area in world coordinates (y grows downward): data values at
// xLow, xHigh, yHigh and yLow fall on its left, right, top and bottom edges.
inline constexpr double kPlotLeft = -160;
inline constexpr double kPlotRight = 320;
inline constexpr double kPlotTop = -159;
inline constexpr double kPlotBottom = 201;

// A range of zero width is widened first (to 0 .. 2v around a value v, or to
// -1 .. 1 around 0), then y, and x in the complex plane, get their margins.
PlotRange find_ranges(const PlotRequest& request);
ScaledPoints scale_point(const PlotRequest& request, const PlotRange& range);

// The repeat question on the text screen, or the redraw question on the
// graphics screen before the switch back; true for exactly "Y" or "y".
bool end_question(Console& console, EndQuestion kind);

// The whole display; true when the end question was answered "Y" or "y".
// The caller names the stage in a failure stop (in_stage).
bool show_plot(Console& console, PlotRequest& request);

}  // namespace splane
