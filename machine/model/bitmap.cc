#include "machine/model/bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace splane {
namespace {
constexpr int kWordsPerRow = kBitmapWidth / 64;

bool on_screen(int column, int row) { return column >= 0 && column < kBitmapWidth && row >= 0 && row < kBitmapHeight; }

// Each row is ten 64-bit words; the leftmost point of a word is its high
// bit, so the eight points of a text cell's row are one byte of a word.
std::uint64_t point_bit(int column) { return std::uint64_t{1} << (63 - column % 64); }
// How far a cell's byte lies above the low end of its word: 56 for column 0 or 64, 0 for column
// 56. The column must be a multiple of 8, or the byte would not fit in one word.
int cell_shift(int column) { return 56 - column % 64; }

// The points from column `first` to `last` (both included, on the screen)
// that lie in word `word` of a row.
std::uint64_t word_span(int word, int first, int last) {
  const int from = std::max(first - 64 * word, 0);
  const int to = std::min(last - 64 * word, 63);
  return (~std::uint64_t{0} >> from) & (~std::uint64_t{0} << (63 - to));
}

// The 64 points of a row from column `start` on (which may lie off the
// screen), the point at `start` in the high bit; points off the screen are
// clear. Columns are taken apart by floor division, so a start left of the
// screen falls into the word before the first.
std::uint64_t points_from(std::span<const std::uint64_t, kWordsPerRow> row, int start) {
  const int word = start >> 6;
  const int shift = start & 63;
  std::uint64_t points = 0;
  if (word >= 0 && word < kWordsPerRow) points = row[word] << shift;
  if (shift != 0 && word + 1 >= 0 && word + 1 < kWordsPerRow) points |= row[word + 1] >> (64 - shift);
  return points;
}

// The nearest whole point of a screen coordinate, halves away from zero as
// std::lround rounds them. The coordinate is first held within a million
// points either side of the screen, where its whole part fits an int and
// the fraction left over is exact; one that is not a number keeps the
// library's own answer.
int nearest_point(double coordinate) {
  if (std::isnan(coordinate)) return static_cast<int>(std::lround(coordinate));
  const double held = std::clamp(coordinate, -1.0e6, 1.0e6);
  int whole = static_cast<int>(held);  // toward zero
  const double fraction = held - whole;
  if (fraction >= 0.5) {
    ++whole;
  } else if (fraction <= -0.5) {
    --whole;
  }
  return whole;
}

}  // namespace

bool Bitmap::point(int column, int row) const {
  if (!on_screen(column, row) || words_.empty()) return false;
  return (words_[row * kWordsPerRow + column / 64] & point_bit(column)) != 0;
}

void Bitmap::set_point(int column, int row, bool on) {
  if (!on_screen(column, row)) return;  // points off the screen are clipped
  if (!on && words_.empty()) return;
  hold_points();
  std::uint64_t& word = words_[row * kWordsPerRow + column / 64];
  word = on ? (word | point_bit(column)) : (word & ~point_bit(column));
}

void Bitmap::hold_points() {
  if (words_.empty()) words_.resize(kWords);
}

void Bitmap::set_held_point(int column, int row) {
  if (on_screen(column, row)) words_[row * kWordsPerRow + column / 64] |= point_bit(column);
}

void Bitmap::clear() { words_.clear(); }

Bitmap Bitmap::take_points() {
  std::vector<std::uint64_t> points = std::exchange(words_, {});
  Bitmap taken = *this;
  taken.words_ = std::move(points);
  return taken;
}

void Bitmap::clear_cell(int text_row, int text_column) {
  const int column = 8 * (text_column - 1);
  const int row = 8 * (text_row - 1);
  if (!on_screen(column, row) || words_.empty()) return;
  const std::uint64_t keep = ~(std::uint64_t{0xFF} << cell_shift(column));
  for (int r = 0; r < 8; ++r) words_[(row + r) * kWordsPerRow + column / 64] &= keep;
}

void Bitmap::clear_cells(int text_row, int first_column, int count) {
  const int row = 8 * (text_row - 1);
  if (row < 0 || row >= kBitmapHeight || words_.empty()) return;
  const int from = std::max(0, 8 * (first_column - 1));
  const int last = std::min(kBitmapWidth, 8 * (first_column - 1 + count)) - 1;
  if (from > last) return;
  std::uint64_t* cell_rows = &words_[static_cast<std::size_t>(row) * kWordsPerRow];
  for (int word = from / 64; word <= last / 64; ++word) {
    const std::uint64_t keep = ~word_span(word, from, last);
    for (int r = 0; r < 8; ++r) cell_rows[r * kWordsPerRow + word] &= keep;
  }
}

std::array<std::uint8_t, 8> Bitmap::cell_points(int text_row, int text_column) const {
  std::array<std::uint8_t, 8> cell{};
  const int column = 8 * (text_column - 1);
  const int row = 8 * (text_row - 1);
  if (!on_screen(column, row) || words_.empty()) return cell;
  for (int r = 0; r < 8; ++r) {
    cell[r] = static_cast<std::uint8_t>(words_[(row + r) * kWordsPerRow + column / 64] >> cell_shift(column));
  }
  return cell;
}

