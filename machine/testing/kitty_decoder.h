// Reads kitty graphics commands back out of a terminal's byte stream, as a
// terminal that speaks the protocol would take them: chunks joined, base64
// and zlib undone, and each image's pixels turned back into points (the
// foreground colour is a point, the background none), with the text cell
// at which the image was placed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/pictures/raster.h"

namespace splane {

struct KittyCommand {
  std::map<std::string, std::string> keys;  // the keys of its first chunk
  std::string data;                         // the joined payload, base64 and zlib undone
  int row = 1;                              // the cursor's cell when it came
  int column = 1;
  bool well_formed = true;  // chunks, base64 and zlib all as the protocol says
};

// Every kitty command in the bytes, in order. Cursor moves (ESC [ r ; c H)
// between them are followed so each command knows its cell.
std::vector<KittyCommand> decode_kitty_commands(std::string_view bytes);

// The points of a transmitted RGB image, or nullopt if its keys and data
// do not describe one (wrong size, a colour that is neither of the two).
std::optional<Raster> kitty_image_points(const KittyCommand& command);

int key_number(const KittyCommand& command, const std::string& key);

std::string from_base64(std::string_view text, bool& ok);

}  // namespace splane
