#include "machine/pictures/png_snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "machine/pictures/picture_libraries.h"

namespace splane {
namespace {

std::string system_message(int error) { return std::generic_category().message(error); }

std::string numbered_path(const std::string& directory, std::string_view stem, int number,
                          std::string_view extension = ".png") {
  return (std::filesystem::path(directory) /
          (std::string(stem) + "-" + std::to_string(number) + std::string(extension)))
      .string();
}

// Whether anything, a dangling link included, has the companion's name.
bool companion_taken(const std::string& directory, std::string_view stem, int number, std::string_view companion) {
  if (companion.empty()) return false;
  struct stat status {};
  return ::lstat(numbered_path(directory, stem, number, companion).c_str(), &status) == 0;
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
  std::string why;
  const PngLibrary* png = png_library(why);
  if (png == nullptr) return why;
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
  if (png->image_write_to_stdio(&image, file, 0, pixels.data(), 0, colour_map.data()) == 0) {
    return image.message[0] != 0 ? image.message : "the picture could not be encoded";
  }
  return "";
}

}  // namespace

NumberedPicture write_numbered_png(const Raster& raster, const std::string& directory, std::string_view stem, int first,
                                   std::string_view companion) {
  NumberedPicture picture{numbered_path(directory, stem, first), first, ""};
  if (raster.width <= 0 || raster.height <= 0) {
    picture.error = "the picture is empty";
    return picture;
  }
  // Exclusive creation opens nothing that is there, a link included: a
  // taken name fails with EEXIST, and the next number is tried.
  int fd = -1;
  for (;;) {
    if (companion_taken(directory, stem, picture.number, companion)) {
      errno = EEXIST;
    } else {
      fd = ::open(picture.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    }
    if (fd >= 0 || errno != EEXIST || picture.number == std::numeric_limits<int>::max()) break;
    ++picture.number;
    picture.path = numbered_path(directory, stem, picture.number);
  }
  if (fd < 0) {
    picture.error = system_message(errno);
    return picture;
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    picture.error = system_message(errno);
    ::close(fd);
    ::unlink(picture.path.c_str());
    return picture;
  }
  picture.error = encode(raster, file);
  // Closing flushes the last bytes, so a full disk shows here.
  if (std::fclose(file) != 0 && picture.error.empty()) picture.error = system_message(errno);
  if (!picture.error.empty()) ::unlink(picture.path.c_str());
  return picture;
}

}  // namespace splane
