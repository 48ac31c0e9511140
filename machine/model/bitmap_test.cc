#include "machine/model/bitmap.h"

#include <gtest/gtest.h>

#include "machine/model/screen_mode.h"

namespace splane {
namespace {

int count_points(const Bitmap& b) {
  int n = 0;
  for (int r = 0; r < kBitmapHeight; ++r)
    for (int c = 0; c < kBitmapWidth; ++c) n += b.point(c, r);
  return n;
}

Bitmap full_screen() {
  Bitmap bitmap;
  for (int r = 0; r < kBitmapHeight; ++r)
    for (int c = 0; c < kBitmapWidth; ++c) bitmap.set_point(c, r, true);
  return bitmap;
}

class PlotWindow : public ::testing::Test {
 protected:
  void SetUp() override { bitmap.set_window(-399, -299, 400, 300); }
  Bitmap bitmap;
};

TEST_F(PlotWindow, TheWindowCornersLandOnTheScreenCorners) {
  EXPECT_EQ(bitmap.column_of(-399), 0);
  EXPECT_EQ(bitmap.column_of(400), 639);
  EXPECT_EQ(bitmap.row_of(-299), 0);
  EXPECT_EQ(bitmap.row_of(300), 199);
  // The plot area's corners, near the columns and rows the screen layout expects.
  EXPECT_EQ(bitmap.column_of(-160), 191);
  EXPECT_EQ(bitmap.column_of(320), 575);
  EXPECT_EQ(bitmap.row_of(-159), 47);
  EXPECT_EQ(bitmap.row_of(201), 166);
}

TEST_F(PlotWindow, LinesJoinTheirEndPointsWithoutGaps) {
  bitmap.draw_line({-160, -159}, {320, 201});
  EXPECT_TRUE(bitmap.point(191, 47));
  EXPECT_TRUE(bitmap.point(575, 166));
  EXPECT_EQ(count_points(bitmap), 575 - 191 + 1);  // one point per column on a shallow line
  bitmap.clear();
  bitmap.plot_point({0, 0});
  bitmap.draw_line_to({0, 30});
  const int c = bitmap.column_of(0);
  for (int r = bitmap.row_of(0); r <= bitmap.row_of(30); ++r) EXPECT_TRUE(bitmap.point(c, r)) << r;
}

TEST_F(PlotWindow, ExclusiveOrBlockTwiceRestoresTheScreen) {
  bitmap.draw_line({-144, 246}, {-128, 246});
  bitmap.draw_line({-136, 241}, {-136, 251});
  const PointBlock cross = bitmap.get_block({-144, 241}, {-128, 251});
  const int before = count_points(bitmap);
  bitmap.draw_line({0, -50}, {100, -50});
  const int with_line = count_points(bitmap);
  bitmap.put_block_xor({-8, -79}, cross);
  EXPECT_GT(count_points(bitmap), with_line - before);
  bitmap.put_block_xor({-8, -79}, cross);
  EXPECT_EQ(count_points(bitmap), with_line);
}

TEST(Bitmap, CellPointsAndClearingCoverExactlyTheCell) {
  Bitmap bitmap;
  // A diagonal and the corners of cells (1,1), (1,8), (1,9), (25,80): every
  // cell edge of a 64-point word and the screen's last cell.
  for (int i = 0; i < 8; ++i) bitmap.set_point(i, i, true);
  for (int column : {56, 63, 64, 71, 632, 639}) bitmap.set_point(column, 192, true);
  bitmap.set_point(639, 199, true);
  EXPECT_EQ(bitmap.cell_points(1, 1), (std::array<std::uint8_t, 8>{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}));
  EXPECT_EQ(bitmap.cell_points(25, 8)[0], 0x81);
  EXPECT_EQ(bitmap.cell_points(25, 9)[0], 0x81);
  EXPECT_EQ(bitmap.cell_points(25, 80)[0], 0x81);
  EXPECT_EQ(bitmap.cell_points(25, 80)[7], 0x01);
  EXPECT_EQ(bitmap.cell_points(25, 7)[0], 0x00);
  bitmap.clear_cell(25, 8);
  EXPECT_FALSE(bitmap.point(56, 192));
  EXPECT_FALSE(bitmap.point(63, 192));
  EXPECT_TRUE(bitmap.point(64, 192));  // the next cell keeps its points
  bitmap.clear_cell(25, 80);
  EXPECT_EQ(count_points(bitmap), 8 + 2);  // the diagonal and the cell at columns 64 to 71
}

bool same_points(const Bitmap& a, const Bitmap& b) {
  for (int r = 0; r < kBitmapHeight; ++r)
    for (int c = 0; c < kBitmapWidth; ++c)
      if (a.point(c, r) != b.point(c, r)) return false;
  return true;
}

struct CellRun {
  int row;
  int first_column;
  int count;
};

TEST(Bitmap, ClearingARunOfCellsClearsEachCellOfItAndNoOther) {
  // Runs inside one 64-point word, across a word's edge, a whole row, to the
  // screen's last cell, and ones with cells off the screen.
  const CellRun runs[] = {{1, 1, 1},  {3, 8, 2},   {7, 2, 6},  {25, 1, 80}, {12, 9, 8},
                          {4, 7, 20}, {25, 79, 2}, {9, 80, 3}, {0, 1, 5},   {26, 1, 5}};
  for (const CellRun& run : runs) {
    Bitmap by_run = full_screen();
    by_run.clear_cells(run.row, run.first_column, run.count);
    Bitmap by_cell = full_screen();
    for (int i = 0; i < run.count; ++i) by_cell.clear_cell(run.row, run.first_column + i);
    EXPECT_TRUE(same_points(by_run, by_cell)) << run.row << " " << run.first_column << " " << run.count;
  }
}

TEST(Bitmap, PointsOffTheScreenAreClipped) {
  Bitmap bitmap;
  bitmap.set_point(-1, 5, true);
  bitmap.set_point(640, 5, true);
  bitmap.set_point(5, 200, true);
  EXPECT_EQ(count_points(bitmap), 0);
  // Lines and blocks are clipped point by point.
  bitmap.draw_line({-5, 100}, {5, 100});
  EXPECT_EQ(count_points(bitmap), 6);
  bitmap.clear();
  bitmap.put_block_xor({638, 198}, full_screen().get_block({0, 0}, {3, 3}));
  EXPECT_EQ(count_points(bitmap), 4);
  EXPECT_TRUE(bitmap.point(639, 199));
}

// Every reader of the points: one by one, a row of words, a cell's bytes.
bool reads_blank(const Bitmap& bitmap) {
  for (int r = 0; r < kBitmapHeight; ++r) {
    for (const std::uint64_t word : bitmap.point_row(r)) {
      if (word != 0) return false;
    }
  }
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      if (bitmap.cell_points(row, column) != std::array<std::uint8_t, 8>{}) return false;
    }
  }
  return count_points(bitmap) == 0;
}

