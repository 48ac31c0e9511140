// The graphics screen on a character terminal, in braille glyphs and the
// screen's characters. The view keeps a copy of what the terminal shows,
// cell by cell, so an update sends only the cells that changed.
#pragma once

#include <optional>
#include <string>

#include "machine/model/screen.h"
#include "machine/terminal/braille_scale.h"
#include "machine/terminal/graphics_view.h"
#include "machine/terminal/screen_placement.h"
#include "machine/terminal/terminal_size.h"

namespace splane {

// The rows shown are placed as screen_placement.h says. A window with
// twice the columns or the rows of the screen, or more, shows it at a
// scale (braille_scale.h), from the top left corner like the pixel views
// rather than centred: the places stay those of the screen times the
// scale, and a window that grows short of the next scale moves nothing
// that is shown. A line typed on the graphics screen shows the terminal's
// own cursor where the next character goes.
class BrailleView : public GraphicsView {
 public:
  void enter(std::string&) override {}
  // The terminal has just been cleared: every cell shows a blank.
  void reset() override;
  void resize(TerminalSize size) { size_ = size; }
  void resize(TerminalSize size, std::optional<CellSize>) override { resize(size); }
  TerminalSize size() const { return size_; }
  // The row of the line being typed (nullopt while none is), kept in sight
  // from the next update or redraw on.
  void follow(std::optional<int> typing_row) { typing_row_ = typing_row; }
  // Appends the bytes that bring the terminal up to the screen: only the
  // cells that changed since the last update, or, where the band of rows
  // shown or the scale changes, the whole view painted again once.
  void update(const Screen& screen, std::string& out);
  // The same, and the terminal's cursor at the line cursor, or hidden
  // where the window does not show its cell.
  void update(const Screen& screen, std::optional<LineCursor> line_cursor, std::string& out) override;
  void redraw(std::string& out) override;
  void end_line(std::string& out) override;
  void leave(std::string& out) override;
  bool places_images() const override { return false; }
  bool paints_in_colours() const override { return false; }
  void set_colours(const PictureColours&) override {}
  std::optional<ScreenPoint> point_at(PointerSpot spot) const override { return point_in_cells(spot, place_); }
  // Whether the window shows all that the screen holds.
  bool fits() const { return !place_.hint; }
  BrailleScale scale() const { return {place_.scale.across, place_.scale.down}; }
  // Whether the cell is inside the part of the screen the terminal shows.
  bool visible(int row, int column) const;
  // The terminal row and column that show a cell of the screen.
  int terminal_row(int row) const { return (row - place_.first_row) * place_.scale.down + 1; }
  int terminal_column(int row, int column) const { return shown_.place(row, column); }

 private:
  Placement place_for() const;
  void paint(std::string& out) const;
  void show_line_cursor(std::string& out) const;

  Screen screen_;  // as last updated, without its log
  BrailleCells shown_;
  TerminalSize size_;
  std::optional<int> typing_row_;
  std::optional<LineCursor> line_cursor_;
  Placement place_;
};

}  // namespace splane
