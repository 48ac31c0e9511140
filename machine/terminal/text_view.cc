#include "machine/terminal/text_view.h"

#include <algorithm>

#include "machine/model/utf8.h"
#include "machine/model/visible_text.h"
#include "machine/terminal/cell_glyph.h"
#include "machine/terminal/escape_sequences.h"

namespace splane {

std::string text_clear(TerminalSize size) {
  // From the cursor's row, as many line feeds as the terminal has rows
  // scroll exactly the rows above and at the cursor off the top.
  std::string out(static_cast<size_t>(std::max(size.rows, 1)), '\n');
  out += kCursorHome;
  return out;
}

std::string transcript_row(const Screen& screen, int row) {
  int last = kTextColumns;
  while (last > 0 && cell_glyph(screen, row, last) == U' ') --last;
  std::string line;
  for (int column = 1; column <= last; ++column) append_utf8(line, visible_character(cell_glyph(screen, row, column)));
  return line;
}

TypedTextView::Place TypedTextView::place_of(int answer_row, int screen_column) const {
  const int folds = (kTextColumns + columns_ - 1) / columns_;
  return {answer_row * folds + (screen_column - 1) / columns_, (screen_column - 1) % columns_ + 1, false};
}

TypedTextView::Place TypedTextView::place_of(size_t index) const {
  return place_of(rows_[index], shown_[index].place.column);
}

void TypedTextView::go_to(Place place, std::string& out) {
  if (*at_ == place) return;
  const int lines = place.line - at_->line;
  if (lines != 0) append_control_sequence(out, lines < 0 ? kCursorUp : kCursorDown, {lines < 0 ? -lines : lines});
  append_control_sequence(out, kCursorCharacterAbsolute, {place.column});
  at_ = place;
}

void TypedTextView::go_to_end(std::string& out) {
  // With nothing shown, the cursor is where the answer begins already.
  if (shown_.empty()) return;
  const Place last = place_of(shown_.size() - 1);
  if (last.column < columns_) {
    go_to({last.line, last.column + 1, false}, out);
    return;
  }
  // Just after the last column of a line the terminal keeps its cursor
  // waiting to wrap, a state no cursor movement reaches: the last glyph is
  // written again.
  if (*at_ == Place{last.line, last.column, true}) return;
  go_to(last, out);
  write(shown_.back(), rows_.back(), out);
}

void TypedTextView::write(const AnswerCell& cell, int answer_row, std::string& out) {
  const Place place = place_of(answer_row, cell.place.column);
  if (cell.wrapped && *at_ != place && place.line == at_->line + 1 && place.column == 1) {
    // A line end, as the transcript keeps the screen's wraps.
    out += kNewLine;
    at_ = Place{place.line, 1, false};
  } else if (at_->pending && place.line == at_->line + 1 && place.column == 1) {
    at_ = place;  // the terminal folds the line itself
  } else {
    go_to(place, out);
  }
  append_utf8(out, visible_character(cell.character));
  at_ = place.column == columns_ ? Place{place.line, place.column, true} : Place{place.line, place.column + 1, false};
}

void TypedTextView::update(const std::vector<AnswerCell>& cells, size_t cursor, TerminalSize size, std::string& out) {
  if (!at_) {
    if (cells.empty()) return;
    columns_ = size.columns >= 1 && size.columns < kTextColumns ? size.columns : kTextColumns;
    // A first character that wrapped was typed at the end of a full row.
    at_ = cells[0].wrapped ? Place{place_of(0, kTextColumns).line, columns_, true} : place_of(0, cells[0].place.column);
  }
  size_t kept = 0;
  while (kept < shown_.size() && kept < cells.size() && shown_[kept].character == cells[kept].character &&
         shown_[kept].wrapped == cells[kept].wrapped && shown_[kept].place.column == cells[kept].place.column) {
    ++kept;
  }
  if (kept < shown_.size()) {
    go_to(place_of(kept), out);
    out += kEraseInDisplayBelow;
    shown_.resize(kept);
    rows_.resize(kept);
  }
  if (kept < cells.size()) {
    go_to_end(out);
    for (size_t i = kept; i < cells.size(); ++i) {
      const int row = (rows_.empty() ? 0 : rows_.back()) + (cells[i].wrapped ? 1 : 0);
      write(cells[i], row, out);
      shown_.push_back(cells[i]);
      rows_.push_back(row);
    }
  }
  if (cursor < shown_.size()) {
    go_to(place_of(cursor), out);
  } else {
    go_to_end(out);
  }
}

void TypedTextView::reset() {
  shown_.clear();
  rows_.clear();
  at_.reset();
}

}  // namespace splane
