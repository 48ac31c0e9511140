// Where a window shows the graphics screen, one rule for every view: the
// largest scale at which the rows that hold something (held_cells.h) fit
// the window, from the first row that shows them; where they fit at no
// scale, the top rows at the smallest scale with the hint on the window's
// last row, and while a line is typed below those rows in a window too
// short for the screen, the rows that end at the line's row, so the
// question and the answer stay in sight. A window of full height keeps the
// top rows, even where the hint, for want of columns, covers the last one.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "machine/terminal/held_cells.h"

namespace splane {

// How many terminal cells (or, for a pixel view, pixels) show one cell (or
// one pixel) of the screen, across and down.
struct ViewScale {
  int across = 1;
  int down = 1;
  friend bool operator==(const ViewScale&, const ViewScale&) = default;
};

// One scale a view can show the screen at, and the whole rows and columns
// of the screen the window holds at it.
struct ScaleRoom {
  ViewScale scale;
  int rows = 0;
  int columns = 0;
};

struct Placement {
  ViewScale scale;
  int first_row = 1;     // the screen row on the window's first row
  int rows = kTextRows;  // screen rows shown from it
  bool hint = false;     // the window's last row shows the hint
  friend bool operator==(const Placement&, const Placement&) = default;
};

// `rooms` from the largest scale to the smallest; `window_rows` is the
// screen rows the window holds at the smallest scale, the hint's row among
// them.
Placement place_screen(HeldCells held, std::optional<int> typing_row, std::span<const ScaleRoom> rooms,
                       int window_rows);

// The hint of a window whose cells are as large as the screen's.
inline constexpr std::string_view kEnlargeHint = "Enlarge the terminal to 80 x 25 to see the whole screen";

// The hint naming the window size in cells that holds the whole screen.
std::string enlarge_hint(int columns, int rows);

// Appends the hint where the cursor stands, at the start of the window's
// last row: in reverse video, cut to the window's width.
void append_hint(std::string& out, std::string_view hint, int window_columns);

}  // namespace splane
