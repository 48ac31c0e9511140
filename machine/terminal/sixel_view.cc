#include "machine/terminal/sixel_view.h"

#include <algorithm>
#include <numeric>

#include "machine/terminal/escape_sequences.h"

namespace splane {
namespace {

// The last row of sixels of the whole picture reaches this far down.
constexpr int kPictureSixelHeight = (kSixelPictureHeight + kPixelsPerSixel - 1) / kPixelsPerSixel * kPixelsPerSixel;

void append_cursor_position(std::string& out, int row) {
  out += kControlSequenceIntroducer;
  if (row > 1) out += std::to_string(row);
  out += kCursorPosition;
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

std::vector<PixelBand> changed_bands(const Raster& shown, const Raster& next, int unit, int width, PixelBand rows) {
  std::vector<PixelBand> bands;
  for (int top = rows.top; top < rows.bottom; top += unit) {
    const int bottom = std::min(top + unit, rows.bottom);
    bool changed = false;
    for (int row = top; row < bottom && !changed; ++row) {
      for (int column = 0; column < width && !changed; ++column) {
        changed = shown.point(column, row) != next.point(column, row);
      }
    }
    if (!changed) continue;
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

// Rows [band.top, band.bottom) and the first `width` columns of a picture,
// each pixel made a square of scale x scale pixels.
Raster scaled_rows(const Raster& picture, PixelBand band, int width, int scale) {
  Raster scaled{width * scale, (band.bottom - band.top) * scale, {}};
  scaled.points.resize(static_cast<size_t>(scaled.width) * scaled.height);
  for (int row = 0; row < scaled.height; ++row) {
    for (int column = 0; column < scaled.width; ++column) {
      scaled.points[static_cast<size_t>(row) * scaled.width + column] =
          picture.point(column / scale, band.top + row / scale) ? 1 : 0;
    }
  }
  return scaled;
}

}  // namespace
Raster blank_pixel_picture() {
  return Raster{kSixelPictureWidth, kSixelPictureHeight,
                std::vector<std::uint8_t>(static_cast<size_t>(kSixelPictureWidth) * kSixelPictureHeight, 0)};
}

Raster pixel_picture(const Screen& screen, std::optional<LineCursor> line_cursor) {
  Raster picture = sixel_picture(raster_of(screen));
  if (!line_cursor) return picture;
  const int top = (8 * line_cursor->row - 1) * kSixelPointHeight;
  const int left = 8 * (line_cursor->column - 1) * kSixelPointWidth;
  for (int row = top; row < top + kSixelPointHeight; ++row) {
    for (int column = left; column < left + 8 * kSixelPointWidth; ++column) {
      picture.points[static_cast<size_t>(row) * static_cast<size_t>(picture.width) + static_cast<size_t>(column)] = 1;
    }
  }
  return picture;
}

// The picture shown is made at the first reset, update or redraw, so a
// view that is never used costs nothing.
SixelView::SixelView() = default;

void SixelView::reset() {
  shown_ = blank_pixel_picture();
  line_cursor_.reset();
  held_ = {};
  layout_ = layout_for();
}

void SixelView::resize(TerminalSize size, std::optional<CellSize> cell) {
  size_ = size;
  cell_ = cell;
}

SixelView::Layout SixelView::layout_for() const {
  if (!cell_) return {};
  const int window_width = size_.columns * cell_->width;
  const int window_height = size_.rows * cell_->height;
  for (int scale = std::max(window_width / kSixelPictureWidth, 1); scale >= 1; --scale) {
    // Whole rows of sixels, and whole pixel rows of the picture at the
    // scale: a row of sixels that reached past the bottom of the window
    // would scroll the picture up.
    const int step = std::lcm(kPixelsPerSixel, scale);
    const int rows = window_height / step * step / scale;
    const bool columns_fit = scale > 1 || held_.right * 8 * kSixelPointWidth <= window_width;
    const std::optional<int> first = first_row_holding(held_, rows / kTextRowHeight);
    if (!columns_fit || !first) continue;
    const int top = (*first - 1) * kTextRowHeight;
    return {scale, top, std::min(rows, kSixelPictureHeight - top), std::min(window_width / scale, kSixelPictureWidth),
            false};
  }
  return hinted_layout();
}

SixelView::Layout SixelView::hinted_layout() const {
  const int above_hint = std::max(size_.rows - 1, 0) * cell_->height;
  const int height = std::min(above_hint / kPixelsPerSixel * kPixelsPerSixel, kSixelPictureHeight);
  Layout layout{1, 0, height, std::clamp(size_.columns * cell_->width, 0, kSixelPictureWidth), true};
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

void SixelView::append_band(std::string& out, const Raster& picture, PixelBand band) const {
  const int scale = layout_.scale;
  append_cursor_position(out, cell_ ? 1 + (band.top - layout_.top) * scale / cell_->height : 1);
  const Raster scaled = scaled_rows(picture, band, layout_.width, scale);
  append_sixel_image(out, scaled, 0, scaled.height, scaled.width);
}

void SixelView::update(const Screen& screen, std::optional<LineCursor> line_cursor, std::string& out) {
  if (shown_.points.empty()) reset();
  Raster next = pixel_picture(screen, line_cursor);
  line_cursor_ = line_cursor;
  held_ = held_cells(screen, line_cursor ? std::optional<int>(line_cursor->row) : std::nullopt);
  const Layout layout = layout_for();
  if (layout != layout_) {
    shown_ = std::move(next);
    layout_ = layout;
    paint(out);
    return;
  }
  const PixelBand rows{layout_.top, layout_.top + layout_.height};
  for (const PixelBand& band : changed_bands(shown_, next, band_unit() / layout_.scale, layout_.width, rows)) {
    append_band(out, next, band);
  }
  shown_ = std::move(next);
}

void SixelView::redraw(std::string& out) {
  if (shown_.points.empty()) reset();
  layout_ = layout_for();
  paint(out);
}

void SixelView::paint(std::string& out) const {
  append_clear_terminal(out);
  if (layout_.height > 0 && layout_.width > 0) {
    append_band(out, shown_, {layout_.top, layout_.top + layout_.height});
  }
  if (!layout_.hint || size_.rows < 1) return;
  out += kControlSequenceIntroducer;
  out += std::to_string(size_.rows);
  out += kCursorPosition;
  out += kSelectGraphicRenditionReverse;
  out += sixel_enlarge_hint(*cell_).substr(0, static_cast<size_t>(std::max(size_.columns, 0)));
  out += kSelectGraphicRenditionReset;
}

std::string sixel_enlarge_hint(CellSize cell) {
  const int columns = (kSixelPictureWidth + cell.width - 1) / cell.width;
  const int rows = (kPictureSixelHeight + cell.height - 1) / cell.height;
  return "Enlarge the terminal to " + std::to_string(columns) + " x " + std::to_string(rows) +
         " to see the whole screen";
}

}  // namespace splane
