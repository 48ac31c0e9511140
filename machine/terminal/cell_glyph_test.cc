#include "machine/terminal/cell_glyph.h"

#include <gtest/gtest.h>

#include "machine/model/utf8.h"

namespace splane {
namespace {

TEST(CellGlyph, TextOnTheGraphicsScreenHidesItsCellsPoints) {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  // The sixteen points span the first two cells, eight in each, so both the X and the blank have
  // points to remove.
  for (int c = 0; c < 16; ++c) screen.bitmap().set_point(c, 3, true);
  screen.locate(1, 1);
  screen.put_character(U'X');
  screen.put_character(U' ');
  EXPECT_FALSE(screen.bitmap().point(3, 3));
  EXPECT_FALSE(screen.bitmap().point(12, 3));
  EXPECT_EQ(cell_glyph(screen, 1, 2), U' ');
  EXPECT_EQ(cell_glyph(screen, 1, 1), U'X');
}

TEST(CellGlyph, BrailleDotsStandForBlocksOfPoints) {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  Bitmap& b = screen.bitmap();
  b.set_point(0, 0, true);  // left column, top dot (1)
  b.set_point(7, 7, true);  // right column, bottom dot (8)
  b.set_point(4, 3, true);  // right column, second dot (5)
  EXPECT_EQ(cell_glyph(screen, 1, 1), char32_t(0x2800 + 0x01 + 0x80 + 0x10));
  // A cell without points compares equal to a space, not to the empty pattern U+2800.
  EXPECT_EQ(cell_glyph(screen, 1, 2), U' ');
}

// A row's text is read a row of points at a time; it must show each cell
// as cell_glyph does, at every column of a word and on every row, with
// text, characters of two to four bytes, points at the cells' edges, and on
// a text screen that has scrolled, whose rows no longer start at the first.
TEST(CellGlyph, RowTextIsEachCellsGlyph) {
  for (const ScreenMode mode : {ScreenMode::graphics, ScreenMode::text}) {
    Screen screen;
    screen.set_mode(mode);
    Bitmap& b = screen.bitmap();
    for (int c = 0; c < kBitmapWidth; c += 3) b.set_point(c, (c * 7) % kBitmapHeight, true);
    for (int r = 0; r < kBitmapHeight; r += 5) b.set_point(kBitmapWidth - 1, r, true);
    b.draw_line({0, 0}, {kBitmapWidth - 1, kBitmapHeight - 1});
    screen.locate(3, 70);
    screen.put_character(U'y');
    screen.put_character(U'\u00e9');
    screen.put_character(U'\u2500');
    screen.put_character(U'\U0001D400');
    screen.locate(25, 1);
    screen.put_text("last row");
    if (mode == ScreenMode::text) {
      for (int i = 0; i < 3; ++i) screen.line_end();
    }
    for (int row = 1; row <= kTextRows; ++row) {
      std::string expected;
      for (int column = 1; column <= kTextColumns; ++column) append_utf8(expected, cell_glyph(screen, row, column));
      EXPECT_EQ(row_text(screen, row), expected) << "row " << row;
    }
  }
}

}  // namespace
}  // namespace splane
