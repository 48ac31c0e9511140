/*
 * Scans the screen for cells that are not blank and works out where a window of a given height
 * must start to show all their rows.
 */
#include "machine/terminal/held_cells.h"

#include <algorithm>

#include "machine/terminal/cell_glyph.h"

namespace splane {

HeldCells held_cells(const Screen& screen, std::optional<int> typing_row) {
  HeldCells held;
  const auto hold_row = [&](int row) {
    // Rows count from 1, so a top of 0 means nothing is held yet.
    held.top = held.top == 0 ? row : std::min(held.top, row);
    held.bottom = std::max(held.bottom, row);
  };
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      if (cell_glyph(screen, row, column) == U' ') continue;
      hold_row(row);
      held.right = std::max(held.right, column);
    }
  }
  if (typing_row) hold_row(std::clamp(*typing_row, 1, kTextRows));
  return held;
}

std::optional<int> first_row_holding(HeldCells held, int rows) {
  if (held.top == 0) return 1;
  if (held.bottom - held.top + 1 > rows) return std::nullopt;
  // With rows 4 to 24 held and 24 rows to show, min(4, 25 - 24 + 1) gives 2.
  return std::min(held.top, std::max(1, kTextRows - rows + 1));
}

}  // namespace splane
