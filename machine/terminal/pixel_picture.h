// The picture the pixel views (sixel, kitty) show: the graphics screen,
// each point kSixelPointWidth x kSixelPointHeight pixels.
#pragma once

#include <optional>

#include "machine/model/screen.h"
#include "machine/pictures/raster.h"
#include "machine/pictures/sixel.h"
#include "machine/terminal/graphics_view.h"

namespace splane {

// A picture of the pixel views' size with no point set.
Raster blank_pixel_picture();

// The picture of the screen as the pixel views send it, and, while a line
// is typed on the graphics screen, the line cursor as the bottom line of
// points of its cell.
Raster pixel_picture(const Screen& screen, std::optional<LineCursor> line_cursor);

}  // namespace splane