void Bitmap::set_window(double left, double top, double right, double bottom) {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
}

int Bitmap::column_of(double x) const { return nearest_point((x - left_) / (right_ - left_) * (kBitmapWidth - 1)); }

int Bitmap::row_of(double y) const { return nearest_point((y - top_) / (bottom_ - top_) * (kBitmapHeight - 1)); }

namespace {

// Bresenham's line between two whole points, both ends included, each
// point given to `plot` in turn.
template <typename Plot>
void walk_line(int c0, int r0, int c1, int r1, Plot plot) {
  const int dc = std::abs(c1 - c0), sc = c0 < c1 ? 1 : -1;
  const int dr = -std::abs(r1 - r0), sr = r0 < r1 ? 1 : -1;
  int error = dc + dr;
  for (;;) {
    plot(c0, r0);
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

}  // namespace

// A line with both ends on the screen lies on it throughout, so its
// points are set without a check each; a row or column of points is set
// a word at a time. The points of a line off the screen are left out one
// by one.
void Bitmap::draw_points(int c0, int r0, int c1, int r1) {
  hold_points();
  if (!on_screen(c0, r0) || !on_screen(c1, r1)) {
    walk_line(c0, r0, c1, r1, [this](int c, int r) { set_held_point(c, r); });
    return;
  }
  if (r0 == r1) return draw_row_run(r0, std::min(c0, c1), std::max(c0, c1));
  if (c0 == c1) return draw_column_run(c0, std::min(r0, r1), std::max(r0, r1));
  std::uint64_t* const words = words_.data();
  walk_line(c0, r0, c1, r1, [words](int c, int r) { words[r * kWordsPerRow + c / 64] |= point_bit(c); });
}

void Bitmap::draw_row_run(int row, int first, int last) {
  std::uint64_t* words = &words_[static_cast<std::size_t>(row) * kWordsPerRow];
  for (int word = first / 64; word <= last / 64; ++word) words[word] |= word_span(word, first, last);
}

void Bitmap::draw_column_run(int column, int first, int last) {
  const std::uint64_t bit = point_bit(column);
  for (int row = first; row <= last; ++row) words_[row * kWordsPerRow + column / 64] |= bit;
}

void Bitmap::draw_line(WorldPoint from, WorldPoint to) {
  draw_points(column_of(from.x), row_of(from.y), column_of(to.x), row_of(to.y));
  // Kept in world coordinates, so after a new set_window the next draw_line_to starts where the
  // new window puts this point.
  last_ = to;
}

void Bitmap::draw_line_to(WorldPoint to) { draw_line(last_, to); }

void Bitmap::plot_point(WorldPoint p) {
  set_point(column_of(p.x), row_of(p.y), true);
  last_ = p;
}

PointBlock Bitmap::get_block(WorldPoint corner1, WorldPoint corner2) const {
  const int c0 = std::min(column_of(corner1.x), column_of(corner2.x));
  const int c1 = std::max(column_of(corner1.x), column_of(corner2.x));
  const int r0 = std::min(row_of(corner1.y), row_of(corner2.y));
  const int r1 = std::max(row_of(corner1.y), row_of(corner2.y));
  PointBlock block;
  block.width = c1 - c0 + 1;
  block.height = r1 - r0 + 1;
  const int words = block.words_per_row();
  // The points past the width in a row's last word.
  const std::uint64_t last_word = ~std::uint64_t{0} << (64 * words - block.width);
  block.rows.reserve(static_cast<size_t>(words) * block.height);
  for (int r = r0; r <= r1; ++r) {
    const std::span<const std::uint64_t, kWordsPerRow> row =
        r >= 0 && r < kBitmapHeight ? point_row(r) : std::span<const std::uint64_t, kWordsPerRow>(kBlankRow);
    for (int w = 0; w < words; ++w) {
      const std::uint64_t points = points_from(row, c0 + 64 * w);
      block.rows.push_back(w == words - 1 ? points & last_word : points);
    }
  }
  return block;
}

void Bitmap::put_block_xor(WorldPoint top_left, const PointBlock& block) {
  const int c0 = column_of(top_left.x);
  const int r0 = row_of(top_left.y);
  hold_points();
  const int words = block.words_per_row();
  const int first = std::max(0, -r0);
  const int end = std::min(block.height, kBitmapHeight - r0);
  // Each word of a block row, 64 points from `start` on, falls on at most
  // two words of the screen row, the same two in every row: the inverse of
  // points_from, clipped the same way.
  for (int w = 0; w < words; ++w) {
    const int start = c0 + 64 * w;
    const int word = start >> 6;
    const int shift = start & 63;
    const bool left_on = word >= 0 && word < kWordsPerRow;
    const bool right_on = shift != 0 && word + 1 >= 0 && word + 1 < kWordsPerRow;
    for (int r = first; r < end; ++r) {
      std::uint64_t* row = &words_[static_cast<std::size_t>(r0 + r) * kWordsPerRow];
      const std::uint64_t points = block.rows[static_cast<std::size_t>(r) * words + w];
      if (left_on) row[word] ^= points >> shift;
      if (right_on) row[word + 1] ^= points << (64 - shift);
    }
  }
}

}  // namespace splane
