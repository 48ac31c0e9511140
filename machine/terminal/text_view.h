// The text screen on a terminal flows as a plain transcript, so the
// terminal's scrollback keeps every result; these are the few fixed
// sequences it needs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "machine/model/screen.h"
#include "machine/terminal/terminal_size.h"

namespace splane {

// Text mode: an empty screen with the cursor at the top, everything that was
// on the screen pushed into the terminal's scrollback rather than erased.
std::string text_clear(TerminalSize size);
// One text row of the screen as the transcript keeps it: its glyphs without
// the blanks at its end.
std::string transcript_row(const Screen& screen, int row);

// The answer being typed on the text screen, as the transcript shows it.
// Each update goes back to the first character that changed, erases from
// there to the end of the window (nothing of the transcript follows the
// answer while it is typed) and writes the rest; then the terminal's cursor
// is put where the editor's is. Places are found from the answer's own
// rows, each folded over several lines on a terminal narrower than the
// screen, so nothing needs to be asked of the terminal.
class TypedTextView {
 public:
  // `cursor`: the characters of the answer before the editor's cursor.
  void update(const std::vector<AnswerCell>& cells, size_t cursor, TerminalSize size, std::string& out);
  // The answer has ended; the next one starts where the transcript then is.
  void reset();

 private:
  // A place on the terminal: `line` counts from the line the answer's
  // first screen row starts on. `pending` is the terminal's state after
  // writing its last column: the next glyph goes onto the next line.
  struct Place {
    int line = 0;
    int column = 1;
    bool pending = false;
    friend bool operator==(const Place&, const Place&) = default;
  };

  // Where a cell of the shown answer is on the terminal.
  Place place_of(size_t index) const;
  Place place_of(int answer_row, int screen_column) const;
  void go_to(Place place, std::string& out);
  // Just after the last character shown.
  void go_to_end(std::string& out);
  void write(const AnswerCell& cell, int answer_row, std::string& out);

  std::vector<AnswerCell> shown_;
  std::vector<int> rows_;  // the answer's row of each cell shown, from 0
  // Where the terminal's cursor is; unknown until the answer's first cell.
  std::optional<Place> at_;
  int columns_ = kTextColumns;  // of the terminal, up to the screen's
};

}  // namespace splane
