/*
 * Checks the screen model without a presenter: scrolling, how text and points share a cell, and
 * which characters are replaced. cell_glyph gives the view of a cell that combines both layers,
 * while cell and point read each layer alone.
 */
#include "machine/screen.h"

#include <gtest/gtest.h>

#include "machine/cell_view.h"

namespace splane {
namespace {

TEST(Screen, LineEndPastTheLastRowScrolls) {
  Screen screen;
  // The line ends after 'y' and 'z' both fall on row 25, so the screen scrolls twice: 'a' and 'b'
  // are lost, 'c' is on top and 'z' in row 24.
  for (int i = 0; i < 26; ++i) {
    screen.put_character(U'a' + static_cast<char32_t>(i % 26));
    screen.line_end();
  }
  EXPECT_EQ(screen.row(), 25);
  EXPECT_EQ(screen.cell(1, 1), U'c');
  EXPECT_EQ(screen.cell(24, 1), U'z');
  EXPECT_EQ(screen.cell(25, 1), 0u);
}

TEST(Screen, TextOnTheGraphicsScreenClearsItsCellsPoints) {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  // A cell is 640 / 80 = 8 points wide, so these 16 points cross the first two cells. The space
  // written later must clear its cell just as the 'X' does.
  for (int c = 0; c < 16; ++c) screen.bitmap().set_point(c, 3, true);
  screen.locate(1, 1);
  screen.put_character(U'X');
  screen.put_character(U' ');
  EXPECT_FALSE(screen.bitmap().point(3, 3));
  EXPECT_FALSE(screen.bitmap().point(12, 3));
  EXPECT_EQ(cell_glyph(screen, 1, 2), U' ');
  EXPECT_EQ(cell_glyph(screen, 1, 1), U'X');
}

TEST(Screen, BrailleDotsStandForBlocksOfPoints) {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  Bitmap& b = screen.bitmap();
  b.set_point(0, 0, true);  // left column, top dot (1)
  b.set_point(7, 7, true);  // right column, bottom dot (8)
  b.set_point(4, 3, true);  // right column, second dot (5)
  // Each dot stands for 4 x 2 points: (4, 3) is in column 4 / 4 = 1 and dot row 3 / 2 = 1, both
  // counted from 0, which is dot 5 with bit 0x10.
  EXPECT_EQ(cell_glyph(screen, 1, 1), char32_t(0x2800 + 0x01 + 0x80 + 0x10));
  EXPECT_EQ(cell_glyph(screen, 1, 2), U' ');
}

TEST(Screen, ControlCharactersBecomeVisible) {
  Screen screen;
  for (char32_t c : {char32_t(0x1b), char32_t(0x07), char32_t(0x7f), char32_t(0x9b)}) {
    screen.put_character(c);
    EXPECT_EQ(screen.cell(1, screen.column() - 1), kReplacementCharacter);
  }
  std::u32string decoded;
  // C3 A9 is a whole sequence and gives 0xE9. FF can't start one, and E2 82 lacks its third byte;
  // each of these three bytes gives its own replacement character.
  for_each_character("a\xC3\xA9\xFF\xE2\x82", [&](char32_t c) { decoded.push_back(c); });
  EXPECT_EQ(decoded, (std::u32string{U'a', 0xE9, kReplacementCharacter, kReplacementCharacter, kReplacementCharacter}));
}

TEST(Screen, GraphicsScreenKeepsItsPictureWhenTheLastRowEnds) {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  screen.bitmap().set_point(10, 8 * 23 + 1, true);  // in row 24
  screen.locate(1, 1);
  screen.put_character(U'T');
  screen.locate(25, 40);
  screen.put_character(U'Y');
  screen.line_end();
  EXPECT_EQ(screen.row(), 25);
  EXPECT_EQ(screen.column(), 1);
  EXPECT_EQ(screen.cell(1, 1), U'T');
  EXPECT_EQ(screen.cell(25, 40), U'Y');
  EXPECT_TRUE(screen.bitmap().point(10, 8 * 23 + 1));
}

}  // namespace
}  // namespace splane
