#include "machine/terminal/pixel_picture.h"

#include <cstdint>
#include <vector>

namespace splane {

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

}  // namespace splane
