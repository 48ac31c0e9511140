#include "machine/terminal/cell_glyph.h"

#include "machine/model/utf8.h"

namespace splane {

char32_t braille_of_points(const Bitmap& bitmap, int row, int column) {
  // Braille dot bits: left column top to bottom 1, 2, 3, 7; right column 4, 5, 6, 8.
  static constexpr unsigned kDotBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
  const auto points = bitmap.cell_points(row, column);
  unsigned dots = 0;
  for (int dot_row = 0; dot_row < 4; ++dot_row) {
    const unsigned pair = points[2 * dot_row] | points[2 * dot_row + 1];
    if (pair & 0xF0) dots |= kDotBit[0][dot_row];
    if (pair & 0x0F) dots |= kDotBit[1][dot_row];
  }
  return dots == 0 ? U' ' : char32_t(0x2800 + dots);
}

char32_t cell_glyph(const Screen& screen, int row, int column) {
  const char32_t c = screen.cell(row, column);
  if (c != 0) return c;
  if (screen.mode() == ScreenMode::graphics) return braille_of_points(screen.bitmap(), row, column);
  return U' ';
}

std::string row_text(const Screen& screen, int row) {
  std::string line;
  for (int column = 1; column <= kTextColumns; ++column) append_utf8(line, cell_glyph(screen, row, column));
  return line;
}

}  // namespace splane
