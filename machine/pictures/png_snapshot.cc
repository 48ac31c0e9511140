/*
 * Saves a raster as a two-colour palette PNG. write_numbered_png refuses an empty raster, then
 * gives save_numbered_file a callback that writes to an open descriptor; write_png wraps that in a
 * stdio stream and encode fills it through libpng. Errors travel back as text, with an empty
 * string meaning success.
 */
#include "machine/pictures/png_snapshot.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "machine/pictures/picture_libraries.h"

namespace splane {
namespace {

std::string system_message(int error) { return std::generic_category().message(error); }

// One palette index a pixel: 0 for the background, 1 for the foreground.
std::vector<std::uint8_t> scaled_pixels(const Raster& raster) {
  const int width = raster.width * kBlockWidth;
  // Widened to size_t before multiplying; a 640 x 200 raster needs 1280 x 1000 bytes.
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * raster.height * kBlockHeight);
  for (int row = 0; row < raster.height * kBlockHeight; ++row) {
    for (int column = 0; column < width; ++column) {
      // Integer division finds the point a pixel belongs to: pixel column 5, row 12 falls in point
      // column 2, row 2.
      pixels[static_cast<size_t>(row) * width + column] =
          raster.point(column / kBlockWidth, row / kBlockHeight) ? 1 : 0;
    }
  }
  return pixels;
}

std::string encode(const Raster& raster, std::FILE* file) {
  std::string why;
  const PngLibrary* png = png_library(why);
  if (png == nullptr) return why;
  const std::vector<std::uint8_t> pixels = scaled_pixels(raster);
  // The order is fixed by the indices of scaled_pixels: entry 0 is the background, entry 1 the
  // foreground.
  const std::array<std::uint8_t, 6> colour_map = {kBackgroundColour.red,   kBackgroundColour.green,
                                                  kBackgroundColour.blue,  kForegroundColour.red,
                                                  kForegroundColour.green, kForegroundColour.blue};
  png_image image{};
  // libpng refuses an image whose version field does not match, and needs the other fields zeroed,
  // as the braces above do.
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(raster.width * kBlockWidth);
  image.height = static_cast<png_uint_32>(raster.height * kBlockHeight);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 2;
  // A row stride of 0 tells libpng that the rows are packed without gaps, as scaled_pixels lays
  // them out.
  if (png->image_write_to_stdio(&image, file, 0, pixels.data(), 0, colour_map.data()) == 0) {
    return image.message[0] != 0 ? image.message : "the picture could not be encoded";
  }
  return "";
}

// The picture written through a stream of its own on a copy of `fd`, which
// stays open for the caller to close.
std::string write_png(const Raster& raster, int fd) {
  // fclose also closes the descriptor under its stream, so the stream gets a duplicate.
  const int copy = ::dup(fd);
  std::FILE* file = copy < 0 ? nullptr : ::fdopen(copy, "wb");
  if (file == nullptr) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    if (copy >= 0) ::close(copy);
    return system_message(error);
  }
  // The stream is closed even after a failed encoding, and the encoding error then wins over one
  // from closing.
  std::string error = encode(raster, file);
  // Closing flushes the last bytes, so a full disk shows here.
  if (std::fclose(file) != 0 && error.empty()) error = system_message(errno);
  return error;
}

}  // namespace

SavedFile write_numbered_png(const Raster& raster, const std::string& directory, std::string_view stem, int first,
                             std::string_view companion) {
  const NumberedName name{directory, std::string(stem), ".png", std::string(companion)};
  // Checked before any file is created; the path reported carries the first number, untested.
  if (raster.width <= 0 || raster.height <= 0) {
    return {numbered_path(name, first, name.extension), first, "the picture is empty"};
  }
  return save_numbered_file(name, first, [&](int fd) { return write_png(raster, fd); });
}

}  // namespace splane
