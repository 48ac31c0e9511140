/*
 * Checks the way from a mouse report to a screen point through the braille, sixel and kitty views.
 * Each case builds a fresh view of a given size, lets it draw one screen so that it has placed its
 * rows, and then asks it for the point under a spot. The spots come from the same helpers that
 * turn cell and pixel reports into positions, so their rounding is tested along with the views'
 * own.
 */
#include "machine/terminal/pointer_spot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "machine/terminal/braille_view.h"
#include "machine/terminal/kitty_view.h"
#include "machine/terminal/sixel_view.h"

namespace splane {
namespace {

// A screen that holds something in its first and its last cell, so every
// view shows all of it where it fits.
Screen corners() {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  // With something in row 1, a window that fits the screen has no empty first row to leave out,
  // and the expected points can count from the top.
  screen.locate(1, 1);
  screen.put_character(U'x');
  screen.locate(kTextRows, kTextColumns - 1);
  screen.put_character(U'x');
  return screen;
}

enum class Kind { braille, sixel, kitty };

// A view of this kind and window size that has already drawn the corners screen; the caller owns
// it.
std::unique_ptr<GraphicsView> shown(Kind kind, TerminalSize size, std::optional<CellSize> cell) {
  std::unique_ptr<GraphicsView> view;
  switch (kind) {
    case Kind::braille: view = std::make_unique<BrailleView>(); break;
    case Kind::sixel: view = std::make_unique<SixelView>(); break;
    case Kind::kitty: view = std::make_unique<KittyView>(); break;
  }
  // The size has to be known before the update, which chooses scale and rows from it.
  view->resize(size, cell);
  std::string out;
  view->reset();
  // The bytes are thrown away; the update is needed for the placement it leaves behind, which
  // point_at reads in the kitty view.
  view->update(corners(), std::nullopt, out);
  return view;
}

// The point under a report of the mouse in each view, at each scale and
// cell size: the middle of the cell reported, or the pixel; nothing off
// what the window shows.
TEST(PointerSpot, EachViewGivesThePointOfTheScreenUnderTheReport) {
  struct Case {
    const char* name;
    Kind kind;
    TerminalSize size;
    std::optional<CellSize> cell;
    PointerSpot spot;
    std::optional<ScreenPoint> point;
  };
  // The two cell shapes give different points for the same pixel: (15, 35) is further into the
  // grid in cells of 8 x 16 than in cells of 10 x 20.
  const CellSize small{8, 16}, large{10, 20};
  // Cell reports mean the cell's middle: at braille 4 x 2, cell (320, 50) is spot (319.5, 49.5),
  // which scales to (79.875, 24.75) and, at 8 points a cell, to point (639, 198). For sixel at
  // scale 2 a point is 2 x 4 pixels, so pixel (3, 5), with its middle at (2.5, 4.5), falls in
  // point (1, 1). In a window of 20 rows the hint takes the last one, which leaves 19 that answer.
  const Case cases[] = {
      {"braille 1 x 1, first cell", Kind::braille, {25, 80}, {}, spot_of_cell(1, 1), ScreenPoint{4, 4}},
      {"braille 1 x 1, last cell", Kind::braille, {25, 80}, {}, spot_of_cell(80, 25), ScreenPoint{636, 196}},
      {"braille 1 x 1, right of the screen", Kind::braille, {25, 90}, {}, spot_of_cell(81, 1), std::nullopt},
      {"braille 1 x 1, a pixel", Kind::braille, {25, 80}, small, spot_of_pixel(15, 35, 8, 16), ScreenPoint{14, 17}},
      {"braille 2 x 2, first cell", Kind::braille, {50, 160}, {}, spot_of_cell(1, 1), ScreenPoint{2, 2}},
      {"braille 2 x 2, last cell", Kind::braille, {50, 160}, {}, spot_of_cell(160, 50), ScreenPoint{638, 198}},
      {"braille 4 x 2, last cell", Kind::braille, {50, 320}, {}, spot_of_cell(320, 50), ScreenPoint{639, 198}},
      {"braille 4 x 2, middle", Kind::braille, {50, 320}, {}, spot_of_cell(161, 26), ScreenPoint{321, 102}},
      {"braille, the hint's row", Kind::braille, {20, 80}, {}, spot_of_cell(1, 20), std::nullopt},
      {"braille, the row above the hint", Kind::braille, {20, 80}, {}, spot_of_cell(1, 19), ScreenPoint{4, 148}},
      {"sixel 8 x 16, first pixel", Kind::sixel, {26, 80}, small, spot_of_pixel(1, 1, 8, 16), ScreenPoint{0, 0}},
      {"sixel 8 x 16, last pixel", Kind::sixel, {26, 80}, small, spot_of_pixel(640, 400, 8, 16), ScreenPoint{639, 199}},
      {"sixel 8 x 16, a cell", Kind::sixel, {26, 80}, small, spot_of_cell(2, 3), ScreenPoint{12, 20}},
      {"sixel 8 x 16, right of the picture", Kind::sixel, {26, 90}, small, spot_of_pixel(641, 1, 8, 16), std::nullopt},
      {"sixel 10 x 20 at scale 2, last pixel",
       Kind::sixel,
       {41, 128},
       large,
       spot_of_pixel(1280, 800, 10, 20),
       ScreenPoint{639, 199}},
      {"sixel 10 x 20 at scale 2, a pixel",
       Kind::sixel,
       {41, 128},
       large,
       spot_of_pixel(3, 5, 10, 20),
       ScreenPoint{1, 1}},
      {"sixel without a cell size", Kind::sixel, {26, 80}, {}, spot_of_cell(2, 3), std::nullopt},
      {"kitty 1 x 1, last cell", Kind::kitty, {25, 80}, small, spot_of_cell(80, 25), ScreenPoint{636, 196}},
      {"kitty 1 x 1, a pixel of 10 x 20",
       Kind::kitty,
       {25, 80},
       large,
       spot_of_pixel(15, 35, 10, 20),
       ScreenPoint{11, 13}},
      {"kitty 2 x 2, last cell", Kind::kitty, {50, 160}, large, spot_of_cell(160, 50), ScreenPoint{638, 198}},
      {"kitty 2 x 2, below the screen", Kind::kitty, {60, 160}, large, spot_of_cell(1, 51), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ScreenPoint> point = shown(c.kind, c.size, c.cell)->point_at(c.spot);
    // Stops here on a mismatch, so that the comparisons below never read an expected point that is
    // empty.
    ASSERT_EQ(point.has_value(), c.point.has_value());
    if (point) {
      EXPECT_EQ(point->column, c.point->column);
      EXPECT_EQ(point->row, c.point->row);
    }
  }
}

}  // namespace
}  // namespace splane
