// A terminal's pixels for the tests: the sixel images in a stream of bytes,
// decoded by a small decoder of our own and painted where the cursor was
// placed, as a terminal that draws sixel images would show them. Only what
// the images need is followed: cursor placement ("ESC [ row ; column H"),
// clearing ("ESC [ 2 J") and the images; text leaves the cursor's pixel
// place unknown. Anything an image does that would look wrong on a real
// terminal (drawn where the cursor was not placed, an unknown control, a
// colour never defined, pixels past the bottom of the window, which would
// scroll it) is noted as an error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/pictures/png_snapshot.h"
#include "machine/pictures/raster.h"
#include "machine/terminal/braille_view.h"

namespace splane {

struct SixelImagePlace {
  int row = 0;     // text row of the image's top left corner
  int column = 0;  // text column
  int width = 0;   // pixels, as the raster attributes give them
  int height = 0;
};

class SixelCanvas {
 public:
  // A window of rows x columns cells of the given size.
  SixelCanvas(int rows, int columns, CellSize cell);
  void feed(std::string_view bytes);

  // The colour painted at a pixel, nullopt where nothing was painted.
  std::optional<Colour> pixel(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<SixelImagePlace>& images() const { return images_; }
  const std::string& error() const { return error_; }

 private:
  // One image from the byte after its introducer's 'q'; the index of the
  // byte after its string terminator.
  size_t decode_image(std::string_view bytes, size_t start);
  void paint(int x, int y, int colour_register);
  void fail(const std::string& why);

  int width_;
  int height_;
  CellSize cell_;
  std::vector<std::optional<Colour>> pixels_;
  std::optional<int> cursor_row_;
  std::optional<int> cursor_column_;
  std::vector<SixelImagePlace> images_;
  std::string error_;
  std::vector<std::optional<Colour>> registers_;
};

// The first pixel, as "x,y", where the canvas does not show the picture
// (within the picture's width and height, or less where given); empty when
// every pixel shows it, the colours within the rounding of a percentage.
std::string first_mismatch(const SixelCanvas& canvas, const Raster& picture, int width = -1, int height = -1);

}  // namespace splane
