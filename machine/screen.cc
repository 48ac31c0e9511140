/*
 * Keeps the text grid, the cursor and the bitmap in step, and tells the observer of characters,
 * line ends, wraps, erasures, clears and mode switches. Moving the cursor with locate is not
 * reported.
 */
#include "machine/screen.h"

namespace splane {

char32_t visible_character(char32_t c) {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return kReplacementCharacter;
  return c;
}

void Screen::clear() {
  for (auto& line : cells_) line.fill(0);
  bitmap_.clear();
  row_ = 1;
  column_ = 1;
  if (observer_) observer_->on_clear();
}

void Screen::set_mode(ScreenMode mode) {
  const ScreenMode from = mode_;
  // Comes before the emptying below, because an observer may still want the old picture; a switch
  // to the mode already set is reported and empties the screen too.
  if (observer_) observer_->on_mode(*this, from, mode);
  mode_ = mode;
  for (auto& line : cells_) line.fill(0);
  bitmap_.clear();
  row_ = 1;
  column_ = 1;
}

void Screen::locate(int row, int column) {
  row_ = row < 1 ? 1 : (row > kTextRows ? kTextRows : row);
  column_ = column < 1 ? 1 : (column > kTextColumns ? kTextColumns : column);
}

void Screen::next_row() {
  column_ = 1;
  if (row_ < kTextRows) {
    ++row_;
    return;
  }
  // The picture stays where it was drawn: on the graphics screen the last
  // row takes a line end by going back to its own start.
  if (mode_ == ScreenMode::graphics) return;
  for (int r = 1; r < kTextRows; ++r) cells_[r - 1] = cells_[r];
  cells_[kTextRows - 1].fill(0);
}

void Screen::put_character(char32_t c) {
  // The wrap waits for the next character: 80 characters and a line end take one row, not two.
  if (column_ > kTextColumns) {
    if (observer_) observer_->on_wrap();
    next_row();
  }
  c = visible_character(c);
  cells_[row_ - 1][column_ - 1] = c;
  if (mode_ == ScreenMode::graphics) bitmap_.clear_cell(row_, column_);
  if (observer_) observer_->on_character(c);
  ++column_;
}

void Screen::line_end() {
  if (observer_) observer_->on_line_end();
  next_row();
}

void Screen::backspace() {
  // Erasing stops at column 1 and does not go back to the row above, even after a wrap.
  if (column_ == 1) return;
  --column_;
  cells_[row_ - 1][column_ - 1] = 0;
  if (mode_ == ScreenMode::graphics) bitmap_.clear_cell(row_, column_);
  if (observer_) observer_->on_backspace();
}

}  // namespace splane
