#include "machine/terminal/braille_scale.h"

#include <cstdint>

#include "machine/model/visible_text.h"
#include "machine/terminal/cell_glyph.h"

namespace splane {
namespace {

bool any_point_in_cell(const Bitmap& bitmap, int row, int column) {
  for (const std::uint8_t line : bitmap.cell_points(row, column)) {
    if (line != 0) return true;
  }
  return false;
}

// An empty cell between two characters of a row, on which nothing is drawn:
// the one blank between a label and its value ("X = " and the number
// printed a cell further on) keeps them together as one text.
bool joins_texts(const Screen& screen, int row, int column) {
  return screen.cell(row, column) == 0 && column < kTextColumns && screen.cell(row, column + 1) != 0 &&
         !any_point_in_cell(screen.bitmap(), row, column);
}

}  // namespace

int braille_across(int terminal_columns) {
  if (terminal_columns >= 4 * kTextColumns) return 4;
  if (terminal_columns >= 2 * kTextColumns) return 2;
  return 1;
}

char32_t scaled_braille(const Bitmap& bitmap, BrailleScale scale, int row, int column) {
  // The points of the screen cell, a row of them a byte; this terminal
  // cell shows the part of it from point `left` and row `top` on.
  const auto points = bitmap.cell_points((row - 1) / scale.down + 1, (column - 1) / scale.across + 1);
  const int dot_width = 4 / scale.across;
  const int dot_height = 2 / scale.down;
  const int left = (column - 1) % scale.across * 2 * dot_width;
  const int top = (row - 1) % scale.down * 4 * dot_height;
  const unsigned dot_mask = (1U << dot_width) - 1;
  unsigned dots = 0;
  for (int dot_row = 0; dot_row < 4; ++dot_row) {
    unsigned line = 0;
    for (int y = 0; y < dot_height; ++y) line |= points[top + dot_row * dot_height + y];
    for (int dot_column = 0; dot_column < 2; ++dot_column) {
      // The leftmost point is the high bit.
      const int shift = 8 - left - (dot_column + 1) * dot_width;
      if ((line >> shift & dot_mask) != 0) dots |= kBrailleDotBit[dot_column][dot_row];
    }
  }
  return dots == 0 ? U' ' : char32_t(0x2800 + dots);
}

BrailleCells::BrailleCells(const Screen& screen, BrailleScale scale)
    : scale_(scale), glyphs_(static_cast<size_t>(rows()) * columns(), U' ') {
  for (int row = 1; row <= kTextRows; ++row) lay_out_row(screen, row);
}

void BrailleCells::lay_out_row(const Screen& screen, int row) {
  const bool graphics = screen.mode() == ScreenMode::graphics;
  const int top = (row - 1) * scale_.down + 1;
  int runs_on = 0;  // the terminal column after the text running on, 0 where none does
  for (int column = 1; column <= kTextColumns; ++column) {
    const int scaled = (column - 1) * scale_.across + 1;
    const char32_t c = screen.cell(row, column);
    if (c != 0 || (runs_on != 0 && graphics && joins_texts(screen, row, column))) {
      const int at = runs_on != 0 ? runs_on : scaled;
      glyphs_[index(top, at)] = c != 0 ? visible_character(c) : U' ';
      places_[row - 1][column - 1] = at;
      runs_on = at + 1;
      continue;
    }
    places_[row - 1][column - 1] = runs_on != 0 ? runs_on : scaled;
    runs_on = 0;
    if (!graphics) continue;
    for (int r = top; r < top + scale_.down; ++r) {
      for (int k = scaled; k < scaled + scale_.across; ++k) {
        glyphs_[index(r, k)] = scaled_braille(screen.bitmap(), scale_, r, k);
      }
    }
  }
}

}  // namespace splane
