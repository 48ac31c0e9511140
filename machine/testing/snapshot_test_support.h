// What the snapshot tests share: a PNG file decoded back into pixels with
// libpng, and compared with the raster it was made from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "machine/pictures/png_snapshot.h"
#include "machine/testing/scratch_folder.h"

namespace splane {

struct DecodedPicture {
  bool read = false;
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;  // row by row
  Colour pixel(int column, int row) const { return pixels[static_cast<size_t>(row * width + column)]; }
};

DecodedPicture decode_png(const std::filesystem::path& path);

// The first pixel, as "column,row", where the picture is not the raster
// drawn in blocks of kBlockWidth x kBlockHeight; empty when all match.
std::string first_mismatch(const DecodedPicture& picture, const Raster& raster);

}  // namespace splane
