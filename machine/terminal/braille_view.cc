#include "machine/terminal/braille_view.h"

#include <algorithm>

#include "machine/model/utf8.h"
#include "machine/terminal/escape_sequences.h"
#include "machine/terminal/held_cells.h"

namespace splane {
namespace {

// Glyphs every terminal draws one column wide. After any other glyph the
// cursor's column is not known for sure (a wide or an ambiguous character),
// so the next cell is addressed afresh and no cell ever shifts.
bool is_one_column(char32_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0x2800 && c <= 0x28FF); }

// The column is left out where it is the first.
void append_cursor_position(std::string& out, int row, int column) {
  if (column > 1) {
    append_control_sequence(out, kCursorPosition, {row, column});
  } else {
    append_control_sequence(out, kCursorPosition, {row});
  }
}

// Where the terminal's cursor stands, when that is known.
struct Pen {
  int row = 0;
  int column = 0;
  bool known = false;
};

}  // namespace

void BrailleView::reset() {
  screen_ = Screen();
  shown_ = BrailleCells();
  typing_row_.reset();
  line_cursor_.reset();
  place_ = {};
}

Placement BrailleView::place_for() const {
  // Braille rows two terminal rows high, else one; the columns as wide as
  // the window allows.
  const int across = braille_across(size_.columns);
  const ScaleRoom rooms[] = {{{across, 2}, size_.rows / 2, size_.columns / across},
                             {{across, 1}, size_.rows, size_.columns / across}};
  return place_screen(held_cells(screen_, typing_row_), typing_row_, rooms, size_.rows);
}

bool BrailleView::visible(int row, int column) const {
  return row >= place_.first_row && row < place_.first_row + place_.rows &&
         terminal_column(row, column) <= std::min(size_.columns, shown_.columns());
}

namespace {

// Moves the pen to a cell of the scaled grid by the shortest of: rewriting
// the unchanged cells in between, stepping forward, or addressing the cell.
// `skipped` is the number of grid rows above the terminal's first row.
void move_pen(std::string& out, Pen& pen, int row, int column, const BrailleCells& shown, int skipped) {
  if (pen.known && pen.row == row && pen.column == column) return;
  if (pen.known && pen.row == row && pen.column < column) {
    std::string gap;
    bool plain = true;
    for (int c = pen.column; c < column && plain; ++c) {
      const char32_t g = shown.glyph(row, c);
      plain = is_one_column(g);
      append_utf8(gap, g);
    }
    std::string forward;
    append_control_sequence(forward, kCursorForward, {column - pen.column});
    out += plain && gap.size() <= forward.size() ? gap : forward;
  } else {
    append_cursor_position(out, row - skipped, column);
  }
  pen = {row, column, true};
}

// Writes a glyph under the pen. At the terminal's last column the cursor
// waits to wrap, so its place is no longer known.
void put_glyph(std::string& out, Pen& pen, char32_t glyph, int terminal_columns) {
  append_utf8(out, glyph);
  pen.known = is_one_column(glyph) && pen.column < terminal_columns;
  ++pen.column;
}

}  // namespace

void BrailleView::update(const Screen& screen, std::string& out) {
  screen_ = screen;
  screen_.forget_events();
  const Placement place = place_for();
  BrailleCells next(screen_, {place.scale.across, place.scale.down});
  if (place != place_) {
    shown_ = std::move(next);
    place_ = place;
    paint(out);
    return;
  }
  const int skipped = (place_.first_row - 1) * place_.scale.down;
  const int last_row = skipped + place_.rows * place_.scale.down;
  const int last_column = std::min(size_.columns, next.columns());
  Pen pen;
  for (int row = skipped + 1; row <= last_row; ++row) {
    for (int column = 1; column <= last_column; ++column) {
      const char32_t glyph = next.glyph(row, column);
      if (glyph == shown_.glyph(row, column)) continue;
      move_pen(out, pen, row, column, next, skipped);
      put_glyph(out, pen, glyph, size_.columns);
    }
  }
  shown_ = std::move(next);
}

void BrailleView::update(const Screen& screen, std::optional<LineCursor> line_cursor, std::string& out) {
  follow(line_cursor ? std::optional<int>(line_cursor->row) : std::nullopt);
  line_cursor_ = line_cursor;
  update(screen, out);
  show_line_cursor(out);
}

void BrailleView::redraw(std::string& out) {
  place_ = place_for();
  shown_ = BrailleCells(screen_, {place_.scale.across, place_.scale.down});
  paint(out);
  show_line_cursor(out);
}

void BrailleView::end_line(std::string& out) {
  line_cursor_.reset();
  out += kHideCursor;
}

void BrailleView::leave(std::string& out) { append_leave_graphics(out, false); }

void BrailleView::show_line_cursor(std::string& out) const {
  if (!line_cursor_) return;
  const LineCursor cursor = *line_cursor_;
  if (!visible(cursor.row, cursor.column)) {
    out += kHideCursor;
    return;
  }
  append_control_sequence(out, kCursorPosition, {terminal_row(cursor.row), terminal_column(cursor.row, cursor.column)});
  out += kShowCursor;
}

void BrailleView::paint(std::string& out) const {
  append_clear_terminal(out);
  const int skipped = (place_.first_row - 1) * place_.scale.down;
  const int last_row = skipped + place_.rows * place_.scale.down;
  const int last_column = std::min(size_.columns, shown_.columns());
  Pen pen;
  for (int row = skipped + 1; row <= last_row; ++row) {
    for (int column = 1; column <= last_column; ++column) {
      const char32_t glyph = shown_.glyph(row, column);
      if (glyph == U' ') continue;
      move_pen(out, pen, row, column, shown_, skipped);
      put_glyph(out, pen, glyph, size_.columns);
    }
  }
  if (!place_.hint || size_.rows < 1) return;
  append_cursor_position(out, size_.rows, 1);
  append_hint(out, kEnlargeHint, size_.columns);
}

}  // namespace splane
