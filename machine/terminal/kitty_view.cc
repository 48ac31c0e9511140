/*
 * Turns a screen into kitty image commands, appended to the caller's string. An update builds the
 * new picture and finds the held cells, then place_for picks a scale and a band of rows. If that
 * place is already in use, single rows are sent; otherwise redraw deletes, clears and sends the
 * whole band. Both paths go through append_row, which cuts the row from shown_ and marks it in
 * placed_, so shown_ must hold the new picture first. A new size takes effect at the next update
 * or redraw.
 */
#include "machine/terminal/kitty_view.h"

#include <algorithm>

#include "machine/pictures/kitty.h"
#include "machine/terminal/braille_view.h"
#include "machine/terminal/escape_sequences.h"

namespace splane {
namespace {

constexpr int kCellPixelWidth = 8 * kSixelPointWidth;
constexpr int kCellPixelHeight = 8 * kSixelPointHeight;

// One offset serves both pictures, so they must have the same size; rows count from 1.
bool row_differs(const Raster& a, const Raster& b, int row) {
  const auto begin = static_cast<std::ptrdiff_t>(row - 1) * kCellPixelHeight * a.width;
  const auto end = begin + static_cast<std::ptrdiff_t>(kCellPixelHeight * a.width);
  return !std::equal(a.points.begin() + begin, a.points.begin() + end, b.points.begin() + begin);
}

// The first `width` pixels of the text row's pixel rows, as an image of its own.
Raster row_picture(const Raster& picture, int row, int width) {
  Raster part{width, kCellPixelHeight, {}};
  part.points.reserve(static_cast<size_t>(width) * kCellPixelHeight);
  for (int y = (row - 1) * kCellPixelHeight; y < row * kCellPixelHeight; ++y) {
    const auto start = picture.points.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
    part.points.insert(part.points.end(), start, start + width);
  }
  return part;
}

void append_cursor_position(std::string& out, int row, int column) {
  out += kControlSequenceIntroducer;
  out += std::to_string(row) + ';' + std::to_string(column);
  out += kCursorPosition;
}

}  // namespace

// The picture shown is made at the first reset, update or redraw, so a
// view that is never used costs nothing.
KittyView::KittyView() = default;

void KittyView::reset() {
  shown_ = blank_pixel_picture();
  line_cursor_.reset();
  held_ = {};
  place_ = {};
  // With no row marked as placed, the next update sends even the rows that are still blank.
  placed_.fill(false);
}

KittyView::Place KittyView::place_for() const {
  // The largest scale is tried first. With rows 4 to 24 held, a window of 49 rows and 240 columns
  // fails at 3 (49 / 3 = 16 rows) and fits at 2, with 24 rows from row 2.
  for (int k = std::max(1, size_.columns / kTextColumns); k >= 1; --k) {
    if (held_.right > size_.columns / k) continue;
    const std::optional<int> first = first_row_holding(held_, size_.rows / k);
    if (first) return {k, *first, std::min(size_.rows / k, kTextRows + 1 - *first), false};
  }
  // The last row is left for the hint: a window of 20 rows shows 19, and a line typed on row 25
  // moves the first row to 25 - 19 + 1 = 7.
  Place place{1, 1, std::clamp(size_.rows - 1, 0, kTextRows), true};
  if (line_cursor_ && place.rows >= 1 && line_cursor_->row > place.rows) {
    place.first_row = line_cursor_->row - place.rows + 1;
  }
  return place;
}

int KittyView::shown_columns() const { return std::clamp(size_.columns / place_.scale, 0, kTextColumns); }

void KittyView::append_row(std::string& out, int row) {
  const int k = place_.scale;
  append_cursor_position(out, (row - place_.first_row) * k + 1, 1);
  const int columns = shown_columns();
  const Raster part = row_picture(shown_, row, columns * kCellPixelWidth);
  append_kitty_image(out, part, {0, part.height}, kFirstRowImage + row, {columns * k, k});
  placed_[static_cast<size_t>(row)] = true;
}

void KittyView::update(const Screen& screen, std::optional<LineCursor> line_cursor, std::string& out) {
  if (shown_.points.empty()) reset();
  Raster next = pixel_picture(screen, line_cursor);
  line_cursor_ = line_cursor;
  held_ = held_cells(screen, line_cursor ? std::optional<int>(line_cursor->row) : std::nullopt);
  if (place_for() != place_) {
    // redraw sends rows from shown_ and sets place_ itself, so the new picture must be stored
    // before the call.
    shown_ = std::move(next);
    redraw(out);
    return;
  }
  std::array<bool, kTextRows + 1> changed{};
  const int last_row = place_.first_row + place_.rows;
  // The rows are compared before shown_ is overwritten, as the old picture is gone after that.
  for (int row = place_.first_row; row < last_row; ++row) changed[row] = row_differs(shown_, next, row);
  shown_ = std::move(next);
  for (int row = place_.first_row; row < last_row; ++row) {
    if (changed[static_cast<size_t>(row)] || !placed_[static_cast<size_t>(row)]) append_row(out, row);
  }
}

void KittyView::redraw(std::string& out) {
  if (shown_.points.empty()) reset();
  // Deletion goes by the marks of the old band, so it comes before append_row sets new ones.
  remove_images(out);
  place_ = place_for();
  append_clear_terminal(out);
  if (shown_columns() > 0) {
    for (int row = place_.first_row; row < place_.first_row + place_.rows; ++row) append_row(out, row);
  }
  if (!place_.hint || size_.rows < 1) return;
  append_cursor_position(out, size_.rows, 1);
  out += kSelectGraphicRenditionReverse;
  // The cut keeps the hint within the window's width, and max keeps a negative width from becoming
  // a huge size_t.
  out += kEnlargeHint.substr(0, static_cast<size_t>(std::max(size_.columns, 0)));
  out += kSelectGraphicRenditionReset;
}

void KittyView::remove_images(std::string& out) {
  for (int row = 1; row <= kTextRows; ++row) {
    // Skipping unmarked rows makes a second call append nothing.
    if (!placed_[static_cast<size_t>(row)]) continue;
    append_kitty_delete(out, kFirstRowImage + row);
    placed_[static_cast<size_t>(row)] = false;
  }
}

}  // namespace splane
