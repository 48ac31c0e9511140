#include "machine/pictures/picture_libraries.h"

#include <dlfcn.h>

#include <optional>

namespace splane {
namespace {

// The names the libraries of these headers are installed under.
static_assert(PNG_LIBPNG_VER_DLLNUM == 16 && PNG_LIBPNG_VER_SONUM == 16, "libpng's file name changed");
constexpr const char* kPngName = "libpng16.so.16";
static_assert(ZLIB_VER_MAJOR == 1, "zlib's file name changed");
constexpr const char* kZlibName = "libz.so.1";

// A library and the lookup of its functions into a table's slots.
class Loader {
 public:
  explicit Loader(const char* name) : name_(name), library_(::dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
    if (library_ == nullptr) {
      const char* error = ::dlerror();
      why_ = std::string("the library \"") + name + "\" did not load: " + (error != nullptr ? error : "unknown error");
    }
  }
  // False, with the reason, when the library did not load or lacks it.
  template <typename Function>
  bool look_up(const char* symbol, Function& slot) {
    if (library_ == nullptr) return false;
    void* found = ::dlsym(library_, symbol);
    if (found == nullptr) {
      why_ = std::string("the library \"") + name_ + "\" lacks " + symbol;
      return false;
    }
    slot = reinterpret_cast<Function>(found);
    return true;
  }
  const std::string& why() const { return why_; }

 private:
  const char* name_;
  void* library_;
  std::string why_;
};

// Loaded once for the process, like a linked library; a failure is kept
// too, so it is not tried again at every picture.
struct LoadedPng {
  std::optional<PngLibrary> library;
  std::string why;
};

LoadedPng load_png() {
  Loader loader(kPngName);
  PngLibrary png;
  if (!loader.look_up("png_image_write_to_stdio", png.image_write_to_stdio)) return {std::nullopt, loader.why()};
  return {png, ""};
}

struct LoadedZlib {
  std::optional<ZlibLibrary> library;
  std::string why;
};

LoadedZlib load_zlib() {
  Loader loader(kZlibName);
  ZlibLibrary zlib;
  if (!loader.look_up("deflateInit2_", zlib.deflate_init) || !loader.look_up("deflate", zlib.deflate) ||
      !loader.look_up("deflateEnd", zlib.deflate_end)) {
    return {std::nullopt, loader.why()};
  }
  return {zlib, ""};
}

}  // namespace

const PngLibrary* png_library(std::string& why) {
  static const LoadedPng loaded = load_png();
  why = loaded.why;
  return loaded.library ? &*loaded.library : nullptr;
}

const ZlibLibrary* zlib_library(std::string& why) {
  static const LoadedZlib loaded = load_zlib();
  why = loaded.why;
  return loaded.library ? &*loaded.library : nullptr;
}

}  // namespace splane
