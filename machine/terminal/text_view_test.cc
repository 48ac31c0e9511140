#include "machine/terminal/text_view.h"

#include <gtest/gtest.h>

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

TEST(TextTranscript, EraseTakesBackTheLastCellEvenAtTheLastColumnAndOnAFoldedLine) {
  struct Case {
    int terminal_columns;
    int typed;
  };
  for (const Case c : {Case{80, 80}, Case{80, 35}, Case{60, 70}, Case{40, 80}, Case{120, 80}}) {
    SCOPED_TRACE(std::to_string(c.terminal_columns) + " columns, " + std::to_string(c.typed) + " typed");
    EmulatedTerminal terminal(kTextRows, c.terminal_columns);
    terminal.feed(std::string(static_cast<size_t>(c.typed), 'x'));
    terminal.feed(text_erase(c.typed, {kTextRows, c.terminal_columns}));
    terminal.feed("y");
    std::string shown;
    for (int row = 1; row <= 3; ++row) shown += terminal.row_text(row);
    EXPECT_EQ(shown, std::string(static_cast<size_t>(c.typed - 1), 'x') + "y");
  }
}

}  // namespace
}  // namespace splane
