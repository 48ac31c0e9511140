/*
 * Turns window sizes into rooms, largest scale first, the order in which place_screen tries them,
 * and compares whole placements. One table covers windows that fit, start further down or need the
 * hint; the later tests cover an empty screen and the hint's text.
 */
#include "machine/terminal/screen_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "machine/terminal/terminal_size.h"

namespace splane {
namespace {

// Rooms of a view that shows k terminal cells each way for a screen cell.
std::vector<ScaleRoom> whole_cell_rooms(TerminalSize size) {
  std::vector<ScaleRoom> rooms;
  // 170 columns give scales 2 and 1; 10 columns divide to 0, and the lower bound of 1 still leaves
  // one room.
  for (int k = std::max(1, size.columns / kTextColumns); k >= 1; --k) {
    rooms.push_back({{k, k}, size.rows / k, size.columns / k});
  }
  return rooms;
}

TEST(PlaceScreen, TheLargestScaleThatHoldsWhatTheScreenHoldsElseTheTopAndTheHint) {
  // A plot's rows 4 to 24 across 80 columns, and the question on row 25.
  constexpr HeldCells kPlot{4, 24, 80};
  constexpr HeldCells kAsked{4, 25, 80};
  struct Case {
    const char* name;
    HeldCells held;
    std::optional<int> typing_row;
    TerminalSize size;
    Placement expected;
  };
  // The last two cases limit how the typed line is followed: a 25-row window stays at row 1 though
  // the hint covers row 25, and with 0 rows to show the first row would otherwise be 26.
  const Case cases[] = {
      {"an empty screen in a tiny window", {}, std::nullopt, {3, 10}, {{1, 1}, 1, 3, false}},
      {"the whole screen", kAsked, std::nullopt, {25, 80}, {{1, 1}, 1, 25, false}},
      {"twice over", kAsked, std::nullopt, {50, 160}, {{2, 2}, 1, 25, false}},
      {"wide but not tall enough for twice", kAsked, std::nullopt, {40, 170}, {{1, 1}, 1, 25, false}},
      {"a short window shows the band held", kPlot, std::nullopt, {21, 80}, {{1, 1}, 4, 21, false}},
      {"never past the last row", kPlot, std::nullopt, {24, 80}, {{1, 1}, 2, 24, false}},
      {"too short: the top rows", kAsked, std::nullopt, {20, 80}, {{1, 1}, 1, 19, true}},
      {"too short: the rows that end at the line typed", kAsked, 25, {20, 80}, {{1, 1}, 7, 19, true}},
      {"a line typed within the top rows moves nothing", kAsked, 10, {20, 80}, {{1, 1}, 1, 19, true}},
      {"too narrow: the top rows", kPlot, std::nullopt, {30, 60}, {{1, 1}, 1, 25, true}},
      {"full height, too narrow: the top rows under the line typed", kAsked, 25, {25, 60}, {{1, 1}, 1, 24, true}},
      {"only the hint's row", kAsked, 25, {1, 80}, {{1, 1}, 1, 0, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ScaleRoom> rooms = whole_cell_rooms(c.size);
    EXPECT_EQ(place_screen(c.held, c.typing_row, rooms, c.size.rows), c.expected);
  }
}

TEST(PlaceScreen, AnEmptyScreenFitsAtTheLargestScale) {
  // With nothing held, the 12 rows of the first room are enough.
  const ScaleRoom rooms[] = {{{4, 2}, 12, 90}, {{4, 1}, 24, 90}};
  EXPECT_EQ(place_screen({}, std::nullopt, rooms, 24), (Placement{{4, 2}, 1, 12, false}));
}

TEST(EnlargeHint, NamesTheWindowThatHoldsTheScreen) {
  // The constant is a separate literal, so this keeps it equal to the built text.
  EXPECT_EQ(enlarge_hint(kTextColumns, kTextRows), kEnlargeHint);
  std::string out;
  // The cut counts the hint's 20 characters only, not the escape sequences around them.
  append_hint(out, enlarge_hint(107, 31), 20);
  EXPECT_EQ(out, "\x1b[7mEnlarge the terminal\x1b[0m");
  out.clear();
  append_hint(out, kEnlargeHint, 0);
  EXPECT_EQ(out, "\x1b[7m\x1b[0m");
}

}  // namespace
}  // namespace splane
