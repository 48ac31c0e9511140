// The part of the screen that holds something: the cells that do not show
// a blank. A window with fewer rows than the screen shows the band of rows
// around it, so what is left out is only rows that show nothing.
#pragma once

#include <optional>

#include "machine/model/screen.h"

namespace splane {

// The rows from `top` to `bottom` and the columns up to `right` hold all
// that the screen shows; all 0 when it shows nothing.
struct HeldCells {
  int top = 0;
  int bottom = 0;
  int right = 0;
  friend bool operator==(const HeldCells&, const HeldCells&) = default;
};

// What the screen holds, with the row of a line being typed, whose cursor
// may stand on a blank row.
HeldCells held_cells(const Screen& screen, std::optional<int> typing_row);

// The first row of the screen in a window that shows `rows` whole rows of
// it, when the held rows fit: the top of the held rows, but never so far
// down that the window's last row passes the screen's last row, so that
// what a program writes later below them (its question on the last row)
// shows without moving the band. nullopt when the held rows do not fit.
std::optional<int> first_row_holding(HeldCells held, int rows);

}  // namespace splane
