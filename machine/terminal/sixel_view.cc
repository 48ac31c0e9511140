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

SixelView::SixelView() { reset(); }

void SixelView::reset() {
  shown_ = blank_pixel_picture();
  line_cursor_.reset();
  top_ = 0;
}

void SixelView::resize(TerminalSize size, std::optional<CellSize> cell) {
  size_ = size;
  cell_ = cell;
}

bool SixelView::fits() const {
  if (!cell_) return true;
  return size_.columns * cell_->width >= kSixelPictureWidth && size_.rows * cell_->height >= kPictureSixelHeight;
}

int SixelView::visible_width() const {
  if (!cell_) return kSixelPictureWidth;
  return std::clamp(size_.columns * cell_->width, 0, kSixelPictureWidth);
}

int SixelView::visible_height() const {
  if (fits()) return kSixelPictureHeight;
  // Whole rows of sixels above the hint's row: a row of sixels that reached
  // past the bottom of the window would scroll the picture up.
  const int above_hint = std::max(size_.rows - 1, 0) * cell_->height;
  return std::min(above_hint / kPixelsPerSixel * kPixelsPerSixel, kSixelPictureHeight);
}

int SixelView::top_for(std::optional<LineCursor> line_cursor) const {
  // Only a window too short for the picture moves it; one that is only too
  // narrow keeps the top, as does one without room for a single text row.
  if (!line_cursor || !cell_ || size_.rows * cell_->height >= kPictureSixelHeight) return 0;
  const int height = visible_height();
  const int cursor_bottom = 8 * line_cursor->row * kSixelPointHeight;
  if (cursor_bottom <= height || height < cell_->height) return 0;
  // Whole text rows off the top, so the bands still start on text rows.
  return (cursor_bottom - height + cell_->height - 1) / cell_->height * cell_->height;
}

PixelBand SixelView::visible_rows() const { return {top_, std::min(top_ + visible_height(), kSixelPictureHeight)}; }

int SixelView::band_unit() const {
  if (!cell_) return kSixelPictureHeight;
  return std::lcm(cell_->height, kPixelsPerSixel);
}

void SixelView::append_band(std::string& out, const Raster& picture, PixelBand band) const {
  append_cursor_position(out, cell_ ? 1 + (band.top - top_) / cell_->height : 1);
  append_sixel_image(out, picture, band.top, band.bottom, visible_width());
}

void SixelView::update(const Screen& screen, std::optional<LineCursor> line_cursor, std::string& out) {
  Raster next = pixel_picture(screen, line_cursor);
  line_cursor_ = line_cursor;
  if (top_for(line_cursor_) != top_) {
    shown_ = std::move(next);
    redraw(out);
    return;
  }
  for (const PixelBand& band : changed_bands(shown_, next, band_unit(), visible_width(), visible_rows())) {
    append_band(out, next, band);
  }
  shown_ = std::move(next);
}

void SixelView::redraw(std::string& out) {
  top_ = top_for(line_cursor_);
  append_clear_terminal(out);
  const PixelBand rows = visible_rows();
  if (rows.bottom > rows.top && visible_width() > 0) append_band(out, shown_, rows);
  if (fits() || size_.rows < 1) return;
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
