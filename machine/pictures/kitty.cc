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

// One pixel row of the picture's RGB pixels.
void rgb_row(std::string& pixels, const Raster& picture, int row, const PictureColours& colours) {
  pixels.clear();
  for (int column = 0; column < picture.width; ++column) {
    append_colour(pixels, picture.point(column, row) ? colours.foreground : colours.background);
  }
}

// zlib's default level over a window of 16 KB and half zlib's default hash
// table: an image is at most one text row of points (640 x 8 pixels, 15 KB
// of RGB), which that window holds whole, so zlib's default state (a
// quarter of a megabyte) bought no fewer bytes for the plots' rows. A
// smaller state still (a 4 KB window, a hash table of a quarter of this
// one) sent up to 20 bytes more a cursor step.
constexpr int kWindowBits = 14;
constexpr int kMemoryLevel = 7;
constexpr size_t kOutputChunk = 4096;

// The rows' RGB pixels, zlib-compressed, given to zlib a pixel row at a
// time, so neither the whole image's pixels nor a buffer of their size is
// held.
std::string compressed(const Raster& picture, PictureRows rows, const PictureColours& colours) {
  std::string why;
  const ZlibLibrary* zlib = zlib_library(why);
  if (zlib == nullptr) throw std::runtime_error(why);
  z_stream stream{};
  if (zlib->deflate_init(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY,
                         ZLIB_VERSION, static_cast<int>(sizeof(z_stream))) != Z_OK) {
    throw std::runtime_error("zlib could not start compressing a picture");
  }
  std::string out;
  std::string pixels;
  char buffer[kOutputChunk];
  int status = Z_OK;
  for (int row = rows.top; row <= rows.bottom && status == Z_OK; ++row) {
    const bool last = row == rows.bottom;
    if (!last) rgb_row(pixels, picture, row, colours);
    stream.next_in = reinterpret_cast<Bytef*>(pixels.data());
    stream.avail_in = last ? 0 : static_cast<uInt>(pixels.size());
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof buffer;
      status = zlib->deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - stream.avail_out);
    } while (status == Z_OK && stream.avail_out == 0);
    if (!last && status == Z_BUF_ERROR) status = Z_OK;  // no output to make yet
  }
  zlib->deflate_end(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("zlib could not compress a picture");
  return out;
}

// The first command carries the keys; every command but the last says that
// more data follows.
void append_chunked(std::string& out, std::string_view keys, std::string_view data) {
  // The body runs at least once, so empty data still makes one complete command. 10000 characters
  // go out as 4096, 4096 and 1808, marked m=1, m=1 and m=0. 4096 is a multiple of 4, so no base64
  // group is split between commands.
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
    // A group of n bytes gives n + 1 digits and is filled up with "=". The single byte "M" (0x4D)
    // makes the group 0x4D0000, whose first two digits are 19 and 16: "TQ==".
    for (size_t k = 0; k < 4; ++k) out.push_back(k <= left ? kDigits[(group >> (18 - 6 * k)) & 63] : '=');
  }
  return out;
}

std::string kitty_query() {
  std::string out;
  out += kKittyCommandStart;
  // Asks about a single RGB point, hence three bytes of data. There is no q key here, unlike in
  // the other commands, because the terminal's reply is what is wanted.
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
  append_chunked(out, keys, base64(compressed(picture, rows, colours)));
}

void append_kitty_delete(std::string& out, int image_id) {
  out += kKittyCommandStart;
  out += "a=d,d=I,q=2,i=" + std::to_string(image_id);
  out += kCommandEnd;
}

// Takes the reply without its escape start and terminator, as keys, a semicolon and a message. The
// message has to be exactly "OK".
bool is_kitty_query_ok(std::string_view answer) {
  const std::string expected = "i=" + std::to_string(kKittyQueryId);
  const size_t semicolon = answer.find(';');
  if (semicolon == std::string_view::npos) return false;
  const std::string_view keys = answer.substr(0, semicolon);
  bool id_matches = false;
  // Each key is compared whole, so a longer id that begins with the same digits does not match.
  // After the last key `start` becomes keys.size() + 1, which ends the loop.
  for (size_t start = 0; start <= keys.size();) {
    const size_t comma = std::min(keys.find(',', start), keys.size());
    if (keys.substr(start, comma - start) == expected) id_matches = true;
    start = comma + 1;
  }
  return id_matches && answer.substr(semicolon + 1) == "OK";
}

}  // namespace splane
