// The picture the pixel views (sixel, kitty) show: the graphics screen,
// each point kSixelPointWidth x kSixelPointHeight pixels, with the line
// cursor, while a line is typed on the graphics screen, as the bottom line
// of points of its cell.
//
// The picture follows the screen from one update to the next: the screen's
// points are read a cell (eight bytes) at a time and only the rows of
// points that changed are drawn again, so a cursor step costs in
// proportion to the rows it changed, and a key that changed nothing costs
// one pass over the screen's cells.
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
  const Raster& picture() const { return picture_; }
  // Whether pixel row `row` changed at the last follow within its first
  // `width` columns.
  bool row_changed(int row, int width) const;

 private:
  // The screen's points as eight to a byte, row by row, the leftmost point
  // in the high bit.
  std::vector<std::uint8_t> packed_;
  // By row of points: the first column that changed at the last follow,
  // kBitmapWidth where none did.
  std::vector<int> first_changed_;
  Raster picture_;
};

// The picture of the screen as the pixel views send it.
Raster pixel_picture(const Screen& screen, std::optional<LineCursor> line_cursor);

}  // namespace splane
