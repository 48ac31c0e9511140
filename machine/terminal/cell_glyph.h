// How one cell of the screen looks as a character, on a terminal and in a
// stream's transcript: its character where one was written, else, in
// graphics mode, a braille glyph whose 2 x 4 dots each stand for a 4 x 2
// block of the cell's points.
#pragma once

#include <string>

#include "machine/model/screen.h"

namespace splane {

char32_t braille_of_points(const Bitmap& bitmap, int row, int column);
char32_t cell_glyph(const Screen& screen, int row, int column);
// One text row as UTF-8, all 80 cells.
std::string row_text(const Screen& screen, int row);

}  // namespace splane
