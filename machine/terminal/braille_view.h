// The graphics screen on a character terminal, one braille glyph or
// character a cell. The view keeps a copy of what the terminal shows, cell
// by cell, so an update sends only the cells that changed.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "machine/model/screen.h"
#include "machine/terminal/terminal_size.h"

namespace splane {

// Shown when the terminal cannot hold the whole 80 x 25 screen.
inline constexpr std::string_view kEnlargeHint = "Enlarge the terminal to 80 x 25 to see the whole screen";

using CellGlyphs = std::array<std::array<char32_t, kTextColumns>, kTextRows>;

// On a terminal with fewer rows than the screen, the view shows the rows
// from the top; while a line is typed below them, it shows instead the
// band of rows that ends at the line's row, so the question and the answer
// stay in sight.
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
  // shown has moved, the whole view painted again once.
  void update(const Screen& screen, std::string& out);
  // Appends the bytes that clear the terminal and paint what it shows again,
  // as much as fits and, when the terminal is too small, the hint.
  void redraw(std::string& out);
  // Whether the terminal holds the whole screen.
  bool fits() const { return size_.rows >= kTextRows && size_.columns >= kTextColumns; }
  // Whether the cell is inside the part of the screen the terminal shows.
  bool visible(int row, int column) const;
  // The terminal row that shows a screen row.
  int terminal_row(int row) const { return row - first_row_ + 1; }

 private:
  // Rows of the screen the terminal has room for.
  int shown_rows() const;
  // The first screen row shown, for a line typed on the given row.
  int first_row_for(std::optional<int> typing_row) const;

  CellGlyphs shown_{};
  TerminalSize size_;
  std::optional<int> typing_row_;
  int first_row_ = 1;
};

}  // namespace splane
