/*
 * Turns a terminal's byte stream into kitty commands and then into the images left on the screen.
 * decode_kitty_commands() scans the bytes once, follows cursor positioning, joins chunks and
 * undoes base64 and compression; bad chunks or data clear the command's well_formed flag.
 * KittyScreen::feed() applies the commands in order and turns a fault into a lasting error, and
 * picture() paints the remaining images onto one canvas. No cursor position or open command is
 * carried between calls, so each call needs whole commands together with the moves that place
 * them.
 */
#include "machine/testing/kitty_decoder.h"

#include <zlib.h>

#include <cstdlib>

#include "machine/pictures/kitty.h"
#include "machine/pictures/png_snapshot.h"
#include "machine/terminal/escape_sequences.h"

namespace splane {
namespace {

// Pairs without an equals sign are dropped and a repeated key keeps its last value: "a=T,m,a=d"
// gives only a = d.
std::map<std::string, std::string> keys_of(std::string_view text) {
  std::map<std::string, std::string> keys;
  size_t start = 0;
  while (start < text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view pair = text.substr(start, comma - start);
    const size_t equals = pair.find('=');
    if (equals != std::string_view::npos) keys[std::string(pair.substr(0, equals))] = pair.substr(equals + 1);
    start = comma + 1;
  }
  return keys;
}

std::optional<std::string> inflated(std::string_view bytes) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char buffer[16384];
  int status = Z_OK;
  // Runs while zlib makes progress. Cut-off input ends in Z_BUF_ERROR rather than Z_STREAM_END, so
  // it gives nullopt instead of partial data.
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

// Follows "ESC [ row ; column H" (either number may be left out).
void follow_cursor_move(std::string_view sequence, int& row, int& column) {
  // Drops ESC [ and the final H: of the 7 bytes of "ESC[5;10H", the 4 bytes "5;10" remain.
  const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  const size_t semicolon = parameters.find(';');
  const std::string first(parameters.substr(0, semicolon));
  const std::string second = semicolon == std::string_view::npos ? "" : std::string(parameters.substr(semicolon + 1));
  row = first.empty() ? 1 : std::atoi(first.c_str());
  column = second.empty() ? 1 : std::atoi(second.c_str());
}

}  // namespace

// Packs four 6-bit values into 24 bits and emits up to three bytes: "TWE=" gives 19, 22, 4 and one
// padding, group 0x4D6100, so the two bytes "Ma". It only ever clears ok, so the caller must set
// it to true first.
std::string from_base64(std::string_view text, bool& ok) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  if (text.size() % 4 != 0) ok = false;
  for (size_t i = 0; i + 3 < text.size(); i += 4) {
    unsigned group = 0;
    int padding = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding counts only in the last two places of the final group; elsewhere '=' is an invalid
      // character.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++padding;
        group <<= 6;
        continue;
      }
      const int v = value(c);
      if (v < 0 || padding > 0) ok = false;
      group = group << 6 | static_cast<unsigned>(v < 0 ? 0 : v);
    }
    for (int k = 0; k < 3 - padding; ++k) out.push_back(static_cast<char>((group >> (16 - 8 * k)) & 0xFF));
  }
  return out;
}

std::vector<KittyCommand> decode_kitty_commands(std::string_view bytes) {
  std::vector<KittyCommand> commands;
  int row = 1;
  int column = 1;
  std::optional<KittyCommand> open;  // a command whose chunks go on
  std::string base64_data;
  for (size_t i = 0; i < bytes.size();) {
    if (bytes.substr(i, 2) == "\x1b[") {
      size_t end = i + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
      // Only this sequence moves the tracked cell; printed text and other cursor sequences are
      // skipped without effect.
      if (end < bytes.size() && bytes[end] == 'H') follow_cursor_move(bytes.substr(i, end - i + 1), row, column);
      i = end + 1;
      continue;
    }
    if (bytes.substr(i, kKittyCommandStart.size()) != kKittyCommandStart) {
      ++i;
      continue;
    }
    const size_t end = bytes.find(kStringTerminator, i);
    if (end == std::string_view::npos) break;
    const std::string_view body = bytes.substr(i + kKittyCommandStart.size(), end - i - kKittyCommandStart.size());
    i = end + kStringTerminator.size();
    const size_t semicolon = body.find(';');
    const auto keys = keys_of(body.substr(0, semicolon));
    const std::string_view payload = semicolon == std::string_view::npos ? "" : body.substr(semicolon + 1);
    if (!open) {
      // The cell is fixed at the first chunk; cursor moves between chunks do not change it.
      open = KittyCommand{keys, "", row, column, true};
      base64_data.clear();
    } else {
      // A later chunk carries only m (and q).
      for (const auto& [key, value] : keys) {
        if (key != "m" && key != "q") open->well_formed = false;
      }
    }
    const bool more = keys.count("m") && keys.at("m") == "1";
    // Chunks before the last must hold whole base64 groups, and no chunk may exceed 4096 bytes.
    if (more && payload.size() % 4 != 0) open->well_formed = false;
    if (payload.size() > 4096) open->well_formed = false;
    base64_data += payload;
    if (more) continue;
    bool ok = true;
    // Decoded only once joined, since compression runs over the whole payload and not over single
    // chunks.
    std::string data = from_base64(base64_data, ok);
    if (!ok) open->well_formed = false;
    if (open->keys.count("o") && open->keys.at("o") == "z") {
      const std::optional<std::string> plain = inflated(data);
      if (!plain) open->well_formed = false;
      data = plain.value_or("");
    }
    open->data = std::move(data);
    // m describes the chunking, so a split command ends up with the same keys as an unsplit one.
    open->keys.erase("m");
    commands.push_back(std::move(*open));
    open.reset();
  }
  return commands;
}

