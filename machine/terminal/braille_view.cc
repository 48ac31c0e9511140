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
  screen_ = Screen();
  shown_ = BrailleCells();
  typing_row_.reset();
  place_ = {};
}

BrailleView::Place BrailleView::place_for() const {
  const HeldCells held = held_cells(screen_, typing_row_);
  BrailleScale scale{braille_across(size_.columns), 2};
  // Columns first: a narrow window leaves out only empty columns or none.
  const bool columns_fit = held.right <= size_.columns / scale.across;
  for (; columns_fit && scale.down >= 1; --scale.down) {
    const std::optional<int> first = first_row_holding(held, size_.rows / scale.down);
    if (first) return {scale, *first, false};
  }
  // What is held does not fit: the top rows, or, while a line is typed
  // below them, the rows that end at its row. A window of full height
  // keeps the top rows, even where the hint, for want of columns, covers
  // the last one.
  Place place{{scale.across, 1}, 1, true};
  const int rows = std::clamp(size_.rows - 1, 0, kTextRows);
  if (typing_row_ && size_.rows < kTextRows && rows >= 1 && *typing_row_ > rows) {
    place.first_row = *typing_row_ - rows + 1;
  }
  return place;
}

int BrailleView::shown_rows() const {
  if (place_.hint) return std::clamp(size_.rows - 1, 0, kTextRows);
  return std::min(size_.rows / place_.scale.down, kTextRows);
}

bool BrailleView::visible(int row, int column) const {
  return row >= place_.first_row && row < place_.first_row + shown_rows() &&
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
    const std::string forward =
        std::string(kControlSequenceIntroducer) + std::to_string(column - pen.column) + kCursorForward;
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
  const Place place = place_for();
  BrailleCells next(screen_, place.scale);
  if (place != place_) {
    shown_ = std::move(next);
    place_ = place;
    paint(out);
    return;
  }
  const int skipped = (place_.first_row - 1) * place_.scale.down;
  const int last_row = skipped + shown_rows() * place_.scale.down;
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

void BrailleView::redraw(std::string& out) {
  place_ = place_for();
  shown_ = BrailleCells(screen_, place_.scale);
  paint(out);
}

void BrailleView::paint(std::string& out) const {
  append_clear_terminal(out);
  const int skipped = (place_.first_row - 1) * place_.scale.down;
  const int last_row = skipped + shown_rows() * place_.scale.down;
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
  out += kSelectGraphicRenditionReverse;
  out += kEnlargeHint.substr(0, static_cast<size_t>(std::max(size_.columns, 0)));
  out += kSelectGraphicRenditionReset;
}

}  // namespace splane
