#include "machine/terminal/cell_glyph.h"

#include <gtest/gtest.h>

#include "machine/model/utf8.h"

namespace splane {
namespace {

TEST(CellGlyph, TextOnTheGraphicsScreenHidesItsCellsPoints) {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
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
  EXPECT_EQ(cell_glyph(screen, 1, 2), U' ');
}

}  // namespace
}  // namespace splane
