#include "machine/model/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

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
  for (int r = 0; r < kBitmapHeight; ++r) {
    const auto row_a = a.point_row(r), row_b = b.point_row(r);
    if (!std::equal(row_a.begin(), row_a.end(), row_b.begin())) return false;
  }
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

// ---- The drawing held to a plain point-by-point one ----

// The window the plots use, and the reference's own rounding of it: the
// library's lround of the coordinate held within a million points.
constexpr double kLeft = -399, kTop = -299, kRight = 400, kBottom = 300;

int reference_column(double x) {
  const double c = (x - kLeft) / (kRight - kLeft) * (kBitmapWidth - 1);
  return static_cast<int>(std::lround(std::clamp(c, -1.0e6, 1.0e6)));
}

int reference_row(double y) {
  const double r = (y - kTop) / (kBottom - kTop) * (kBitmapHeight - 1);
  return static_cast<int>(std::lround(std::clamp(r, -1.0e6, 1.0e6)));
}

// Bresenham's line point by point, each point clipped on its own.
void reference_line(Bitmap& bitmap, WorldPoint from, WorldPoint to) {
  int c0 = reference_column(from.x), r0 = reference_row(from.y);
  const int c1 = reference_column(to.x), r1 = reference_row(to.y);
  const int dc = std::abs(c1 - c0), sc = c0 < c1 ? 1 : -1;
  const int dr = -std::abs(r1 - r0), sr = r0 < r1 ? 1 : -1;
  int error = dc + dr;
  for (;;) {
    bitmap.set_point(c0, r0, true);
    if (c0 == c1 && r0 == r1) return;
    const int twice = 2 * error;
    if (twice >= dr) {
      error += dr;
      c0 += sc;
    }
    if (twice <= dc) {
      error += dc;
      r0 += sr;
    }
  }
}

// The points of a block, row by row, one a character: '#' set, '.' clear.
std::string block_picture(const PointBlock& block) {
  std::string picture;
  for (int r = 0; r < block.height; ++r) {
    for (int c = 0; c < block.width; ++c) {
      const std::uint64_t word = block.rows[r * block.words_per_row() + c / 64];
      picture += (word >> (63 - c % 64) & 1) != 0 ? '#' : '.';
    }
    picture += '\n';
  }
  return picture;
}

std::string reference_block_picture(const Bitmap& bitmap, int c0, int r0, int c1, int r1) {
  std::string picture;
  for (int r = std::min(r0, r1); r <= std::max(r0, r1); ++r) {
    for (int c = std::min(c0, c1); c <= std::max(c0, c1); ++c) picture += bitmap.point(c, r) ? '#' : '.';
    picture += '\n';
  }
  return picture;
}

void reference_put_block_xor(Bitmap& bitmap, int c0, int r0, const std::string& picture) {
  int r = r0, c = c0;
  for (const char point : picture) {
    if (point == '\n') {
      ++r;
      c = c0;
      continue;
    }
    if (point == '#') bitmap.set_point(c, r, !bitmap.point(c, r));
    ++c;
  }
}

// The world coordinate of a whole point in the plots' window.
double world_x(double column) { return kLeft + column * (kRight - kLeft) / (kBitmapWidth - 1); }
double world_y(double row) { return kTop + row * (kBottom - kTop) / (kBitmapHeight - 1); }

// A screen of scattered points, a third of them set.
Bitmap scattered_points(std::mt19937& random) {
  Bitmap bitmap;
  std::bernoulli_distribution set(1.0 / 3);
  for (int r = 0; r < kBitmapHeight; ++r)
    for (int c = 0; c < kBitmapWidth; ++c) bitmap.set_point(c, r, set(random));
  bitmap.set_window(kLeft, kTop, kRight, kBottom);
  return bitmap;
}

TEST_F(PlotWindow, WorldPointsRoundToTheNearestPointHalvesAwayFromZero) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
  // Whole points, halves either side of zero and just beside them, a
  // coordinate just under a half, the edges of the range held, and huge
  // and non-finite ones.
  std::vector<double> columns = {0,
                                 639,
                                 319.5,
                                 320.5,
                                 -0.5,
                                 -1.5,
                                 0.5,
                                 1.5,
                                 -0.0,
                                 0.49999999999999994,
                                 -0.49999999999999994,
                                 638.5,
                                 639.5,
                                 1.0e6,
                                 1.0e6 + 0.5,
                                 -1.0e6 - 0.5,
                                 4.0e6,
                                 -2.5e9,
                                 1.0e300,
                                 -1.0e300,
                                 2.0e15 + 0.5};
  for (const double half : {0.5, 10.5, 191.5, 575.5})
    for (const double c : {half, -half})
      for (const double toward : {-kInfinity, kInfinity}) columns.push_back(std::nextafter(c, toward));
  std::vector<double> xs = {kInfinity, -kInfinity, kNotANumber, -kNotANumber};
  for (const double c : columns) xs.push_back(world_x(c));
  std::mt19937 random(32);
  std::uniform_real_distribution<double> anywhere(-1200, 1200);
  std::uniform_int_distribution<int> whole(-700, 1400);
  for (int i = 0; i < 2000; ++i) {
    xs.push_back(anywhere(random));
    xs.push_back(world_x(whole(random) / 2.0));
  }
  for (const double x : xs) {
    EXPECT_EQ(bitmap.column_of(x), reference_column(x)) << x;
    EXPECT_EQ(bitmap.row_of(x), reference_row(x)) << x;
  }
}

