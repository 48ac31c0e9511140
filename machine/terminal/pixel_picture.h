// The picture the pixel views (sixel, kitty) show: the graphics screen,
// each point kSixelPointWidth x kSixelPointHeight pixels, with the line
// cursor, while a line is typed on the graphics screen, as the bottom line
// of points of its cell.
//
// The picture follows the screen from one update to the next: the screen's
// points are read a cell (eight bytes) at a time and compared row by row
// with those shown, so a key that changed nothing costs one pass over the
// screen's cells. The picture is kept as the points themselves, a bit a
// point (16 KB); the views read its pixels from them band by band, so no
// copy of the whole picture, scaled or not, is ever held.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "machine/model/screen.h"
#include "machine/pictures/raster.h"
#include "machine/pictures/sixel.h"
#include "machine/terminal/graphics_view.h"

namespace splane {

class PixelPicture {
 public:
  // No point set: the picture of a cleared terminal.
  PixelPicture();
  // Brings the picture up to the screen; true where any point changed.
  bool follow(const Screen& screen, std::optional<LineCursor> line_cursor);
  // The pixel at `column`, `row` of the picture
  // (kSixelPictureWidth x kSixelPictureHeight).
  bool pixel(int column, int row) const {
    const size_t at = static_cast<size_t>(row / kSixelPointHeight) * kPackedRowBytes +
                      static_cast<size_t>(column / kSixelPointWidth / 8);
    return ((packed_[at] >> (7 - column / kSixelPointWidth % 8)) & 1u) != 0;
  }
  // The whole picture, one byte a pixel.
  Raster picture() const;
  // Whether pixel row `row` changed at the last follow within its first
  // `width` columns.
  bool row_changed(int row, int width) const;

 private:
  static constexpr int kPackedRowBytes = kBitmapWidth / 8;
  // The screen's points as eight to a byte, row by row, the leftmost point
  // in the high bit.
  std::vector<std::uint8_t> packed_;
  // By row of points: the first column that changed at the last follow,
  // kBitmapWidth where none did.
  std::vector<int> first_changed_;
};

// The picture of the screen as the pixel views send it.
Raster pixel_picture(const Screen& screen, std::optional<LineCursor> line_cursor);

}  // namespace splane
