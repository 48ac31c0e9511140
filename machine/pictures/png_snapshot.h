// Writes a raster of the screen as a PNG picture in the screen's two
// colours, each point a block of pixels so the picture keeps about the
// screen's shape: 4:3, its 640 x 200 points taller than they are wide.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/numbered_file.h"
#include "machine/pictures/raster.h"

namespace splane {

// 640 x 200 points of 2 x 5 pixels give 1280 x 1000 pixels, 1.28 wide for 1
// high: the nearest to the screen's 4:3 among blocks two pixels wide.
inline constexpr int kBlockWidth = 2;
inline constexpr int kBlockHeight = 5;

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};
inline constexpr Colour kBackgroundColour{16, 16, 16};
inline constexpr Colour kForegroundColour{232, 232, 232};

// The two colours a picture is drawn in: its points, and the rest.
struct PictureColours {
  Colour foreground = kForegroundColour;
  Colour background = kBackgroundColour;
  friend bool operator==(const PictureColours&, const PictureColours&) = default;
};

// Writes the picture as the new file DIRECTORY/STEM-N.png by
// save_numbered_file: N the first number from `first` whose name nothing in
// the directory takes yet (a file, a link, a directory), nor, given a
// companion extension (".csv"), its STEM-N.EXTENSION, so a file made beside
// the picture can share its number. A failed write leaves no file behind.
SavedFile write_numbered_png(const Raster& raster, const std::string& directory, std::string_view stem, int first,
                             std::string_view companion = {});

}  // namespace splane
