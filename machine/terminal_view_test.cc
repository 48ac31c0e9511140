/*
 * Checks the graphics view and the text transcript helpers against an emulated terminal, comparing
 * what it shows with the screen model. A test changes a Screen, has a GraphicsView write the bytes
 * of an update or a redraw, feeds them to the terminal and expects no differing cell. An update
 * holds only changes since the last one, so a view and its terminal stay paired and the bytes must
 * arrive in order. Byte counts are bounded too, so a view that repaints too much fails even when
 * the picture is right.
 */
#include "machine/terminal_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "machine/byte_io.h"
#include "machine/emulated_terminal.h"

namespace splane {
namespace {

void print_at(Screen& screen, int row, int column, std::string_view text) {
  screen.locate(row, column);
  for_each_character(text, [&](char32_t c) { screen.put_character(c); });
}

// A framed plot as the plotting programs draw it: frame, ticks, a joined
// curve of 100 points, labels, key help and the sample cross.
struct PlotScreen {
  PlotScreen() {
    screen.set_mode(ScreenMode::graphics);
    Bitmap& g = screen.bitmap();
    g.set_window(-399, -299, 400, 300);
    g.draw_line({-160, -159}, {320, -159});
    g.draw_line_to({320, 201});
    g.draw_line_to({-160, 201});
    g.draw_line_to({-160, -159});
    // The ticks cross the frame's edges: x from -160 to 320 in steps of 48 gives 11 of them, y
    // from 201 down to -159 in steps of 72 gives 6.
    for (int x = -160; x <= 320; x += 48) g.draw_line({double(x), 196}, {double(x), 206});
    for (int y = 201; y >= -159; y -= 72) g.draw_line({-163, double(y)}, {-157, double(y)});
    for (int i = 1; i <= 100; ++i) {
      // Spreads the 100 points over the full width of the frame: point 1 lies at -160 and point
      // 100 at -160 + 99 * 480 / 99 = 320.
      sx[i] = -160 + (i - 1) * 480.0 / 99;
      sy[i] = 21 - 170 * std::sin(i / 9.0) * std::exp(-i / 60.0);
      // The joined curve needs a starting point of its own, or its first line would come from the
      // last tick.
      if (i == 1) g.plot_point({sx[i], sy[i]});
      g.draw_line_to({sx[i], sy[i]});
    }
    print_at(screen, 4, 40, "Step response é");
    print_at(screen, 7, 1, "X : time");
    print_at(screen, 11, 1, "Y : y(t)");
    print_at(screen, 23, 40, ": Move cursor Right or Left");
    print_at(screen, 24, 40, ": Press ESC to exit");
    // Four strokes around the centre (-136, 246), which itself stays empty. The block copied below
    // spans x from -144 to -128, so its centre is 8 units from its left edge, the 8 that
    // toggle_marker subtracts.
    g.draw_line({-144, 246}, {-138, 246});
    g.draw_line({-134, 246}, {-128, 246});
    g.draw_line({-136, 241}, {-136, 245});
    g.draw_line({-136, 247}, {-136, 251});
    marker = g.get_block({-144, 241}, {-128, 251});
    toggle_marker(1);
  }
  // Exclusive or makes the same call both draw and remove the marker: a second call for the same
  // point brings back the dots that were under it.
  void toggle_marker(int i) { screen.bitmap().put_block_xor({sx[i] - 8, sy[i] - 29}, marker); }
  // One press of the right arrow: the marker moves on and the read-out is rewritten.
  void step_right(int from) {
    // The marker must stand at point `from`, or this call draws a second one instead of removing
    // the first. `from` may be 1 to 99, since the next point is read too.
    toggle_marker(from);
    toggle_marker(from + 1);
    char number[16];
    // The blank in the format keeps a column for the sign, so numbers of either sign are equally
    // wide and a new one covers the old. At point 2, x is about -155.15 and is shown as
    // "-1.552E+00".
    std::snprintf(number, sizeof number, "% .3E", sx[from + 1] / 100);
    print_at(screen, 15, 1, "X = ");
    print_at(screen, 15, 6, number);
    std::snprintf(number, sizeof number, "% .3E", sy[from + 1] / 100);
    print_at(screen, 16, 1, "Y = ");
    print_at(screen, 16, 6, number);
  }

