#include "machine/pictures/raster.h"

#include <gtest/gtest.h>

#include <bit>

#include "machine/pictures/font8x8.h"

namespace splane {
namespace {

// The 8 x 8 points of a text cell in the raster, in the layout of a Glyph.
Glyph raster_cell(const Raster& raster, int text_row, int text_column) {
  Glyph cell{};
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      if (raster.point(8 * (text_column - 1) + c, 8 * (text_row - 1) + r))
        cell[static_cast<size_t>(r)] |= std::uint8_t(0x80u >> c);
    }
  }
  return cell;
}

bool in_cell(int column, int row, int text_row, int text_column) {
  return column / 8 + 1 == text_column && row / 8 + 1 == text_row;
}

void write_text(Screen& screen, int row, int column, std::u32string_view text) {
  screen.locate(row, column);
  for (const char32_t c : text) screen.put_character(c);
}

// A graphics screen covered in a checkerboard of points, so that every
// point a cell's glyph leaves clear would show if it were not cleared.
Screen checkered_graphics_screen() {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  for (int row = 0; row < kBitmapHeight; ++row) {
    for (int column = 0; column < kBitmapWidth; ++column)
      screen.bitmap().set_point(column, row, (row + column) % 2 == 0);
  }
  return screen;
}

TEST(Raster, GraphicsCellsShowTheirGlyphAndTheBitmapElsewhere) {
  Screen screen = checkered_graphics_screen();
  write_text(screen, 3, 5, U"Ag");
  // Points drawn after the text into its cell stay under the character.
  screen.bitmap().set_point(8 * 4 + 7, 8 * 2 + 7, true);
  const Raster raster = raster_of(screen);
  ASSERT_EQ(raster.width, kBitmapWidth);
  ASSERT_EQ(raster.height, kBitmapHeight);
  EXPECT_EQ(raster_cell(raster, 3, 5), glyph_of(U'A'));
  EXPECT_EQ(raster_cell(raster, 3, 6), glyph_of(U'g'));
  for (int row = 0; row < kBitmapHeight; ++row) {
    for (int column = 0; column < kBitmapWidth; ++column) {
      if (in_cell(column, row, 3, 5) || in_cell(column, row, 3, 6)) continue;
      ASSERT_EQ(raster.point(column, row), screen.bitmap().point(column, row)) << column << "," << row;
    }
  }
}

TEST(Raster, ABlankWrittenOverPointsClearsTheirCell) {
  Screen screen = checkered_graphics_screen();
  write_text(screen, 25, 80, U" ");
  screen.bitmap().set_point(639, 199, true);
  const Raster raster = raster_of(screen);
  EXPECT_EQ(raster_cell(raster, 25, 80), Glyph{});
  EXPECT_EQ(raster_cell(raster, 25, 79), screen.bitmap().cell_points(25, 79));
}

TEST(Raster, TextScreenShowsItsCharactersAlone) {
  Screen screen;
  write_text(screen, 1, 1, U"Hi");
  screen.line_end();
  screen.put_character(0x07);                 // shown as the replacement character
  screen.bitmap().set_point(300, 100, true);  // a text screen shows no points
  const Raster raster = raster_of(screen);
  ASSERT_EQ(raster.width, kBitmapWidth);
  ASSERT_EQ(raster.height, kBitmapHeight);
  EXPECT_EQ(raster_cell(raster, 1, 1), glyph_of(U'H'));
  EXPECT_EQ(raster_cell(raster, 1, 2), glyph_of(U'i'));
  EXPECT_EQ(raster_cell(raster, 2, 1), glyph_of(0xFFFD));
  int lit = 0;
  for (const std::uint8_t point : raster.points) lit += point;
  int expected = 0;
  for (const char32_t c : {U'H', U'i', char32_t{0xFFFD}}) {
    for (const std::uint8_t bits : glyph_of(c)) expected += std::popcount(bits);
  }
  EXPECT_EQ(lit, expected);
}

}  // namespace
}  // namespace splane
