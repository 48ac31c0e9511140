#include "machine/pictures/png_snapshot.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

namespace splane {
namespace {

std::string system_message(int error) {
  if (error == ELOOP) return "it is a symbolic link";
  return std::generic_category().message(error);
}

// One palette index a pixel: 0 for the background, 1 for the foreground.
std::vector<std::uint8_t> scaled_pixels(const Raster& raster) {
  const int width = raster.width * kBlockWidth;
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * raster.height * kBlockHeight);
  for (int row = 0; row < raster.height * kBlockHeight; ++row) {
    for (int column = 0; column < width; ++column) {
      pixels[static_cast<size_t>(row) * width + column] =
          raster.point(column / kBlockWidth, row / kBlockHeight) ? 1 : 0;
    }
  }
  return pixels;
}

std::string encode(const Raster& raster, std::FILE* file) {
  const std::vector<std::uint8_t> pixels = scaled_pixels(raster);
  const std::array<std::uint8_t, 6> colour_map = {kBackgroundColour.red,   kBackgroundColour.green,
                                                  kBackgroundColour.blue,  kForegroundColour.red,
                                                  kForegroundColour.green, kForegroundColour.blue};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(raster.width * kBlockWidth);
  image.height = static_cast<png_uint_32>(raster.height * kBlockHeight);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 2;
  if (png_image_write_to_stdio(&image, file, 0, pixels.data(), 0, colour_map.data()) == 0) {
    return image.message[0] != 0 ? image.message : "the picture could not be encoded";
  }
  return "";
}

}  // namespace

std::string write_png(const Raster& raster, const std::string& path) {
  if (raster.width <= 0 || raster.height <= 0) return "the picture is empty";
  // Not blocking keeps a named pipe at the path from holding the program up.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return system_message(errno);
  // Only a file of our own is written, and removed if the write fails.
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return "it is not a regular file";
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    ::unlink(path.c_str());
    return system_message(error);
  }
  std::string error = encode(raster, file);
  // Closing flushes the last bytes, so a full disk shows here.
  if (std::fclose(file) != 0 && error.empty()) error = system_message(errno);
  if (!error.empty()) ::unlink(path.c_str());
  return error;
}

}  // namespace splane
