/*
 * Builds the raster in two layers: the bitmap's points, in graphics mode only, then the glyph of
 * every cell that holds a character. The order matters, because draw_glyph writes clear points as
 * well as set ones and so replaces all 64 points of its cell.
 */
#include "machine/pictures/raster.h"

#include "machine/pictures/font8x8.h"

namespace splane {
namespace {

static_assert(8 * kTextRows == kBitmapHeight && 8 * kTextColumns == kBitmapWidth,
              "the text grid lies over the bitmap in cells of 8 x 8 points");

void draw_glyph(Raster& raster, int text_row, int text_column, const Glyph& glyph) {
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      // Bit 7 of a glyph row is its leftmost point.
      const bool on = (glyph[static_cast<size_t>(r)] >> (7 - c)) & 1u;
      // Text rows and columns count from 1, so cell (3, 5) starts at point row 16, column 32.
      const int row = 8 * (text_row - 1) + r;
      const int column = 8 * (text_column - 1) + c;
      raster.points[static_cast<size_t>(row) * raster.width + column] = on ? 1 : 0;
    }
  }
}

}  // namespace

Raster raster_of(const Screen& screen) {
  Raster raster{kBitmapWidth, kBitmapHeight,
                std::vector<std::uint8_t>(static_cast<size_t>(kBitmapWidth) * kBitmapHeight, 0)};
  if (screen.mode() == ScreenMode::graphics) {
    for (int row = 0; row < kBitmapHeight; ++row) {
      for (int column = 0; column < kBitmapWidth; ++column) {
        if (screen.bitmap().point(column, row)) raster.points[static_cast<size_t>(row) * kBitmapWidth + column] = 1;
      }
    }
  }
  for (int text_row = 1; text_row <= kTextRows; ++text_row) {
    for (int text_column = 1; text_column <= kTextColumns; ++text_column) {
      const char32_t c = screen.cell(text_row, text_column);
      // Zero marks a cell without a character, where the bitmap stays visible; a space is a
      // character and blanks its cell.
      if (c != 0) draw_glyph(raster, text_row, text_column, glyph_of(c));
    }
  }
  return raster;
}

}  // namespace splane
