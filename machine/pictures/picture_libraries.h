// libpng and zlib, loaded when a picture first needs them rather than
// linked: most runs (through a pipe, braille or sixel on a terminal, no
// snapshots) never encode a PNG file or compress a kitty image, and a
// linked library is mapped and relocated at the start of every one of
// them. Each library is loaded once, at its first use, and stays loaded
// for the rest of the process, as a linked one would.
#pragma once

#include <png.h>
#include <zlib.h>

#include <string>

namespace splane {

struct PngLibrary {
  decltype(&png_image_write_to_stdio) image_write_to_stdio = nullptr;
};

struct ZlibLibrary {
  decltype(&::deflateInit2_) deflate_init = nullptr;
  decltype(&::deflate) deflate = nullptr;
  decltype(&::deflateEnd) deflate_end = nullptr;
};

// The library with every function of its table, or nullptr and in `why`
// what was wrong: it did not load, or lacks a function.
const PngLibrary* png_library(std::string& why);
const ZlibLibrary* zlib_library(std::string& why);

}  // namespace splane
