/*
 * Turns mouse reports into fractional cell positions, and those into screen points through the
 * placement's scale and first row.
 */
#include "machine/terminal/pointer_spot.h"

#include <cmath>

#include "machine/model/bitmap.h"
#include "machine/model/screen.h"

namespace splane {
namespace {

// Points of the screen across and down one of its text cells.
constexpr int kCellPoints = kBitmapWidth / kTextColumns;

}  // namespace

PointerSpot spot_of_cell(int column, int row) { return {column - 0.5, row - 0.5}; }

// Half a pixel back from a count that starts at 1 is the pixel's middle.
PointerSpot spot_of_pixel(int x, int y, int cell_width, int cell_height) {
  return {(x - 0.5) / cell_width, (y - 0.5) / cell_height};
}

std::optional<ScreenPoint> point_in_cells(PointerSpot spot, const Placement& placement) {
  const double across = spot.column / placement.scale.across;
  const double down = spot.row / placement.scale.down;
  if (across < 0 || down < 0 || across >= kTextColumns || down >= placement.rows) return std::nullopt;
  // In cells of 10 x 20 at scale 1 from row 1, pixel (15, 35) is spot (1.45, 1.725), hence point
  // (11, 13).
  return ScreenPoint{static_cast<int>(std::floor(across * kCellPoints)),
                     static_cast<int>(std::floor((placement.first_row - 1 + down) * kCellPoints))};
}

}  // namespace splane
