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

#include "machine/pictures/png_snapshot.h"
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
std::optional<Raster> kitty_image_points(const KittyCommand& command, const PictureColours& colours = {});

int key_number(const KittyCommand& command, const std::string& key);

std::string from_base64(std::string_view text, bool& ok);

// An image a kitty terminal shows: its points, the cell of its top left
// corner and the cells it is scaled to.
struct PlacedKittyImage {
  Raster points;
  int row = 0;
  int column = 0;
  int columns = 0;
  int rows = 0;
};

// The images a kitty terminal shows after the bytes, by image id: each
// placed image kept until it is deleted or another takes its id. The first
// fault met (a malformed command, an image that is not one) is kept as the
// error, and nothing after it is read.
class KittyScreen {
 public:
  // A terminal whose images are to be in `colours`.
  explicit KittyScreen(PictureColours colours = {}) : colours_(colours) {}
  void feed(std::string_view bytes);
  const std::map<int, PlacedKittyImage>& images() const { return images_; }
  const std::string& error() const { return error_; }
  // The picture the images make where each terminal cell is `cell_width` x
  // `cell_height` of their pixels: rows x columns cells, nullopt (with the
  // error) where an image is not of the size of the cells it covers.
  std::optional<Raster> picture(int rows, int columns, int cell_width, int cell_height);

 private:
  PictureColours colours_;
  std::map<int, PlacedKittyImage> images_;
  std::string error_;
};

}  // namespace splane
