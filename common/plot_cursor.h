// The plot cursor: a small cross, the marker, that the left and right arrow
// keys step from point to point along the plotted data, with the values of
// the point under it read out beside the plot after every key until ESC.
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

// Takes the marker away from its point and sets it on the next point in the
// direction of `step` (+1 or -1); at either end a short tone, and the marker
// stays on the end point.
void move_cursor(Console& console, PlotCursor& cursor, const ScaledPoints& points, int count, int step);

// x and y of the point as the program computed them, under the x label of
// the request and "Y = ", in the fixed width of "##.###^^^^".
void framed_readout(Console& console, const PlotRequest& request, int index);

// Sample cross, key help, marker on point 1, then the key loop until ESC.
void run_cursor(Console& console, const PlotRequest& request, const ScaledPoints& points, int count);

}  // namespace splane
