// The graphics screen as kitty graphics images: the 640 x 400 picture the
// sixel view sends, cut into one image per text row, each placed at its
// row's first cell and scaled by the terminal to the cells it covers. The
// picture therefore lines up with the text grid whatever size a cell has,
// and a big window shows it at a whole-number scale: k terminal cells for
// each cell of the screen, as many as fit.
//
// The view keeps a copy of what the terminal shows. An update resends only
// the rows that changed, each under its own image id, so the new image
// takes the place of the old one without a gap. A window too small for the
// picture shows the rows and columns that fit and, on its last row, how
// large it must be; while a line is typed below what fits, the rows shown
// end at the line's row.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "machine/model/screen.h"
#include "machine/pictures/raster.h"
#include "machine/terminal/held_cells.h"
#include "machine/terminal/sixel_view.h"
#include "machine/terminal/terminal_size.h"

namespace splane {

// Image ids of the text rows: row r is kFirstRowImage + r.
inline constexpr int kFirstRowImage = 100;

class KittyView {
 public:
  KittyView();
  // The terminal has just been cleared: it shows no image.
  void reset();
  void resize(TerminalSize size) { size_ = size; }
  // Appends the bytes that bring the terminal up to the screen: the rows
  // that changed, or, where the rows shown have moved, all of them again.
  void update(const Screen& screen, std::optional<LineCursor> line_cursor, std::string& out);
  // Appends the bytes that clear the terminal and place every row shown
  // again, and the hint when the window is too small.
  void redraw(std::string& out);
  // Appends the bytes that take every image placed off the terminal.
  void remove_images(std::string& out);
  // Terminal cells for one cell of the screen, each way, as the rows
  // shown now are placed.
  int scale() const { return place_.scale; }

 private:
  // Where the rows shown are: at a whole-number scale, the band of rows
  // that holds something, as the braille view places it; where that does
  // not fit, the top rows (or those ending at the line typed) and the hint.
  struct Place {
    int scale = 1;
    int first_row = 1;
    int rows = kTextRows;
    bool hint = false;
    friend bool operator==(const Place&, const Place&) = default;
  };
  Place place_for() const;
  int shown_columns() const;
  void append_row(std::string& out, int row);

  Raster shown_;
  TerminalSize size_;
  std::optional<LineCursor> line_cursor_;
  HeldCells held_;
  Place place_;
  std::array<bool, kTextRows + 1> placed_{};  // by row: an image of it is on the terminal
};

}  // namespace splane
