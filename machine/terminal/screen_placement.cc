/*
 * Takes the first of `rooms` that holds all occupied rows and columns, else the last one with the
 * hint set; the other functions make and write that hint.
 */
#include "machine/terminal/screen_placement.h"

#include <algorithm>

#include "machine/terminal/escape_sequences.h"

namespace splane {

Placement place_screen(HeldCells held, std::optional<int> typing_row, std::span<const ScaleRoom> rooms,
                       int window_rows) {
  for (const ScaleRoom& room : rooms) {
    // Columns first: a narrow window leaves out only empty columns or none.
    if (held.right > room.columns) continue;
    const std::optional<int> first = first_row_holding(held, room.rows);
    // Starting at row 1, a 40-row room shows 25 rows, not 40.
    if (first) return {room.scale, *first, std::min(room.rows, kTextRows + 1 - *first), false};
  }
  Placement placement{rooms.empty() ? ViewScale{} : rooms.back().scale, 1, std::clamp(window_rows - 1, 0, kTextRows),
                      true};
  if (typing_row && window_rows < kTextRows && placement.rows >= 1 && *typing_row > placement.rows) {
    // A line typed on row 25 with 19 rows to show gives 7, so rows 7 to 25.
    placement.first_row = *typing_row - placement.rows + 1;
  }
  return placement;
}

std::string enlarge_hint(int columns, int rows) {
  return "Enlarge the terminal to " + std::to_string(columns) + " x " + std::to_string(rows) +
         " to see the whole screen";
}

void append_hint(std::string& out, std::string_view hint, int window_columns) {
  out += kSelectGraphicRenditionReverse;
  // A negative width would turn into a huge count and let the whole hint through.
  out += hint.substr(0, static_cast<size_t>(std::max(window_columns, 0)));
  out += kSelectGraphicRenditionReset;
}

}  // namespace splane
