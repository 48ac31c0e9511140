// The plot cursor: a small cross, the marker, that the left and right arrow
// keys (and the mouse wheel) step from point to point along the plotted
// data, the page keys and Ctrl with an arrow ten points at once, Home and
// End to the first and the last point, and a click to the point nearest
// it, with the values of the point under it read out beside the plot after
// every key until ESC.
#pragma once

#include <optional>
#include "common/console.h"
#include "common/plot_display.h"
#include "common/plot_landmarks.h"
#include "machine/model/bitmap.h"

namespace splane {

struct PlotCursor {
  int index = 1;                           // the point under the marker, 1 to N
  PointBlock marker;                       // the image of the cross, laid on the screen by exclusive-or
  std::optional<PlotLandmarks> landmarks;  // made at the first Tab
  LandmarkTour tour;                       // the landmark Tab showed last
};

// Draws the sample cross below the plot area and takes its image.
PointBlock make_marker(Bitmap& graphics);

// Takes the marker away from its point and sets it on point `wanted`; a
// point beyond either end gives a short tone, and the marker stays on the
// end point.
void move_cursor_to(Console& console, PlotCursor& cursor, const ScaledPoints& points, int count, int wanted);

// The same, `step` points on (negative: back).
void move_cursor(Console& console, PlotCursor& cursor, const ScaledPoints& points, int count, int step);

// The point a click on the screen means: the nearest across for a framed
// plot (the nearest on the screen among points equally near across), the
// nearest on the screen in the complex plane; the first of equally near
// ones.
int nearest_point(const Bitmap& graphics, PlotStyle style, const ScaledPoints& points, int count, ScreenPoint at);

// x and y of the point as the program computed them, under the x label of
// the request and "Y = ", in the fixed width of "##.###^^^^".
void framed_readout(Console& console, const PlotRequest& request, int index);

// Sample cross, key help, marker on point 1, then the key loop until ESC.
void run_cursor(Console& console, const PlotRequest& request, const ScaledPoints& points, int count);

}  // namespace splane
