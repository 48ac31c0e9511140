// Where the mouse pointer stands on the window, and the point of the
// graphics screen under it, for a view that shows the screen's cells on
// whole terminal cells (braille, kitty).
#pragma once

#include <optional>

#include "machine/keyboard/key.h"
#include "machine/terminal/screen_placement.h"

namespace splane {

// Terminal cells from the window's top left corner, fractions of a cell
// included: a terminal that reports only the cell is taken to mean its
// middle.
struct PointerSpot {
  double column = 0;
  double row = 0;
};

// The spot of a report counted from 1 at the top left: in cells, or in
// pixels of cells `cell_width` x `cell_height`.
PointerSpot spot_of_cell(int column, int row);
PointerSpot spot_of_pixel(int x, int y, int cell_width, int cell_height);

// The screen point under the spot, where the window shows the screen as
// placed: each cell of the screen on `scale` terminal cells, the rows
// shown from its first row on. nullopt off what is shown.
std::optional<ScreenPoint> point_in_cells(PointerSpot spot, const Placement& placement);

}  // namespace splane
