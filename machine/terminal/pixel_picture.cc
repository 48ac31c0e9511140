/*
 * Keeps the shown screen as packed bits and works out, for each row of points, where it first
 * differs from the screen before. A follow packs the new screen whole, compares it with the bits
 * held, then takes it over as the base for the next comparison. What row_changed answers therefore
 * stands only until the next follow, so a caller reads it before following again.
 */
#include "machine/terminal/pixel_picture.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>

#include "machine/pictures/font8x8.h"

namespace splane {
namespace {

constexpr int kBytesPerRow = kBitmapWidth / 8;

// The screen's points eight to a byte, as raster_of draws them: a cell
// that holds a character shows its glyph and nothing else; on the text
// screen only the characters show.
std::vector<std::uint8_t> packed_points(const Screen& screen, std::optional<LineCursor> line_cursor) {
  std::vector<std::uint8_t> packed(static_cast<size_t>(kBytesPerRow) * kBitmapHeight, 0);
  const bool graphics = screen.mode() == ScreenMode::graphics;
  for (int text_row = 1; text_row <= kTextRows; ++text_row) {
    for (int text_column = 1; text_column <= kTextColumns; ++text_column) {
      const char32_t c = screen.cell(text_row, text_column);
      std::array<std::uint8_t, 8> cell{};
      if (c != 0) {
        cell = glyph_of(c);
      } else if (graphics) {
        cell = screen.bitmap().cell_points(text_row, text_column);
      }
      for (int r = 0; r < 8; ++r) {
        // Text positions count from 1 and bytes from 0: row 2, column 3 with r = 0 lands at 8 * 80
        // + 2 = 642.
        packed[static_cast<size_t>((8 * (text_row - 1) + r) * kBytesPerRow + text_column - 1)] =
            cell[static_cast<size_t>(r)];
      }
    }
  }
  if (line_cursor) {
    // The cell's last row of points, 199 for text row 25. Set after the loop, which would
    // otherwise overwrite it with the cell's own points; row and column have to be those of a
    // screen cell.
    packed[static_cast<size_t>((8 * line_cursor->row - 1) * kBytesPerRow + line_cursor->column - 1)] = 0xFF;
  }
  return packed;
}

// The first point column where two rows of packed points differ, or
// kBitmapWidth.
int first_difference(const std::uint8_t* a, const std::uint8_t* b) {
  for (int k = 0; k < kBytesPerRow; ++k) {
    const auto differs = static_cast<std::uint8_t>(a[k] ^ b[k]);
    // The high bit is the leftmost point, so leading zeros count columns: a difference of 0x10 at
    // k = 2 gives 16 + 3 = 19.
    if (differs != 0) return 8 * k + std::countl_zero(differs);
  }
  return kBitmapWidth;
}

}  // namespace

PixelPicture::PixelPicture()
    : packed_(static_cast<size_t>(kBytesPerRow) * kBitmapHeight, 0), first_changed_(kBitmapHeight, kBitmapWidth) {}

bool PixelPicture::follow(const Screen& screen, std::optional<LineCursor> line_cursor) {
  std::vector<std::uint8_t> next = packed_points(screen, line_cursor);
  bool changed = false;
  for (int row = 0; row < kBitmapHeight; ++row) {
    const size_t start = static_cast<size_t>(row) * kBytesPerRow;
    // Done for each row even once a change is found, or row_changed would answer from an older
    // follow.
    first_changed_[static_cast<size_t>(row)] = first_difference(&packed_[start], &next[start]);
    changed = changed || first_changed_[static_cast<size_t>(row)] != kBitmapWidth;
  }
  packed_ = std::move(next);
  return changed;
}

Raster PixelPicture::picture() const {
  Raster whole{kSixelPictureWidth, kSixelPictureHeight, {}};
  whole.points.reserve(static_cast<size_t>(whole.width) * whole.height);
  for (int row = 0; row < whole.height; ++row) {
    for (int column = 0; column < whole.width; ++column) whole.points.push_back(pixel(column, row) ? 1 : 0);
  }
  return whole;
}

bool PixelPicture::row_changed(int row, int width) const {
  // The bound is strict: a first change at pixel column 16 lies outside a width of 16 and inside
  // one of 17.
  return first_changed_[static_cast<size_t>(row / kSixelPointHeight)] * kSixelPointWidth < width;
}

Raster pixel_picture(const Screen& screen, std::optional<LineCursor> line_cursor) {
  PixelPicture picture;
  picture.follow(screen, line_cursor);
  return picture.picture();
}

}  // namespace splane
