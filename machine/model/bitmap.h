// The 640 x 200 two-colour graphics screen, one bit a point, with the world
// window through which the plots draw: set_window, draw_line, plot_point,
// get_block and put_block_xor. The points are held only once one is set: a
// screen never drawn on holds none, clearing one keeps its room for the
// next plot, and a picture of the screen takes them along instead of a
// copy.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace splane {

inline constexpr int kBitmapWidth = 640;
inline constexpr int kBitmapHeight = 200;

// A rectangle of points copied off the screen by get_block, held as the
// screen holds its rows: row by row, words_per_row() words a row, the
// leftmost point of each word in its high bit; the bits past the width in
// a row's last word are clear.
struct PointBlock {
  int width = 0;
  int height = 0;
  std::vector<std::uint64_t> rows;

  int words_per_row() const { return (width + 63) / 64; }
};

struct WorldPoint {
  double x = 0;
  double y = 0;
};

class Bitmap {
 public:
  bool point(int column, int row) const;
  void set_point(int column, int row, bool on);
  void clear();
  // Clears the 8 x 8 points under a text cell (1-based row and column).
  void clear_cell(int text_row, int text_column);
  // Clears the cells of a text row from `first_column` on, `count` of them:
  // a run of text printed on the graphics screen, a word at a time.
  void clear_cells(int text_row, int first_column, int count);
  // The 8 x 8 points of a text cell as eight bytes, top row first, the
  // leftmost point in the high bit.
  std::array<std::uint8_t, 8> cell_points(int text_row, int text_column) const;
  // The points of one row (0 to 199), 64 to a word, the leftmost point of
  // each word in its high bit: the eight points of a text cell's row are
  // one byte of it.
  std::span<const std::uint64_t, kBitmapWidth / 64> point_row(int row) const {
    if (words_.empty()) return kBlankRow;
    return std::span<const std::uint64_t, kBitmapWidth / 64>(&words_[static_cast<size_t>(row) * (kBitmapWidth / 64)],
                                                             kBitmapWidth / 64);
  }
  // This bitmap as it stands, its points handed over instead of copied;
  // this one is left clear, with room for none.
  Bitmap take_points();

  // World coordinates: left x maps onto point column 0, right x onto 639,
  // top y onto point row 0, bottom y onto row 199.
  void set_window(double left, double top, double right, double bottom);
  void draw_line(WorldPoint from, WorldPoint to);
  void draw_line_to(WorldPoint to);  // from the last point
  void plot_point(WorldPoint p);
  PointBlock get_block(WorldPoint corner1, WorldPoint corner2) const;
  void put_block_xor(WorldPoint top_left, const PointBlock& block);

  // The nearest whole point of a world point.
  int column_of(double x) const;
  int row_of(double y) const;

 private:
  static constexpr std::size_t kWords = static_cast<std::size_t>(kBitmapWidth / 64) * kBitmapHeight;
  static constexpr std::array<std::uint64_t, kBitmapWidth / 64> kBlankRow{};

  void draw_points(int c0, int r0, int c1, int r1);
  void draw_row_run(int row, int first, int last);
  void draw_column_run(int column, int first, int last);
  // Makes room for the points, all clear, where there is none; the held
  // points below are set on that room, clipped to the screen.
  void hold_points();
  void set_held_point(int column, int row);

  // Row by row, ten words a row; empty while no point is set.
  std::vector<std::uint64_t> words_;
  double left_ = 0, top_ = 0, right_ = kBitmapWidth - 1, bottom_ = kBitmapHeight - 1;
  WorldPoint last_{};
};

}  // namespace splane
