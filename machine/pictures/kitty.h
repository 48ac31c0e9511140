// Pixel graphics for terminals that speak the kitty graphics protocol: the
// picture of the graphics screen (the same 640 x 400 pixels the sixel view
// sends) as images of RGB pixels in the two colours of the PNG pictures,
// compressed with zlib, in base64, and sent in chunks of at most 4096
// bytes, each chunk an APC command (ESC _ G keys ; data ESC \).
//
// Every image is placed at the cursor and scaled by the terminal to a given
// number of cells, so the picture lines up with the text grid whatever
// size a cell has. An image sent again under the same id (and placement id)
// replaces the one shown, without first showing nothing.
#pragma once

#include <string>
#include <string_view>

#include "machine/pictures/png_snapshot.h"
#include "machine/pictures/raster.h"

namespace splane {

// Every command of the protocol starts so (APC and G) and ends with ST.
inline constexpr std::string_view kKittyCommandStart = "\x1b_G";

// The pixel rows [top, bottom) of a picture.
struct PictureRows {
  int top = 0;
  int bottom = 0;
};

// The cells an image is scaled to.
struct CellSpan {
  int columns = 0;
  int rows = 0;
};

// The query of one 1 x 1 image that nothing shows: a terminal that speaks
// the protocol answers it with ESC _ G i=kKittyQueryId ; OK ESC \ .
inline constexpr int kKittyQueryId = 31;
std::string kitty_query();

// Appends the rows of the picture as image `image_id`, shown at the cursor
// (which does not move) over `cells`. No answer is asked for.
void append_kitty_image(std::string& out, const Raster& picture, PictureRows rows, int image_id, CellSpan cells,
                        const PictureColours& colours = {});

// Appends the command that takes image `image_id` off the screen and frees it.
void append_kitty_delete(std::string& out, int image_id);

// Whether an APC answer of the terminal (the text between ESC _ G and
// ESC \) says that the query image was taken.
bool is_kitty_query_ok(std::string_view answer);

// The base64 text of bytes, with padding.
std::string base64(std::string_view bytes);

}  // namespace splane
