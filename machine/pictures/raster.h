// A picture of the screen, point for point:
// the 640 x 200 points of the graphics screen with each cell's character
// drawn into its 8 x 8 points, or, in text mode, the 25 x 80 characters
// alone on the same 640 x 200 points.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/model/screen.h"

namespace splane {

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> points;  // row by row, one byte a point (0 or 1)

  bool point(int column, int row) const { return points[static_cast<size_t>(row) * width + column] != 0; }
};

// A cell that holds a character shows its glyph and nothing else: writing
// text cleared the cell's points first, so points drawn into the cell are
// not shown under it.
Raster raster_of(const Screen& screen);

}  // namespace splane
