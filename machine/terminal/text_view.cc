#include "machine/terminal/text_view.h"

#include <algorithm>

#include "machine/model/utf8.h"
#include "machine/terminal/cell_glyph.h"
#include "machine/terminal/escape_sequences.h"

namespace splane {

std::string text_clear(TerminalSize size) {
  // From the cursor's row, as many line feeds as the terminal has rows
  // scroll exactly the rows above and at the cursor off the top.
  std::string out(static_cast<size_t>(std::max(size.rows, 1)), '\n');
  out += kCursorHome;
  return out;
}

std::string text_erase(int column, TerminalSize size) {
  // On a terminal narrower than the screen, the screen's line is folded; the
  // cell is then on the cursor's row of the fold (a cursor just past the
  // last column still stands on that row, waiting to wrap).
  const int on_terminal = size.columns >= kTextColumns || size.columns < 1 ? column : (column - 1) % size.columns + 1;
  const std::string place =
      std::string(kControlSequenceIntroducer) + std::to_string(on_terminal) + kCursorCharacterAbsolute;
  return place + " " + place;
}

std::string transcript_row(const Screen& screen, int row) {
  int last = kTextColumns;
  while (last > 0 && cell_glyph(screen, row, last) == U' ') --last;
  std::string line;
  for (int column = 1; column <= last; ++column) append_utf8(line, terminal_glyph(cell_glyph(screen, row, column)));
  return line;
}

}  // namespace splane
