/*
 * Reads a PNG through libpng's simplified interface into RGB pixels and checks them against a
 * raster scaled up in blocks. A failed read returns early with read still false and no pixels.
 */
#include "machine/testing/snapshot_test_support.h"

#include <png.h>

#include <cstdint>

namespace splane {

DecodedPicture decode_png(const std::filesystem::path& path) {
  DecodedPicture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
  // The format is set before PNG_IMAGE_SIZE, which works out the buffer size from it; libpng
  // converts the file's own format to this one.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return picture;
  picture.read = true;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < bytes.size(); i += 3) picture.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
  return picture;
}

std::string first_mismatch(const DecodedPicture& picture, const Raster& raster) {
  if (picture.width != raster.width * kBlockWidth || picture.height != raster.height * kBlockHeight) return "size";
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      // Integer division takes all pixels of a block to the same raster point.
      const bool on = raster.point(column / kBlockWidth, row / kBlockHeight);
      if (picture.pixel(column, row) != (on ? kForegroundColour : kBackgroundColour)) {
        return std::to_string(column) + "," + std::to_string(row);
      }
    }
  }
  return "";
}

}  // namespace splane
