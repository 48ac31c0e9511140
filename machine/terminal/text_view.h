// The text screen on a terminal flows as a plain transcript, so the
// terminal's scrollback keeps every result; these are the few fixed
// sequences it needs.
#pragma once

#include <string>

#include "machine/model/screen.h"
#include "machine/terminal/terminal_size.h"

namespace splane {

// Text mode: an empty screen with the cursor at the top, everything that was
// on the screen pushed into the terminal's scrollback rather than erased.
std::string text_clear(TerminalSize size);
// Text mode: erases the cell of the given screen column on the cursor's line
// and leaves the cursor there (taking back a typed character).
std::string text_erase(int column, TerminalSize size);
// One text row of the screen as the transcript keeps it: its glyphs without
// the blanks at its end.
std::string transcript_row(const Screen& screen, int row);

}  // namespace splane
