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
int cell_shift(int column) { return 56 - column % 64; }

}  // namespace

bool Bitmap::point(int column, int row) const {
  if (!on_screen(column, row) || words_.empty()) return false;
  return (words_[row * kWordsPerRow + column / 64] & point_bit(column)) != 0;
}

void Bitmap::set_point(int column, int row, bool on) {
  if (!on_screen(column, row)) return;  // points off the screen are clipped
  if (words_.empty()) {
    if (!on) return;
    words_.resize(kWords);
  }
  std::uint64_t& word = words_[row * kWordsPerRow + column / 64];
  word = on ? (word | point_bit(column)) : (word & ~point_bit(column));
}

void Bitmap::hold_points() {
  if (words_.empty()) words_.resize(kWords);
}

void Bitmap::flip_held_point(int column, int row) {
  if (on_screen(column, row)) words_[row * kWordsPerRow + column / 64] ^= point_bit(column);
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
  const int to = std::min(kBitmapWidth, 8 * (first_column - 1 + count));
  for (int start = from; start < to; start = (start / 64 + 1) * 64) {
    const int end = std::min(to, (start / 64 + 1) * 64);
    const int width = end - start;
    // The points from `start` to `end` of one word; its leftmost point is the high bit.
    const std::uint64_t span =
        width == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << width) - 1) << ((64 - end % 64) % 64);
    for (int r = 0; r < 8; ++r) words_[(row + r) * kWordsPerRow + start / 64] &= ~span;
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

int Bitmap::column_of(double x) const {
  const double c = (x - left_) / (right_ - left_) * (kBitmapWidth - 1);
  return static_cast<int>(std::lround(std::clamp(c, -1.0e6, 1.0e6)));
}

int Bitmap::row_of(double y) const {
  const double r = (y - top_) / (bottom_ - top_) * (kBitmapHeight - 1);
  return static_cast<int>(std::lround(std::clamp(r, -1.0e6, 1.0e6)));
}

// Bresenham's line between two whole points, both ends included.
void Bitmap::draw_points(int c0, int r0, int c1, int r1) {
  const int dc = std::abs(c1 - c0), sc = c0 < c1 ? 1 : -1;
  const int dr = -std::abs(r1 - r0), sr = r0 < r1 ? 1 : -1;
  int error = dc + dr;
  hold_points();
  for (;;) {
    set_held_point(c0, r0);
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

void Bitmap::draw_line(WorldPoint from, WorldPoint to) {
  draw_points(column_of(from.x), row_of(from.y), column_of(to.x), row_of(to.y));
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
  block.points.reserve(static_cast<size_t>(block.width) * block.height);
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) block.points.push_back(point(c, r) ? 1 : 0);
  }
  return block;
}

void Bitmap::put_block_xor(WorldPoint top_left, const PointBlock& block) {
  const int c0 = column_of(top_left.x);
  const int r0 = row_of(top_left.y);
  hold_points();
  for (int r = 0; r < block.height; ++r) {
    for (int c = 0; c < block.width; ++c) {
      if (block.points[r * block.width + c]) flip_held_point(c0 + c, r0 + r);
    }
  }
}

}  // namespace splane
