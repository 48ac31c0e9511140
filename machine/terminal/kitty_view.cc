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

// Row and column both written, each image placed at its row's first cell.
void append_cursor_position(std::string& out, int row, int column) {
  append_control_sequence(out, kCursorPosition, {row, column});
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
    shown_ = std::move(next);
    redraw(out);
    return;
  }
  std::array<bool, kTextRows + 1> changed{};
  const int last_row = place_.first_row + place_.rows;
  for (int row = place_.first_row; row < last_row; ++row) changed[row] = row_differs(shown_, next, row);
  shown_ = std::move(next);
  for (int row = place_.first_row; row < last_row; ++row) {
    if (changed[static_cast<size_t>(row)] || !placed_[static_cast<size_t>(row)]) append_row(out, row);
  }
}

void KittyView::redraw(std::string& out) {
  if (shown_.points.empty()) reset();
  remove_images(out);
  place_ = place_for();
  append_clear_terminal(out);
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
    if (!placed_[static_cast<size_t>(row)]) continue;
    append_kitty_delete(out, kFirstRowImage + row);
    placed_[static_cast<size_t>(row)] = false;
  }
}

}  // namespace splane
