/*
 * Keeps the last screen and line cursor so either view can take over, and weighs the two before
 * each update or redraw. A changed choice goes through switch_view, which paints everything;
 * otherwise the call passes to the view shown.
 */
#include "machine/terminal/sixel_or_braille_view.h"

#include "machine/terminal/escape_sequences.h"
#include "machine/terminal/screen_placement.h"

namespace splane {

SixelOrBrailleView::SixelOrBrailleView(PictureColours colours, std::optional<PixelSize> limit)
    : sixel_(colours, limit) {}

void SixelOrBrailleView::reset() {
  sixel_.reset();
  braille_view_.reset();
  braille_ = false;
  screen_.reset();
  line_cursor_.reset();
}

void SixelOrBrailleView::resize(TerminalSize size, std::optional<CellSize> cell) {
  size_ = size;
  sixel_.resize(size, cell);
  braille_view_.resize(size, cell);
}

bool SixelOrBrailleView::braille_fits_better() const {
  if (!screen_) return false;
  const std::optional<int> typing_row = line_cursor_ ? std::optional<int>(line_cursor_->row) : std::nullopt;
  const HeldCells held = held_cells(*screen_, typing_row);
  // At 80 columns of 6 pixels, 480 pixels hold only 60 text columns of 8, while the cells hold all
  // 80.
  if (sixel_.would_fit(held, typing_row)) return false;
  const ScaleRoom one_cell_a_cell[] = {{{1, 1}, size_.rows, size_.columns}};
  return !place_screen(held, typing_row, one_cell_a_cell, size_.rows).hint;
}

void SixelOrBrailleView::switch_view(std::string& out) {
  braille_ = !braille_;
  // Without this the view would send only changes against a picture the terminal no longer shows.
  shown().reset();
  shown().redraw(out);
  // The braille view shows the terminal's cursor while a line is typed;
  // the picture draws its own.
  if (!braille_) out += kHideCursor;
  // A screen is present here: without one the choice is the picture, which reset also goes back
  // to.
  shown().update(*screen_, line_cursor_, out);
}

void SixelOrBrailleView::update(const Screen& screen, std::optional<LineCursor> line_cursor, std::string& out) {
  screen_ = screen;
  screen_->forget_events();
  line_cursor_ = line_cursor;
  if (braille_fits_better() != braille_) {
    switch_view(out);
    return;
  }
  shown().update(screen, line_cursor, out);
}

void SixelOrBrailleView::redraw(std::string& out) {
  if (braille_fits_better() != braille_) {
    switch_view(out);
    return;
  }
  shown().redraw(out);
}

void SixelOrBrailleView::end_line(std::string& out) { shown().end_line(out); }

}  // namespace splane
