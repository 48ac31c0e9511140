#include "machine/terminal/sixel_view.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "machine/terminal/escape_sequences.h"

namespace splane {
namespace {

// The last row of sixels of the whole picture reaches this far down.
constexpr int kPictureSixelHeight = (kSixelPictureHeight + kPixelsPerSixel - 1) / kPixelsPerSixel * kPixelsPerSixel;

// To the first column of a row, the row left out where it is the first.
void append_cursor_to_row(std::string& out, int row) {
  if (row > 1) {
    append_control_sequence(out, kCursorPosition, {row});
  } else {
    append_control_sequence(out, kCursorPosition, {});
  }
}

}  // namespace

void append_sixel_image(std::string& out, const Raster& picture, int top, int bottom, int width) {
  // Aspect 1:1 from the raster attributes that follow; P2 = 0, so a
  // terminal takes the image for opaque and drops what it covers instead
  // of keeping it beneath.
  out += kSixelImageStart;
  append_sixel_data(out, picture, top, bottom, width);
  out += kStringTerminator;
}

std::vector<PixelBand> changed_bands(const std::vector<bool>& changed, int unit, PixelBand rows) {
  std::vector<PixelBand> bands;
  for (int top = rows.top; top < rows.bottom; top += unit) {
    const int bottom = std::min(top + unit, rows.bottom);
    if (std::none_of(changed.begin() + top, changed.begin() + bottom, [](bool row) { return row; })) continue;
    if (!bands.empty() && bands.back().bottom == top) {
      bands.back().bottom = bottom;
    } else {
      bands.push_back({top, bottom});
    }
  }
  return bands;
}

namespace {

// Pixel rows of the picture per text row of the screen.
constexpr int kTextRowHeight = 8 * kSixelPointHeight;
// And pixel columns per text column.
constexpr int kTextColumnWidth = 8 * kSixelPointWidth;

// Terminal pixel rows one part of a band's image is made of: one row of
// sixels, so a part holds at most kPixelsPerSixel rows of the scaled width.
constexpr int kRowsPerPart = kPixelsPerSixel;

// Terminal pixel rows [top, bottom) of the band from `first_row` on and its
// first `width` columns of the picture, each pixel of the picture a square
// of scale x scale pixels.
Raster scaled_part(const PixelPicture& picture, int first_row, int top, int bottom, int width, int scale) {
  Raster part{width * scale, bottom - top, {}};
  part.points.reserve(static_cast<size_t>(part.width) * part.height);
  for (int row = top; row < bottom; ++row) {
    for (int column = 0; column < part.width; ++column) {
      part.points.push_back(picture.pixel(column / scale, first_row + row / scale) ? 1 : 0);
    }
  }
  return part;
}

}  // namespace

SixelView::SixelView(PictureColours colours, std::optional<PixelSize> limit) : colours_(colours), limit_(limit) {}

void SixelView::enter(std::string& out) { out += kSetSixelCursorRightOfImage; }

void SixelView::leave(std::string& out) { append_leave_graphics(out, true); }

void SixelView::reset() {
  painted_ = false;
  line_cursor_.reset();
  held_ = {};
  layout_ = layout_for();
}

void SixelView::resize(TerminalSize size, std::optional<CellSize> cell) {
  size_ = size;
  cell_ = cell;
}

int SixelView::drawable_width() const {
  const int window = size_.columns * cell_->width;
  return limit_ ? std::min(window, limit_->width) : window;
}

int SixelView::drawable_height(int rows) const {
  const int window = rows * cell_->height;
  return limit_ ? std::min(window, limit_->height) : window;
}

int SixelView::picture_rows(int scale) const {
  // A row of sixels that reached past the bottom of the window would
  // scroll the picture up.
  const int step = std::lcm(kPixelsPerSixel, scale);
  return drawable_height(size_.rows) / step * step / scale;
}

Placement SixelView::placement_for(HeldCells held, std::optional<int> typing_row) const {
  const int window_width = drawable_width();
  std::vector<ScaleRoom> rooms;
  // A picture larger than the terminal's limit would not be drawn at all.
  int largest = std::max(window_width / kSixelPictureWidth, 1);
  if (limit_) largest = std::min(largest, std::max(limit_->height / kSixelPictureHeight, 1));
  for (int scale = largest; scale >= 1; --scale) {
    rooms.push_back({{scale, scale}, picture_rows(scale) / kTextRowHeight, window_width / (scale * kTextColumnWidth)});
  }
  return place_screen(held, typing_row, rooms, drawable_height(size_.rows) / kTextRowHeight);
}

bool SixelView::would_fit(HeldCells held, std::optional<int> typing_row) const {
  return !cell_ || !placement_for(held, typing_row).hint;
}

SixelView::Layout SixelView::layout_for() const {
  if (!cell_) return {};
  const std::optional<int> typing_row = line_cursor_ ? std::optional<int>(line_cursor_->row) : std::nullopt;
  const Placement placement = placement_for(held_, typing_row);
  if (placement.hint) return hinted_layout();
  const int scale = placement.scale.across;
  const int top = (placement.first_row - 1) * kTextRowHeight;
  return {scale, top, std::min(picture_rows(scale), kSixelPictureHeight - top),
          std::min(drawable_width() / scale, kSixelPictureWidth), false};
}

SixelView::Layout SixelView::hinted_layout() const {
  const int above_hint = drawable_height(std::max(size_.rows - 1, 0));
  const int height = std::min(above_hint / kPixelsPerSixel * kPixelsPerSixel, kSixelPictureHeight);
  Layout layout{1, 0, height, std::clamp(drawable_width(), 0, kSixelPictureWidth), true};
  // Only a window too short for the picture moves it; one that is only too
  // narrow keeps the top, as does one without room for a single text row.
  if (!line_cursor_ || size_.rows * cell_->height >= kPictureSixelHeight) return layout;
  const int cursor_bottom = kTextRowHeight * line_cursor_->row;
  if (cursor_bottom <= height || height < cell_->height) return layout;
  // Whole text rows off the top, so the bands still start on text rows.
  layout.top = (cursor_bottom - height + cell_->height - 1) / cell_->height * cell_->height;
  layout.height = std::min(height, kSixelPictureHeight - layout.top);
  return layout;
}

int SixelView::band_unit() const {
  if (!cell_) return kSixelPictureHeight;
  return std::lcm(std::lcm(cell_->height, kPixelsPerSixel), layout_.scale);
}

void SixelView::append_band(std::string& out, PixelBand band) const {
  const int scale = layout_.scale;
  append_cursor_to_row(out, cell_ ? 1 + (band.top - layout_.top) * scale / cell_->height : 1);
  const int height = (band.bottom - band.top) * scale;
  out += kSixelImageStart;
  append_sixel_header(out, layout_.width * scale, height, colours_);
  for (int top = 0; top < height; top += kRowsPerPart) {
    const int bottom = std::min(top + kRowsPerPart, height);
    const Raster part = scaled_part(*picture_, band.top, top, bottom, layout_.width, scale);
    append_sixel_rows(out, part, 0, part.height, part.width, top == 0);
  }
  out += kStringTerminator;
}

void SixelView::update(const Screen& screen, std::optional<LineCursor> line_cursor, std::string& out) {
  if (!picture_) picture_.emplace();
  const bool changed = picture_->follow(screen, line_cursor);
  line_cursor_ = line_cursor;
  held_ = held_cells(screen, line_cursor ? std::optional<int>(line_cursor->row) : std::nullopt);
  const Layout layout = layout_for();
  if (layout != layout_ || !painted_) {
    layout_ = layout;
    paint(out);
    return;
  }
  if (!changed) return;
  std::vector<bool> rows_changed(kSixelPictureHeight);
  for (int row = 0; row < kSixelPictureHeight; ++row) rows_changed[row] = picture_->row_changed(row, layout_.width);
  const PixelBand rows{layout_.top, layout_.top + layout_.height};
  for (const PixelBand& band : changed_bands(rows_changed, band_unit() / layout_.scale, rows)) {
    append_band(out, band);
  }
}

void SixelView::redraw(std::string& out) {
  layout_ = layout_for();
  // Before the first update since the terminal was cleared there is
  // nothing to show: that update paints the picture, once.
  if (!painted_) {
    append_clear_terminal(out);
    return;
  }
  paint(out);
}

void SixelView::paint(std::string& out) {
  painted_ = true;
  append_clear_terminal(out);
  if (layout_.height > 0 && layout_.width > 0) {
    append_band(out, {layout_.top, layout_.top + layout_.height});
  }
  if (!layout_.hint || size_.rows < 1) return;
  append_control_sequence(out, kCursorPosition, {size_.rows});
  append_hint(out, sixel_enlarge_hint(*cell_), size_.columns);
}

std::optional<ScreenPoint> SixelView::point_at(PointerSpot spot) const {
  if (!cell_) return std::nullopt;
  const double across = spot.column * cell_->width / layout_.scale;
  const double down = spot.row * cell_->height / layout_.scale;
  if (across < 0 || down < 0 || across >= layout_.width || down >= layout_.height) return std::nullopt;
  return ScreenPoint{static_cast<int>(std::floor(across / kSixelPointWidth)),
                     static_cast<int>(std::floor((layout_.top + down) / kSixelPointHeight))};
}

std::string sixel_enlarge_hint(CellSize cell) {
  const int columns = (kSixelPictureWidth + cell.width - 1) / cell.width;
  const int rows = (kPictureSixelHeight + cell.height - 1) / cell.height;
  return enlarge_hint(columns, rows);
}

}  // namespace splane