TEST(Bitmap, LinesSetTheSamePointsAsAPointByPointDrawing) {
  // Rows and columns along and across word edges and the screen's edges, a
  // line of one point, lines off the screen, crossing it, and from far off.
  const std::vector<std::array<double, 4>> lines = {
      {0, 0, 639, 0},    {639, 199, 0, 199},      {63, 5, 64, 5},        {64, 7, 63, 7},    {127, 9, 0, 9},
      {5, 0, 5, 199},    {639, 199, 639, 0},      {300, 100, 300, 100},  {-1, 50, 640, 50}, {-30, -30, 700, 260},
      {-5, 100, 5, 100}, {320, -40, 320, 240},    {700, 10, 800, 90},    {0, 199, 639, 0},  {630, 190, 650, 210},
      {10, 20, 11, 180}, {-1.0e7, 100, 100, 100}, {100, -1.0e9, 100, 5}, {0, 0, 1.0e6, 3}};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> column(-60, 700), row(-60, 260), near(-8, 8);
  std::vector<std::array<double, 4>> all = lines;
  for (int i = 0; i < 1000; ++i) {
    const double c = column(random), r = row(random);
    all.push_back({c, r, column(random), row(random)});
    all.push_back({c, r, c + near(random), r + near(random)});  // the short steps of a plotted curve
  }
  for (const auto& [c0, r0, c1, r1] : all) {
    Bitmap drawn;
    drawn.set_window(kLeft, kTop, kRight, kBottom);
    Bitmap reference = drawn;
    const WorldPoint from{world_x(c0), world_y(r0)}, to{world_x(c1), world_y(r1)};
    drawn.draw_line(from, to);
    reference_line(reference, from, to);
    ASSERT_TRUE(same_points(drawn, reference)) << c0 << "," << r0 << " to " << c1 << "," << r1;
  }
  // A curve drawn on from its last point, as the plots draw theirs.
  Bitmap drawn;
  drawn.set_window(kLeft, kTop, kRight, kBottom);
  Bitmap reference = drawn;
  WorldPoint last{world_x(column(random)), world_y(row(random))};
  drawn.plot_point(last);
  reference.set_point(reference_column(last.x), reference_row(last.y), true);
  for (int i = 0; i < 500; ++i) {
    const WorldPoint next{last.x + 10 * near(random), last.y + 10 * near(random)};
    drawn.draw_line_to(next);
    reference_line(reference, last, next);
    last = next;
  }
  EXPECT_TRUE(same_points(drawn, reference));
}

TEST(Bitmap, BlocksCopyAndFlipTheSamePointsAsAPointByPointCopy) {
  std::mt19937 random(11);
  const Bitmap screen = scattered_points(random);
  const Bitmap background = scattered_points(random);
  // Corners inside, on and over every edge of the screen and across word
  // edges, blocks wider than a word, and a block wholly off the screen.
  std::vector<std::array<int, 4>> corners = {{0, 0, 16, 10},       {623, 189, 639, 199}, {-5, -3, 11, 7},
                                             {630, 195, 645, 205}, {60, 50, 70, 60},     {0, 0, 639, 199},
                                             {-3, 100, 200, 101},  {100, -2, 101, 201},  {700, 10, 710, 20},
                                             {63, 0, 63, 0},       {64, 5, 191, 6},      {-70, -70, -60, -60}};
  std::uniform_int_distribution<int> column(-80, 720), row(-30, 230), size(1, 140);
  for (int i = 0; i < 400; ++i) {
    const int c = column(random), r = row(random);
    corners.push_back({c, r, c + size(random) - 20, r + size(random) / 4 - 8});
  }
  // Where the blocks are laid: every corner and edge of the screen, partly
  // and wholly off it, far off it, and anywhere.
  std::vector<std::array<int, 2>> places = {{0, 0},    {-4, -3},   {630, -2}, {-6, 192},     {635, 196},
                                            {320, -5}, {320, 195}, {-8, 100}, {634, 100},    {640, 0},
                                            {0, 200},  {-17, 0},   {60, 40},  {1000000, 50}, {-1000000, -1000000}};
  for (int i = 0; i < 400; ++i) places.push_back({column(random), row(random)});
  std::uniform_int_distribution<std::size_t> pick(0, places.size() - 1);
  for (const auto& [c0, r0, c1, r1] : corners) {
    const PointBlock block = screen.get_block({world_x(c0), world_y(r0)}, {world_x(c1), world_y(r1)});
    const std::string picture = reference_block_picture(screen, c0, r0, c1, r1);
    ASSERT_EQ(block_picture(block), picture) << c0 << "," << r0 << " to " << c1 << "," << r1;
    for (int i = 0; i < 4; ++i) {
      const auto [c, r] = places[pick(random)];
      Bitmap flipped = background;
      Bitmap reference = background;
      flipped.put_block_xor({world_x(c), world_y(r)}, block);
      reference_put_block_xor(reference, c, r, picture);
      ASSERT_TRUE(same_points(flipped, reference)) << block.width << "x" << block.height << " at " << c << "," << r;
    }
  }
}

}  // namespace
}  // namespace splane
