#include "machine/terminal/braille_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "machine/model/utf8.h"
#include "machine/testing/emulated_terminal.h"
#include "machine/testing/plot_screen_test_support.h"

namespace splane {
namespace {

// Sends one update to the terminal; the number of bytes it took.
size_t update(BrailleView& view, const Screen& screen, EmulatedTerminal& terminal) {
  std::string bytes;
  view.update(screen, bytes);
  terminal.feed(bytes);
  return bytes.size();
}

TEST(BrailleView, UpdatesSendOnlyChangesAndKeepTheTerminalEqualToTheModel) {
  PlotScreen plot;
  EmulatedTerminal terminal(kTextRows, kTextColumns);
  BrailleView view;
  view.reset();

  const size_t whole_plot = update(view, plot.screen, terminal);
  EXPECT_EQ(terminal.differences(plot.screen), "");
  EXPECT_LT(whole_plot, 12000u);
  ::testing::Test::RecordProperty("bytes_whole_plot", std::to_string(whole_plot));

  EXPECT_EQ(update(view, plot.screen, terminal), 0u) << "nothing changed, nothing sent";

  size_t largest_step = 0;
  for (int i = 1; i < 40; ++i) {
    plot.step_right(i);
    largest_step = std::max(largest_step, update(view, plot.screen, terminal));
    ASSERT_EQ(terminal.differences(plot.screen), "") << "after step " << i;
  }
  EXPECT_LT(largest_step, 200u);
  ::testing::Test::RecordProperty("bytes_largest_cursor_step", std::to_string(largest_step));

  plot.screen.clear();
  update(view, plot.screen, terminal);
  EXPECT_EQ(terminal.differences(plot.screen), "");
}

TEST(BrailleView, ScreenFullOfBrailleStaysSmall) {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  // A different dot pattern in every cell: no cell is blank, no two in a row alike.
  for (int row = 0; row < kBitmapHeight; ++row) {
    for (int column = 0; column < kBitmapWidth; ++column) {
      screen.bitmap().set_point(column, row, (column * 7 + row * 3 + column * row) % 5 == 0);
    }
  }
  EmulatedTerminal terminal(kTextRows, kTextColumns);
  BrailleView view;
  view.reset();
  const size_t bytes = update(view, screen, terminal);
  EXPECT_EQ(terminal.differences(screen), "");
  EXPECT_LT(bytes, 12000u);
  ::testing::Test::RecordProperty("bytes_full_braille_screen", std::to_string(bytes));
}

TEST(BrailleView, RedrawPaintsTheWholeViewOnAFreshTerminal) {
  PlotScreen plot;
  plot.step_right(1);
  BrailleView view;
  view.reset();
  EmulatedTerminal first(kTextRows, kTextColumns);
  update(view, plot.screen, first);

  EmulatedTerminal fresh(kTextRows, kTextColumns);
  fresh.feed("garbage left on the terminal");
  std::string bytes;
  view.redraw(bytes);
  fresh.feed(bytes);
  EXPECT_EQ(fresh.differences(plot.screen), "");
}

TEST(BrailleView, SmallTerminalShowsWhatFitsAndAHintThenAllOnceEnlarged) {
  PlotScreen plot;
  BrailleView view;
  view.reset();
  view.resize({20, 60});
  EmulatedTerminal terminal(20, 60);
  std::string bytes;
  view.redraw(bytes);
  terminal.feed(bytes);
  update(view, plot.screen, terminal);
  plot.step_right(1);
  update(view, plot.screen, terminal);
  EXPECT_EQ(terminal.differences(plot.screen, 19, 60), "");
  EXPECT_EQ(terminal.row_text(20), kEnlargeHint.substr(0, 60));

  view.resize({25, 80});
  terminal.resize(25, 80);
  bytes.clear();
  view.redraw(bytes);
  terminal.feed(bytes);
  EXPECT_EQ(terminal.differences(plot.screen), "");
  EXPECT_FALSE(terminal.shows("Enlarge"));
}

// The plot on a short or narrow terminal, through its cursor and the redraw
// question at the bottom of the screen, typed with a correction.
TEST(BrailleView, ShortTerminalKeepsTheLineTypedBelowWhatFitsInSight) {
  struct Case {
    TerminalSize size;
    int first_row;  // the screen row on the terminal's first row while the answer is typed
  };
  // Room for 23 and 19 rows above the hint: the band ends at row 25. A
  // window of full height too narrow for the screen keeps its top rows.
  for (const Case c : {Case{{24, 80}, 3}, Case{{20, 80}, 7}, Case{{20, 60}, 7}, Case{{25, 60}, 1}}) {
    SCOPED_TRACE(std::to_string(c.size.rows) + " x " + std::to_string(c.size.columns));
    const int rows_shown = c.size.rows - 1;
    const int columns_shown = std::min(c.size.columns, kTextColumns);
    const std::string hint(kEnlargeHint.substr(0, static_cast<size_t>(columns_shown)));
    PlotScreen plot;
    BrailleView view;
    view.reset();
    view.resize(c.size);
    EmulatedTerminal terminal(c.size.rows, c.size.columns);
    std::string bytes;
    view.redraw(bytes);
    terminal.feed(bytes);

    // The cursor on the plot: the top rows and the hint.
    update(view, plot.screen, terminal);
    plot.step_right(1);
    update(view, plot.screen, terminal);
    EXPECT_EQ(terminal.differences(plot.screen, rows_shown, columns_shown), "");
    EXPECT_EQ(terminal.row_text(c.size.rows), hint);

    // The redraw question, then "n", "o", a backspace: the band moves once.
    print_at(plot.screen, 25, 40, "Redrawing ? Type Y if yes ? ");
    view.follow(plot.screen.row());
    update(view, plot.screen, terminal);
    EXPECT_EQ(view.visible(25, 40), c.first_row > 1);
    EXPECT_EQ(view.terminal_row(25), 26 - c.first_row);
    plot.screen.begin_answer();
    for (const std::string_view answer : {"n", "no", "n"}) {
      plot.screen.show_answer(answer, answer.size());
      EXPECT_LT(update(view, plot.screen, terminal), 20u) << "only the typed cell is sent";
    }
    EXPECT_EQ(terminal.differences(plot.screen, rows_shown, columns_shown, c.first_row), "");
    if (c.size.columns == kTextColumns) {
      EXPECT_TRUE(terminal.row_text(26 - c.first_row).ends_with("Redrawing ? Type Y if yes ? n"));
    }
    EXPECT_EQ(terminal.row_text(c.size.rows), hint);

    // The answer read, the top rows come back.
    view.follow(std::nullopt);
    update(view, plot.screen, terminal);
    EXPECT_EQ(terminal.differences(plot.screen, rows_shown, columns_shown), "");
    EXPECT_EQ(terminal.row_text(c.size.rows), hint);

    // Enlarged while the answer is typed: the whole screen as before.
    view.follow(plot.screen.row());
    update(view, plot.screen, terminal);
    view.resize({25, 80});
    terminal.resize(25, 80);
    bytes.clear();
    view.redraw(bytes);
    terminal.feed(bytes);
    EXPECT_EQ(terminal.differences(plot.screen), "");
    EXPECT_FALSE(terminal.shows("Enlarge"));
    EXPECT_EQ(view.terminal_row(25), 25);
  }
}

}  // namespace
}  // namespace splane
