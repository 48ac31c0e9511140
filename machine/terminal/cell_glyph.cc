#include "machine/terminal/cell_glyph.h"

#include "machine/model/utf8.h"
#include "machine/terminal/braille_scale.h"

namespace splane {

char32_t braille_of_points(const Bitmap& bitmap, int row, int column) {
  return scaled_braille(bitmap, BrailleScale{}, row, column);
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