// A missing key and text that is no number both give 0, so callers cannot tell them from a real 0.
int key_number(const KittyCommand& command, const std::string& key) {
  const auto found = command.keys.find(key);
  return found == command.keys.end() ? 0 : std::atoi(found->second.c_str());
}

std::optional<Raster> kitty_image_points(const KittyCommand& command, const PictureColours& colours) {
  const int width = key_number(command, "s");
  const int height = key_number(command, "v");
  if (key_number(command, "f") != 24 || width <= 0 || height <= 0) return std::nullopt;
  // Three bytes a pixel: 2 x 3 pixels need exactly 18. The loop below relies on this for its
  // indexing.
  if (command.data.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) return std::nullopt;
  Raster points{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height)};
  for (size_t i = 0; i < points.points.size(); ++i) {
    const Colour colour{static_cast<std::uint8_t>(command.data[3 * i]),
                        static_cast<std::uint8_t>(command.data[3 * i + 1]),
                        static_cast<std::uint8_t>(command.data[3 * i + 2])};
    if (colour == colours.foreground) {
      points.points[i] = 1;
    } else if (!(colour == colours.background)) {
      return std::nullopt;
    }
  }
  return points;
}

void KittyScreen::feed(std::string_view bytes) {
  // An error from picture() stops later feeding too; images placed before an error stay in the
  // map.
  if (!error_.empty()) return;
  for (const KittyCommand& command : decode_kitty_commands(bytes)) {
    const int id = key_number(command, "i");
    const auto action = command.keys.find("a");
    if (!command.well_formed || action == command.keys.end()) {
      error_ = "a malformed command for image " + std::to_string(id);
      return;
    }
    if (action->second == "d") {
      images_.erase(id);
      continue;
    }
    if (action->second == "q") continue;
    const std::optional<Raster> points = kitty_image_points(command, colours_);
    if (action->second != "T" || !points) {
      error_ = "no image of two colours placed under id " + std::to_string(id);
      return;
    }
    // A missing c or r is stored as 0, which picture() then rejects as a size mismatch.
    images_[id] = {*points, command.row, command.column, key_number(command, "c"), key_number(command, "r")};
  }
}

std::optional<Raster> KittyScreen::picture(int rows, int columns, int cell_width, int cell_height) {
  const int width = columns * cell_width;
  const int height = rows * cell_height;
  Raster canvas{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height, 0)};
  for (const auto& [id, image] : images_) {
    if (image.points.width != image.columns * cell_width || image.points.height != image.rows * cell_height) {
      error_ = "image " + std::to_string(id) + " is not of the size of its cells";
      return std::nullopt;
    }
    const int left = (image.column - 1) * cell_width;
    const int top = (image.row - 1) * cell_height;
    // Column 3 with cells 8 wide starts at pixel 16; parts beyond the right or bottom edge are
    // clipped.
    for (int y = 0; y < image.points.height && top + y < height; ++y) {
      for (int x = 0; x < image.points.width && left + x < width; ++x) {
        // Blanks overwrite too, so where images overlap the one with the higher id hides the
        // lower.
        canvas.points[static_cast<size_t>(top + y) * static_cast<size_t>(width) + static_cast<size_t>(left + x)] =
            image.points.point(x, y);
      }
    }
  }
  return canvas;
}

}  // namespace splane
