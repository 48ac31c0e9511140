#include "machine/terminal/cell_glyph.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "machine/model/utf8.h"
#include "machine/terminal/braille_scale.h"

namespace splane {
namespace {

constexpr int kWordsPerRow = kBitmapWidth / 64;
static_assert(kWordsPerRow * 8 == kTextColumns, "a word of points is eight cells");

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
  // A written blank is not 0, so it too hides the points.
  if (c != 0) return c;
  if (screen.mode() == ScreenMode::graphics) return braille_of_points(screen.bitmap(), row, column);
  return U' ';
}

std::string row_text(const Screen& screen, int row) {
  // The characters first, then the dots under the cells without one, then
  // the bytes: kept apart, each loop is short and the first finds the row
  // in the screen's grid once instead of at every cell.
  std::array<char32_t, kTextColumns> glyphs = screen.row_cells(row);
  if (screen.mode() == ScreenMode::graphics) {
    const DotRows dots = dot_rows(screen.bitmap(), row);
    for (int word = 0; word < kWordsPerRow; ++word) {
      // Most cells of a plot are blank: eight of them are one test.
      const std::uint64_t any = dots[0][word] | dots[1][word] | dots[2][word] | dots[3][word];
      if (any == 0) continue;
      for (int k = 0; k < 8; ++k) {
        const int column = 8 * word + k + 1;
        if (glyphs[column - 1] == 0 && ((any >> (56 - 8 * k)) & 0xFF) != 0) {
          glyphs[column - 1] = braille_of_dots(dots, column);
        }
      }
    }
  }
  // At most four bytes a cell, copied into the string once. Most cells
  // are blank or plain text, a byte each: eight such cells go at once.
  std::array<char, size_t{4} * kTextColumns> text{};
  char* end = text.data();
  for (size_t first = 0; first < glyphs.size(); first += 8) {
    const std::span<const char32_t, 8> group(&glyphs[first], 8);
    char32_t highest = 0;
    for (const char32_t glyph : group) highest |= glyph;
    if (highest < 0x80) {
      for (const char32_t glyph : group) *end++ = static_cast<char>(glyph == 0 ? U' ' : glyph);
      continue;
    }
    for (const char32_t glyph : group) {
      if (glyph < 0x80) {
        *end++ = static_cast<char>(glyph == 0 ? U' ' : glyph);
      } else {
        char bytes[4];
        const size_t length = encode_utf8(glyph, bytes);
        end = std::copy(bytes, bytes + length, end);
      }
    }
  }
  return std::string(text.data(), end);
}

}  // namespace splane
