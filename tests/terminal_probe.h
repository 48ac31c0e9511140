// A small program of the terminal tests, independent of the six programs:
// a text dialogue (a data line with control characters in it, a title, a
// count), a graphics screen with a curve of points and texts, a marker that
// the arrow keys step along the curve by exclusive-or with a read-out, and
// the redraw question asked on the graphics screen at row 25, column 40.
// A count of 0 stops it with "Division by zero in probe spacing".
#pragma once

#include "common/console.h"

namespace splane {

int run_terminal_probe(Console& console);

}  // namespace splane
