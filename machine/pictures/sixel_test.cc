/*
 * Checks the two steps of the sixel encoding apart: how the points of a raster grow into pixels,
 * and the exact text sent for a picture in one colour.
 */
#include "machine/pictures/sixel.h"

#include <gtest/gtest.h>

namespace splane {
namespace {

Raster blank_raster(int width, int height) {
  return Raster{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height, 0)};
}

TEST(SixelPicture, EachPointIsOnePixelWideAndTwoTall) {
  Raster raster = blank_raster(3, 2);
  raster.points[1] = 1;      // (1, 0)
  raster.points[3 + 2] = 1;  // (2, 1)
  const Raster picture = sixel_picture(raster);
  ASSERT_EQ(picture.width, 3 * kSixelPointWidth);
  ASSERT_EQ(picture.height, 2 * kSixelPointHeight);
  std::string shown;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) shown += picture.point(x, y) ? '#' : '.';
    shown += '/';
  }
  EXPECT_EQ(shown, ".#./.#./..#/..#/");
}

TEST(SixelData, SizeAndColoursComeFirstAndRunsAreRepeated) {
  std::string data;
  const Raster blank = blank_raster(640, 12);
  // 12 pixel rows make 12 / 6 = 2 rows of sixels, parted by '-'. '~' is the sixel with all 6
  // pixels set, and !640 repeats it across the width.
  append_sixel_data(data, blank, 0, 12, 640);
  // Two rows of sixels, each one run of the background colour only.
  EXPECT_EQ(data, "\"1;1;640;12#0;2;6;6;6#1;2;91;91;91#0!640~-#0!640~");
}

}  // namespace
}  // namespace splane
