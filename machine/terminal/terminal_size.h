// The size of a terminal's window in cells, and of one cell in pixels.
#pragma once

#include "machine/model/screen_mode.h"

namespace splane {

struct TerminalSize {
  int rows = kTextRows;
  int columns = kTextColumns;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The size of one character cell in pixels, where the terminal tells it.
struct CellSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const CellSize&, const CellSize&) = default;
};

// A size in pixels: of a terminal's text area, or of the largest sixel
// image it draws.
struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

}  // namespace splane