  Screen screen;
  PointBlock marker;
  // Indexed by point number from 1 to 100; entry 0 stays unused.
  double sx[101]{}, sy[101]{};
};

// Sends one update to the terminal; the number of bytes it took.
size_t update(GraphicsView& view, const Screen& screen, EmulatedTerminal& terminal) {
  // The string starts empty for each update, so its size is the cost of this update alone.
  std::string bytes;
  view.update(screen, bytes);
  terminal.feed(bytes);
  return bytes.size();
}

TEST(GraphicsView, UpdatesSendOnlyChangesAndKeepTheTerminalEqualToTheModel) {
  PlotScreen plot;
  EmulatedTerminal terminal(kTextRows, kTextColumns);
  GraphicsView view;
  view.reset();

  const size_t whole_plot = update(view, plot.screen, terminal);
  EXPECT_EQ(terminal.differences(plot.screen), "");
  EXPECT_LT(whole_plot, 12000u);
  ::testing::Test::RecordProperty("bytes_whole_plot", std::to_string(whole_plot));

  EXPECT_EQ(update(view, plot.screen, terminal), 0u) << "nothing changed, nothing sent";

  size_t largest_step = 0;
  // The marker walks from point 1 to point 40. Comparing after each step catches a stale cell at
  // once, before a later step could paint over it.
  for (int i = 1; i < 40; ++i) {
    plot.step_right(i);
    largest_step = std::max(largest_step, update(view, plot.screen, terminal));
    ASSERT_EQ(terminal.differences(plot.screen), "") << "after step " << i;
  }
  EXPECT_LT(largest_step, 200u);
  ::testing::Test::RecordProperty("bytes_largest_cursor_step", std::to_string(largest_step));

  // Clearing must also blank the cells that held the plot, which a view sending only glyphs would
  // miss.
  plot.screen.clear();
  update(view, plot.screen, terminal);
  EXPECT_EQ(terminal.differences(plot.screen), "");
}

TEST(GraphicsView, ScreenFullOfBrailleStaysSmall) {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  // A different dot pattern in every cell: no cell is blank, no two in a row alike.
  for (int row = 0; row < kBitmapHeight; ++row) {
    for (int column = 0; column < kBitmapWidth; ++column) {
      // The dots shift from row to row: row 0 sets columns 0, 5, 10 and so on, row 1 sets columns
      // 4, 9, 14.
      screen.bitmap().set_point(column, row, (column * 7 + row * 3 + column * row) % 5 == 0);
    }
  }
  EmulatedTerminal terminal(kTextRows, kTextColumns);
  GraphicsView view;
  view.reset();
  const size_t bytes = update(view, screen, terminal);
  EXPECT_EQ(terminal.differences(screen), "");
  EXPECT_LT(bytes, 12000u);
  ::testing::Test::RecordProperty("bytes_full_braille_screen", std::to_string(bytes));
}

TEST(GraphicsView, RedrawPaintsTheWholeViewOnAFreshTerminal) {
  PlotScreen plot;
  plot.step_right(1);
  GraphicsView view;
  view.reset();
  EmulatedTerminal first(kTextRows, kTextColumns);
  update(view, plot.screen, first);

  EmulatedTerminal fresh(kTextRows, kTextColumns);
  // The leftover text proves that a redraw also covers cells that are blank in the model.
  fresh.feed("garbage left on the terminal");
  std::string bytes;
  // No screen is passed, so the view must paint from what it remembers of the last update.
  view.redraw(bytes);
  fresh.feed(bytes);
  EXPECT_EQ(fresh.differences(plot.screen), "");
}

TEST(GraphicsView, SmallTerminalShowsWhatFitsAndAHintThenAllOnceEnlarged) {
  PlotScreen plot;
  GraphicsView view;
  view.reset();
  view.resize({20, 60});
  EmulatedTerminal terminal(20, 60);
  std::string bytes;
  view.redraw(bytes);
  terminal.feed(bytes);
  update(view, plot.screen, terminal);
  plot.step_right(1);
  update(view, plot.screen, terminal);
  // The last of the 20 rows belongs to the hint, so the picture is compared over 19 rows and 60
  // columns.
  EXPECT_EQ(terminal.differences(plot.screen, 19, 60), "");
  EXPECT_EQ(terminal.row_text(20), kEnlargeHint.substr(0, 60));

  view.resize({25, 80});
  terminal.resize(25, 80);
  // The string still holds the first redraw, which the terminal has already been fed.
  bytes.clear();
  view.redraw(bytes);
  terminal.feed(bytes);
  EXPECT_EQ(terminal.differences(plot.screen), "");
  EXPECT_FALSE(terminal.shows("Enlarge"));
}

TEST(TextTranscript, ClearPushesTheScreenIntoTheScrollbackAndHomesTheCursor) {
  EmulatedTerminal terminal(kTextRows, kTextColumns);
  terminal.feed("first\r\nsecond\r\nthird");
  terminal.feed(text_clear({kTextRows, kTextColumns}));
  // Exactly the three written lines are expected: blank rows pushed along with them would fail
  // here.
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
  // The cases cover a full last column (80 of 80), a line ending mid-row, a fold into a second row
  // (70 on 60 columns), a fold whose second row is full (80 on 40) and a terminal wider than the
  // text.
  for (const Case c : {Case{80, 80}, Case{80, 35}, Case{60, 70}, Case{40, 80}, Case{120, 80}}) {
    SCOPED_TRACE(std::to_string(c.terminal_columns) + " columns, " + std::to_string(c.typed) + " typed");
    EmulatedTerminal terminal(kTextRows, c.terminal_columns);
    terminal.feed(std::string(static_cast<size_t>(c.typed), 'x'));
    terminal.feed(text_erase(c.typed, {kTextRows, c.terminal_columns}));
    // The "y" shows where the cursor ended up: it must land on the cell of the erased "x".
    terminal.feed("y");
    std::string shown;
    // Joining the rows undoes the fold, so one expected string serves all widths. The longest case
    // fills two rows; the third would reveal a stray character.
    for (int row = 1; row <= 3; ++row) shown += terminal.row_text(row);
    EXPECT_EQ(shown, std::string(static_cast<size_t>(c.typed - 1), 'x') + "y");
  }
}

TEST(TerminalGlyph, OnlyScalarValuesWithoutControlsReachTheTerminal) {
  EXPECT_EQ(terminal_glyph(U'A'), U'A');
  EXPECT_EQ(terminal_glyph(0x2847), char32_t(0x2847));
  // Escape and 0x9B, its one-character form with "[", would start a control sequence; 0xD800 is a
  // surrogate and 0x110000 lies past the last code point.
  EXPECT_EQ(terminal_glyph(0x1B), kReplacementCharacter);
  EXPECT_EQ(terminal_glyph(0x9B), kReplacementCharacter);
  EXPECT_EQ(terminal_glyph(0xD800), kReplacementCharacter);
  EXPECT_EQ(terminal_glyph(0x110000), kReplacementCharacter);
}

}  // namespace
}  // namespace splane
