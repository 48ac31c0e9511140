#include "machine/pictures/kitty.h"

#include <algorithm>
#include <stdexcept>

#include "machine/pictures/picture_libraries.h"
#include "machine/pictures/png_snapshot.h"

namespace splane {
namespace {

// ST, the string terminator (the terminal's escape sequences are above
// this library).
constexpr std::string_view kCommandEnd = "\x1b\\";
// The protocol's largest chunk of base64 data in one command.
constexpr size_t kLargestChunk = 4096;
// Each image has one placement, so a new image under the same id takes its
// place instead of being shown beside it.
constexpr int kPlacementId = 1;

void append_colour(std::string& pixels, Colour colour) {
  pixels.push_back(static_cast<char>(colour.red));
  pixels.push_back(static_cast<char>(colour.green));
  pixels.push_back(static_cast<char>(colour.blue));
}

std::string rgb_pixels(const Raster& picture, PictureRows rows, const PictureColours& colours) {
  std::string pixels;
  pixels.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(rows.bottom - rows.top) * 3);
  for (int row = rows.top; row < rows.bottom; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      append_colour(pixels, picture.point(column, row) ? colours.foreground : colours.background);
    }
  }
  return pixels;
}

// zlib's default level: its best compression took four times the CPU of a
// cursor step for a tenth fewer bytes.
std::string compressed(std::string_view bytes) {
  std::string why;
  const ZlibLibrary* zlib = zlib_library(why);
  if (zlib == nullptr) throw std::runtime_error(why);
  uLongf size = zlib->compress_bound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (zlib->compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                     static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib could not compress a picture");
  }
  out.resize(size);
  return out;
}

// The first command carries the keys; every command but the last says that
// more data follows.
void append_chunked(std::string& out, std::string_view keys, std::string_view data) {
  size_t start = 0;
  do {
    const size_t length = std::min(kLargestChunk, data.size() - start);
    const bool more = start + length < data.size();
    out += kKittyCommandStart;
    if (start == 0) {
      out += keys;
      out += ',';
    }
    out += more ? "m=1;" : "m=0;";
    out += data.substr(start, length);
    out += kCommandEnd;
    start += length;
  } while (start < data.size());
}

}  // namespace

std::string base64(std::string_view bytes) {
  static constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = std::min<size_t>(3, bytes.size() - i);
    unsigned group = 0;
    for (size_t k = 0; k < 3; ++k) {
      group = group << 8 | (k < left ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (size_t k = 0; k < 4; ++k) out.push_back(k <= left ? kDigits[(group >> (18 - 6 * k)) & 63] : '=');
  }
  return out;
}

std::string kitty_query() {
  std::string out;
  out += kKittyCommandStart;
  out += "i=" + std::to_string(kKittyQueryId) + ",s=1,v=1,a=q,t=d,f=24;" + base64(std::string(3, '\0'));
  out += kCommandEnd;
  return out;
}

void append_kitty_image(std::string& out, const Raster& picture, PictureRows rows, int image_id, CellSpan cells,
                        const PictureColours& colours) {
  const std::string keys = "a=T,q=2,C=1,f=24,o=z,t=d,s=" + std::to_string(picture.width) +
                           ",v=" + std::to_string(rows.bottom - rows.top) + ",i=" + std::to_string(image_id) +
                           ",p=" + std::to_string(kPlacementId) + ",c=" + std::to_string(cells.columns) +
                           ",r=" + std::to_string(cells.rows);
  append_chunked(out, keys, base64(compressed(rgb_pixels(picture, rows, colours))));
}

void append_kitty_delete(std::string& out, int image_id) {
  out += kKittyCommandStart;
  out += "a=d,d=I,q=2,i=" + std::to_string(image_id);
  out += kCommandEnd;
}

bool is_kitty_query_ok(std::string_view answer) {
  const std::string expected = "i=" + std::to_string(kKittyQueryId);
  const size_t semicolon = answer.find(';');
  if (semicolon == std::string_view::npos) return false;
  const std::string_view keys = answer.substr(0, semicolon);
  bool id_matches = false;
  for (size_t start = 0; start <= keys.size();) {
    const size_t comma = std::min(keys.find(',', start), keys.size());
    if (keys.substr(start, comma - start) == expected) id_matches = true;
    start = comma + 1;
  }
  return id_matches && answer.substr(semicolon + 1) == "OK";
}

}  // namespace splane
