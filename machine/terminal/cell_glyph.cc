#include "machine/terminal/cell_glyph.h"

#include <array>
#include <cstdint>

#include "machine/model/utf8.h"
#include "machine/terminal/braille_scale.h"

namespace splane {
namespace {

constexpr int kWordsPerRow = kBitmapWidth / 64;

// The four dot rows of a text row's braille glyphs: each the union of the
// two point rows it stands for, a word at a time.
using DotRows = std::array<std::array<std::uint64_t, kWordsPerRow>, 4>;

DotRows dot_rows(const Bitmap& bitmap, int text_row) {
  DotRows dots{};
  for (int dot_row = 0; dot_row < 4; ++dot_row) {
    const int point_row = 8 * (text_row - 1) + 2 * dot_row;
    const auto upper = bitmap.point_row(point_row);
    const auto lower = bitmap.point_row(point_row + 1);
    for (int word = 0; word < kWordsPerRow; ++word) dots[dot_row][word] = upper[word] | lower[word];
  }
  return dots;
}

// Most cells of a plot are blank, and a blank cell is one test.
bool cell_has_dots(const DotRows& dots, int column) {
  const int word = (column - 1) / 8;
  const int shift = 56 - 8 * ((column - 1) % 8);
  return (((dots[0][word] | dots[1][word] | dots[2][word] | dots[3][word]) >> shift) & 0xFF) != 0;
}

char32_t braille_of_dots(const DotRows& dots, int column) {
  const int word = (column - 1) / 8;
  const int shift = 56 - 8 * ((column - 1) % 8);
  unsigned glyph = 0;
  for (int dot_row = 0; dot_row < 4; ++dot_row) {
    const auto pair = static_cast<unsigned>(dots[dot_row][word] >> shift) & 0xFF;
    if (pair & 0xF0) glyph |= kBrailleDotBit[0][dot_row];
    if (pair & 0x0F) glyph |= kBrailleDotBit[1][dot_row];
  }
  return glyph == 0 ? U' ' : char32_t(0x2800 + glyph);
}

}  // namespace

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
  const bool graphics = screen.mode() == ScreenMode::graphics;
  const DotRows dots = graphics ? dot_rows(screen.bitmap(), row) : DotRows{};
  std::string line;
  line.reserve(size_t{3} * kTextColumns);  // a braille glyph is three bytes
  for (int column = 1; column <= kTextColumns; ++column) {
    char32_t glyph = screen.cell(row, column);
    if (glyph == 0) glyph = graphics && cell_has_dots(dots, column) ? braille_of_dots(dots, column) : U' ';
    if (glyph < 0x80) {
      line.push_back(static_cast<char>(glyph));
    } else {
      append_utf8(line, glyph);
    }
  }
  return line;
}

}  // namespace splane