TEST(Bitmap, AScreenNeverDrawnOnOrClearedReadsBlankAndDrawsAfreshFromThere) {
  Bitmap bitmap;
  EXPECT_TRUE(reads_blank(bitmap));
  // Clearing points, cells and the screen where nothing was drawn sets none.
  bitmap.set_point(5, 5, false);
  bitmap.clear_cell(1, 1);
  bitmap.clear_cells(2, 1, 80);
  bitmap.clear();
  EXPECT_TRUE(reads_blank(bitmap));
  bitmap.put_block_xor({0, 0}, full_screen().get_block({0, 0}, {1, 0}));
  EXPECT_EQ(count_points(bitmap), 2);

  // After a clear, the next point is alone on the screen.
  bitmap.draw_line({0, 0}, {639, 199});
  bitmap.clear();
  EXPECT_TRUE(reads_blank(bitmap));
  bitmap.set_point(9, 10, true);
  EXPECT_EQ(count_points(bitmap), 1);
  EXPECT_EQ(bitmap.point_row(10)[0], std::uint64_t{1} << (63 - 9));
  EXPECT_EQ(bitmap.cell_points(2, 2)[2], 0x40);
}

TEST_F(PlotWindow, TakenPointsGoWithTheWindowAndLeaveTheBitmapClear) {
  bitmap.draw_line({-160, -159}, {320, 201});
  const Bitmap before = bitmap;
  const Bitmap taken = bitmap.take_points();
  EXPECT_TRUE(same_points(taken, before));
  EXPECT_EQ(taken.column_of(320), 575);
  EXPECT_TRUE(reads_blank(bitmap));
  // The bitmap left behind keeps its window and draws on.
  EXPECT_EQ(bitmap.column_of(320), 575);
  bitmap.plot_point({320, 201});
  EXPECT_EQ(count_points(bitmap), 1);
  EXPECT_EQ(count_points(taken), 575 - 191 + 1);
}

}  // namespace
}  // namespace splane
