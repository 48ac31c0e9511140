#include "machine/terminal/text_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "machine/testing/emulated_terminal.h"

namespace splane {
namespace {

TEST(TextTranscript, ClearPushesTheScreenIntoTheScrollbackAndHomesTheCursor) {
  EmulatedTerminal terminal(kTextRows, kTextColumns);
  terminal.feed("first\r\nsecond\r\nthird");
  terminal.feed(text_clear({kTextRows, kTextColumns}));
  EXPECT_EQ(terminal.scrollback(), (std::vector<std::string>{"first", "second", "third"}));
  for (int row = 1; row <= kTextRows; ++row) EXPECT_EQ(terminal.row_text(row), "");
  EXPECT_EQ(terminal.cursor_row(), 1);
  EXPECT_EQ(terminal.cursor_column(), 1);
}

// An answer typed on the text screen after a prompt, on a terminal of a
// given width, as libvterm shows it.
class TypedOnTerminal {
 public:
  TypedOnTerminal(int prompt_columns, int terminal_columns)
      : terminal_(kTextRows, terminal_columns), size_{kTextRows, terminal_columns} {
    screen_.locate(1, 1);
    for (int i = 0; i < prompt_columns; ++i) screen_.put_character(U'.');
    terminal_.feed(std::string(static_cast<size_t>(prompt_columns), '.'));
    screen_.begin_answer();
  }
  // Shows the answer with the cursor before the character `cursor` counts.
  void show(const std::string& answer, size_t cursor) {
    screen_.show_answer(answer, cursor);
    std::string out;
    view_.update(screen_.answer()->cells, cursor, size_, out);
    terminal_.feed(out);
  }
  // What the window shows from its first row on, the folds joined.
  std::string shown() const {
    std::string text;
    for (int row = 1; row <= 8; ++row) {
      std::string line = terminal_.row_text(row);
      line.resize(static_cast<size_t>(size_.columns), ' ');
      text += line;
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // Where the terminal's cursor belongs: on the cell of the character
  // `cursor` counts, or just after the last one, which after a line's last
  // column is that column (the terminal waits there to fold the line).
  std::pair<int, int> expected_cursor(size_t cursor) const {
    const std::vector<AnswerCell>& cells = screen_.answer()->cells;
    const int columns = std::min(size_.columns, kTextColumns);
    const int folds = (kTextColumns + columns - 1) / columns;
    const auto on_terminal = [&](CellPlace place) {
      return std::pair((place.row - 1) * folds + (place.column - 1) / columns + 1, (place.column - 1) % columns + 1);
    };
    if (cells.empty()) return on_terminal(CellPlace{1, 75});
    if (cursor < cells.size()) return on_terminal(cells[cursor].place);
    const CellPlace last = cells.back().place;
    if (last.column % columns == 0) {
      if (size_.columns > kTextColumns) return {last.row, last.column + 1};
      return on_terminal(last);
    }
    return on_terminal({last.row, last.column + 1});
  }
  std::pair<int, int> cursor() const { return {terminal_.cursor_row(), terminal_.cursor_column()}; }

 private:
  Screen screen_;
  EmulatedTerminal terminal_;
  TerminalSize size_;
  TypedTextView view_;
};

// The screen's rows of 80 columns as the window shows them: each row
// padded to its folds.
std::string as_folded(const std::string& text, int terminal_columns) {
  const size_t row = static_cast<size_t>(((kTextColumns + terminal_columns - 1) / terminal_columns) * terminal_columns);
  std::string out;
  for (size_t start = 0; start < text.size(); start += kTextColumns) {
    std::string piece = text.substr(start, kTextColumns);
    if (start + kTextColumns < text.size()) piece.resize(row, ' ');
    out += piece;
  }
  return out;
}

TEST(TypedText, EditsInTheMiddleAndOverTheWrapShowWhatTheScreenHolds) {
  struct Step {
    std::string answer;
    size_t cursor;
  };
  // An answer from column 75 on: its 6th character is the last of the row.
  const std::vector<Step> steps = {
      {"abcdefghij", 10},            // wraps after "f"
      {"abcdefghij", 2},             // the cursor back before "c"
      {"abXcdefghij", 3},            // put in: "e" wraps now, and "f" to "j" move on
      {"abcdefghij", 2},             // taken out again
      {"acdefghij", 1},              // one more: "g" goes back over the wrap
      {"acdefghij", 9},              // the end: after "j" on the second row
      {"acdefg", 6},                 // shortened to exactly the full row
      {"acdefgk", 7},                // typed on: the next row again
      {std::string(200, 'z'), 200},  // three rows at once
      {std::string(100, 'z') + "y" + std::string(100, 'z'), 101},
      {"", 0},
      {"q", 1},
  };
  for (const int columns : {80, 120, 60, 40}) {
    SCOPED_TRACE(std::to_string(columns) + " columns");
    TypedOnTerminal typed(74, columns);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.answer + " at " + std::to_string(step.cursor));
      typed.show(step.answer, step.cursor);
      EXPECT_EQ(typed.shown(), as_folded(std::string(74, '.') + step.answer, columns));
      EXPECT_EQ(typed.cursor(), typed.expected_cursor(step.cursor));
    }
  }
}

}  // namespace
}  // namespace splane
