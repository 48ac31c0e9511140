#include "machine/terminal/kitty_view.h"

#include <algorithm>

#include <vector>

#include "machine/pictures/kitty.h"
#include "machine/pictures/sixel.h"
#include "machine/terminal/escape_sequences.h"

namespace splane {
namespace {

constexpr int kCellPixelWidth = 8 * kSixelPointWidth;
constexpr int kCellPixelHeight = 8 * kSixelPointHeight;

bool row_changed(const PixelPicture& picture, int row) {
  for (int y = (row - 1) * kCellPixelHeight; y < row * kCellPixelHeight; ++y) {
    if (picture.row_changed(y, kSixelPictureWidth)) return true;
  }
  return false;
}

// The first `width` pixels of the text row's rows of points, one pixel row
// a row of points, as an image of its own: the terminal scales it to the
// cells anyway, and half the rows are half the work to compress.
Raster row_picture(const PixelPicture& picture, int row, int width) {
  Raster part{width, 8, {}};
  part.points.reserve(static_cast<size_t>(width) * 8);
  for (int y = (row - 1) * kCellPixelHeight; y < row * kCellPixelHeight; y += kSixelPointHeight) {
    for (int x = 0; x < width; ++x) part.points.push_back(picture.pixel(x, y) ? 1 : 0);
  }
  return part;
}

// Row and column both written, each image placed at its row's first cell.
void append_cursor_position(std::string& out, int row, int column) {
  append_control_sequence(out, kCursorPosition, {row, column});
}

}  // namespace

KittyView::KittyView(PictureColours colours) : colours_(colours) {}

void KittyView::reset() {
  painted_ = false;
  line_cursor_.reset();
  held_ = {};
  place_ = {};
  placed_.fill(false);
}

Placement KittyView::place_for() const {
  std::vector<ScaleRoom> rooms;
  for (int k = std::max(1, size_.columns / kTextColumns); k >= 1; --k) {
    rooms.push_back({{k, k}, size_.rows / k, size_.columns / k});
  }
  return place_screen(held_, line_cursor_ ? std::optional<int>(line_cursor_->row) : std::nullopt, rooms, size_.rows);
}

int KittyView::shown_columns() const { return std::clamp(size_.columns / place_.scale.across, 0, kTextColumns); }

void KittyView::append_row(std::string& out, int row) {
  const int k = place_.scale.across;
  append_cursor_position(out, (row - place_.first_row) * k + 1, 1);
  const int columns = shown_columns();
  const Raster part = row_picture(*picture_, row, columns * kCellPixelWidth);
  append_kitty_image(out, part, {0, part.height}, kFirstRowImage + row, {columns * k, k}, colours_);
  placed_[static_cast<size_t>(row)] = true;
}

void KittyView::update(const Screen& screen, std::optional<LineCursor> line_cursor, std::string& out) {
  if (!picture_) picture_.emplace();
  const bool changed = picture_->follow(screen, line_cursor);
  line_cursor_ = line_cursor;
  held_ = held_cells(screen, line_cursor ? std::optional<int>(line_cursor->row) : std::nullopt);
  if (!painted_ || place_for() != place_) {
    painted_ = true;
    redraw(out);
    return;
  }
  const int last_row = place_.first_row + place_.rows;
  for (int row = place_.first_row; row < last_row; ++row) {
    if ((changed && row_changed(*picture_, row)) || !placed_[static_cast<size_t>(row)]) append_row(out, row);
  }
}

void KittyView::redraw(std::string& out) {
  remove_images(out);
  place_ = place_for();
  append_clear_terminal(out);
  // Before the first update since the terminal was cleared there is no
  // picture to place: that update places every row, once.
  if (!painted_) return;
  if (shown_columns() > 0) {
    for (int row = place_.first_row; row < place_.first_row + place_.rows; ++row) append_row(out, row);
  }
  if (!place_.hint || size_.rows < 1) return;
  append_cursor_position(out, size_.rows, 1);
  append_hint(out, kEnlargeHint, size_.columns);
}

void KittyView::leave(std::string& out) {
  remove_images(out);
  append_leave_graphics(out, false);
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
