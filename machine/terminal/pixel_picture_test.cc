#include "machine/terminal/pixel_picture.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/testing/plot_screen.h"
#include "machine/testing/screen_text.h"

namespace splane {
namespace {

// The picture drawn from scratch: every point of the screen, characters
// over the bitmap, and the line cursor under its cell.
Raster whole_picture(const Screen& screen, std::optional<LineCursor> line_cursor) {
  Raster picture = sixel_picture(raster_of(screen));
  if (!line_cursor) return picture;
  for (int y = (8 * line_cursor->row - 1) * kSixelPointHeight; y < 8 * line_cursor->row * kSixelPointHeight; ++y) {
    for (int x = 8 * (line_cursor->column - 1); x < 8 * line_cursor->column; ++x) {
      picture.points[static_cast<size_t>(y * picture.width + x)] = 1;
    }
  }
  return picture;
}

// Followed screen by screen, the picture is always the one drawn from
// scratch, and exactly the pixel rows that differ from the one before are
// said to have changed.
TEST(PixelPicture, FollowsTheScreenAndNamesExactlyTheRowsThatChanged) {
  PlotScreen plot;
  Screen text_screen;
  print_at(text_screen, 3, 5, "Order of N(s)");
  struct Step {
    const char* name;
    std::function<void()> change;
    std::optional<LineCursor> line_cursor;
  };
  const Step steps[] = {
      {"the plot", [] {}, std::nullopt},
      {"nothing changed", [] {}, std::nullopt},
      {"a cursor step", [&] { plot.step_right(1); }, std::nullopt},
      {"a point at the far right", [&] { plot.screen.bitmap().set_point(639, 100, true); }, std::nullopt},
      {"a line typed", [] {}, LineCursor{25, 3}},
      {"a character typed", [&] { print_at(plot.screen, 25, 3, "Y"); }, LineCursor{25, 4}},
      {"the text screen: the bitmap is not shown", [&] { plot.screen.set_mode(ScreenMode::text); }, std::nullopt},
  };
  PixelPicture picture;
  Raster before = whole_picture(Screen(), std::nullopt);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    const bool changed = picture.follow(plot.screen, step.line_cursor);
    const Raster expected = whole_picture(plot.screen, step.line_cursor);
    ASSERT_EQ(picture.picture().points, expected.points);
    bool any = false;
    for (int row = 0; row < kSixelPictureHeight; ++row) {
      int first = kSixelPictureWidth;
      for (int x = 0; x < kSixelPictureWidth && first == kSixelPictureWidth; ++x) {
        if (expected.point(x, row) != before.point(x, row)) first = x;
      }
      any = any || first < kSixelPictureWidth;
      // Within a width that ends at the first change, and one past it.
      EXPECT_FALSE(picture.row_changed(row, first)) << row;
      if (first < kSixelPictureWidth) {
        EXPECT_TRUE(picture.row_changed(row, first + 1)) << row;
      }
    }
    EXPECT_EQ(changed, any);
    before = expected;
  }
  // A screen of text alone after the plot.
  ASSERT_TRUE(picture.follow(text_screen, std::nullopt));
  EXPECT_EQ(picture.picture().points, whole_picture(text_screen, std::nullopt).points);
}

}  // namespace
}  // namespace splane
