#include "machine/terminal/braille_view.h"

#include <algorithm>

#include "machine/model/utf8.h"
#include "machine/terminal/cell_glyph.h"
#include "machine/terminal/escape_sequences.h"

namespace splane {
namespace {

// Glyphs every terminal draws one column wide. After any other glyph the
// cursor's column is not known for sure (a wide or an ambiguous character),
// so the next cell is addressed afresh and no cell ever shifts.
bool is_one_column(char32_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0x2800 && c <= 0x28FF); }

void append_number(std::string& out, int n) { out += std::to_string(n); }

void append_cursor_position(std::string& out, int row, int column) {
  out += kControlSequenceIntroducer;
  append_number(out, row);
  if (column > 1) {
    out += ';';
    append_number(out, column);
  }
  out += kCursorPosition;
}

// Where the terminal's cursor stands, when that is known.
struct Pen {
  int row = 0;
  int column = 0;
  bool known = false;
};

}  // namespace

void BrailleView::reset() {
  for (auto& row : shown_) row.fill(U' ');
  typing_row_.reset();
  first_row_ = 1;
}

int BrailleView::shown_rows() const { return fits() ? kTextRows : std::clamp(size_.rows - 1, 0, kTextRows); }

int BrailleView::first_row_for(std::optional<int> typing_row) const {
  // A window of full height keeps the top rows, even where the hint, for
  // want of columns, covers the last one.
  const int rows = shown_rows();
  if (!typing_row || size_.rows >= kTextRows || rows < 1 || *typing_row <= rows) return 1;
  return *typing_row - rows + 1;
}

bool BrailleView::visible(int row, int column) const {
  return row >= first_row_ && row < first_row_ + shown_rows() && column <= std::min(size_.columns, kTextColumns);
}

namespace {

// Moves the pen to a cell by the shortest of: rewriting the unchanged cells
// in between, stepping forward, or addressing the cell.
// The pen's row is a screen row; `first_row` is the screen row on the
// terminal's first row.
void move_pen(std::string& out, Pen& pen, int row, int column, const CellGlyphs& shown, int first_row) {
  if (pen.known && pen.row == row && pen.column == column) return;
  if (pen.known && pen.row == row && pen.column < column) {
    std::string gap;
    bool plain = true;
    for (int c = pen.column; c < column && plain; ++c) {
      const char32_t g = shown[row - 1][c - 1];
      plain = is_one_column(g);
      append_utf8(gap, g);
    }
    const std::string forward =
        std::string(kControlSequenceIntroducer) + std::to_string(column - pen.column) + kCursorForward;
    out += plain && gap.size() <= forward.size() ? gap : forward;
  } else {
    append_cursor_position(out, row - first_row + 1, column);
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
  const bool band_moves = first_row_for(typing_row_) != first_row_;
  Pen pen;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const char32_t glyph = terminal_glyph(cell_glyph(screen, row, column));
      char32_t& shown = shown_[row - 1][column - 1];
      if (glyph == shown) continue;
      shown = glyph;
      if (band_moves || !visible(row, column)) continue;
      move_pen(out, pen, row, column, shown_, first_row_);
      put_glyph(out, pen, glyph, size_.columns);
    }
  }
  if (band_moves) redraw(out);
}

void BrailleView::redraw(std::string& out) {
  first_row_ = first_row_for(typing_row_);
  append_clear_terminal(out);
  Pen pen;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const char32_t glyph = shown_[row - 1][column - 1];
      if (glyph == U' ' || !visible(row, column)) continue;
      move_pen(out, pen, row, column, shown_, first_row_);
      put_glyph(out, pen, glyph, size_.columns);
    }
  }
  if (fits() || size_.rows < 1) return;
  append_cursor_position(out, size_.rows, 1);
  out += kSelectGraphicRenditionReverse;
  out += kEnlargeHint.substr(0, static_cast<size_t>(std::max(size_.columns, 0)));
  out += kSelectGraphicRenditionReset;
}

}  // namespace splane
