// The graphics screen on a character terminal, in braille glyphs and the
// screen's characters. The view keeps a copy of what the terminal shows,
// cell by cell, so an update sends only the cells that changed.
#pragma once

#include <optional>
#include <string>

#include "machine/model/screen.h"
#include "machine/terminal/braille_scale.h"
#include "machine/terminal/terminal_size.h"

namespace splane {

// Shown on the last row when the window cannot hold all that the screen shows.
inline constexpr std::string_view kEnlargeHint = "Enlarge the terminal to 80 x 25 to see the whole screen";

// A window with fewer rows than the screen shows the band of rows that
// holds something (held_cells.h), so the empty rows go first; only where
// what the screen holds does not fit does the view show the rows from the
// top, with the hint on the last row, and while a line is typed below
// them, the band of rows that ends at the line's row, so the question and
// the answer stay in sight. A window with twice the columns or the rows of
// the screen, or more, shows it at a scale (braille_scale.h), from the top
// left corner like the picture of the sixel view rather than centred: the
// places stay those of the screen times the scale, and a window that grows
// short of the next scale moves nothing that is shown.
class BrailleView {
 public:
  // The terminal has just been cleared: every cell shows a blank.
  void reset();
  void resize(TerminalSize size) { size_ = size; }
  TerminalSize size() const { return size_; }
  // The row of the line being typed (nullopt while none is), kept in sight
  // from the next update or redraw on.
  void follow(std::optional<int> typing_row) { typing_row_ = typing_row; }
  // Appends the bytes that bring the terminal up to the screen: only the
  // cells that changed since the last update, or, where the band of rows
  // shown or the scale changes, the whole view painted again once.
  void update(const Screen& screen, std::string& out);
  // Appends the bytes that clear the terminal and paint the screen again
  // at the window's size, as much as fits and, when what the screen holds
  // does not fit, the hint.
  void redraw(std::string& out);
  // Whether the window shows all that the screen holds.
  bool fits() const { return !place_.hint; }
  BrailleScale scale() const { return place_.scale; }
  // Whether the cell is inside the part of the screen the terminal shows.
  bool visible(int row, int column) const;
  // The terminal row and column that show a cell of the screen.
  int terminal_row(int row) const { return (row - place_.first_row) * place_.scale.down + 1; }
  int terminal_column(int row, int column) const { return shown_.place(row, column); }

 private:
  // How the window shows the screen.
  struct Place {
    BrailleScale scale;
    int first_row = 1;  // the screen row on the terminal's first row
    bool hint = false;
    friend bool operator==(const Place&, const Place&) = default;
  };
  Place place_for() const;
  // Rows of the screen shown.
  int shown_rows() const;
  void paint(std::string& out) const;

  Screen screen_;  // as last updated, without its log
  BrailleCells shown_;
  TerminalSize size_;
  std::optional<int> typing_row_;
  Place place_;
};

}  // namespace splane
