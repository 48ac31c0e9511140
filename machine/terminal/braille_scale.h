// The graphics screen in braille on a terminal larger than the screen:
// each cell of the screen is shown by `across` x `down` terminal cells, so
// a braille dot stands for fewer points (4 x 2 at 1 x 1, 2 x 1 at 2 x 2,
// one point at 4 x 2). A text starts at the scaled place of its first
// character and runs on in consecutive cells, so that words, numbers and
// the read-out are not spread apart; the rest of the cells its characters
// cover are blank, as writing them cleared their points.
#pragma once

#include <array>
#include <vector>

#include "machine/model/screen.h"

namespace splane {

// The bit of each dot in a braille glyph (U+2800 + bits), by dot column and
// dot row: left column top to bottom 1, 2, 3, 7; right column 4, 5, 6, 8.
inline constexpr unsigned kBrailleDotBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

struct BrailleScale {
  int across = 1;  // terminal columns per screen column: 1, 2 or 4
  int down = 1;    // terminal rows per screen row: 1 or 2
  friend bool operator==(const BrailleScale&, const BrailleScale&) = default;
};

// Terminal columns per screen column for a window so many columns wide:
// as many of 4, 2 and 1 as fit.
int braille_across(int terminal_columns);

// The braille glyph of one terminal cell of the points at a scale (row and
// column 1-based on the scaled grid), blank where no point is set.
char32_t scaled_braille(const Bitmap& bitmap, BrailleScale scale, int row, int column);

// The terminal cells that show the screen at a scale, rows of 80 x across
// cells, 25 x down of them.
class BrailleCells {
 public:
  BrailleCells() : BrailleCells(Screen(), {}) {}
  BrailleCells(const Screen& screen, BrailleScale scale);

  BrailleScale scale() const { return scale_; }
  int rows() const { return kTextRows * scale_.down; }
  int columns() const { return kTextColumns * scale_.across; }
  // 1-based on the scaled grid.
  char32_t glyph(int row, int column) const { return glyphs_[index(row, column)]; }
  // The terminal column where a character of the screen's cell stands, or
  // would stand if one were written there now (right after a text, where
  // that text runs on).
  int place(int row, int column) const { return places_[row - 1][column - 1]; }

 private:
  size_t index(int row, int column) const { return static_cast<size_t>((row - 1) * columns() + column - 1); }
  void lay_out_row(const Screen& screen, int row);

  BrailleScale scale_;
  std::vector<char32_t> glyphs_;
  std::array<std::array<int, kTextColumns>, kTextRows> places_{};
};

}  // namespace splane
