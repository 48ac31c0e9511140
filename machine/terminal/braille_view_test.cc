#include "machine/terminal/braille_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/testing/plot_screen.h"
#include "common/testing/stage_console.h"
#include "machine/model/utf8.h"
#include "machine/terminal/held_cells.h"
#include "machine/testing/emulated_terminal.h"
#include "machine/testing/screen_text.h"

namespace splane {
namespace {

// Sends one update to the terminal; the number of bytes it took.
size_t update(BrailleView& view, const Screen& screen, EmulatedTerminal& terminal) {
  std::string bytes;
  view.update(screen, bytes);
  terminal.feed(bytes);
  return bytes.size();
}

// A window change: both sides take the new size, and the view draws again.
void resize_and_redraw(BrailleView& view, EmulatedTerminal& terminal, TerminalSize size) {
  view.resize(size);
  terminal.resize(size.rows, size.columns);
  std::string bytes;
  view.redraw(bytes);
  terminal.feed(bytes);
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

  resize_and_redraw(view, terminal, {25, 80});
  EXPECT_EQ(terminal.differences(plot.screen), "");
  EXPECT_FALSE(terminal.shows("Enlarge"));
}

bool is_braille(char32_t glyph) { return glyph >= 0x2800 && glyph <= 0x28FF; }

// Where the terminal's braille cells, decoded back at the scale, differ from
// the points of the screen rows it shows from `first_row` on: a point set
// that no dot shows, or a dot that shows no point; empty where every dot
// agrees. A dot stands for a block of (4 / across) x (2 / down) points;
// a cell that holds a character shows no points.
std::string braille_mismatch(const EmulatedTerminal& terminal, const Screen& screen, BrailleScale scale,
                             int first_row) {
  static constexpr unsigned kDotBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
  const int dot_width = 4 / scale.across;
  const int dot_height = 2 / scale.down;
  const int rows = std::min(terminal.rows(), (kTextRows - first_row + 1) * scale.down);
  const int columns = std::min(terminal.columns(), kTextColumns * scale.across);
  for (int row = 1; row <= rows; ++row) {
    const int grid_row = (first_row - 1) * scale.down + row;  // of the whole screen at the scale
    for (int column = 1; column <= columns; ++column) {
      if (screen.cell((grid_row - 1) / scale.down + 1, (column - 1) / scale.across + 1) != 0) continue;
      const char32_t glyph = terminal.cell(row, column);
      const unsigned dots = is_braille(glyph) ? unsigned(glyph - 0x2800) : 0;
      for (int dot = 0; dot < 8; ++dot) {
        const int left = (column - 1) * 2 * dot_width + dot % 2 * dot_width;
        const int top = (grid_row - 1) * 4 * dot_height + dot / 2 * dot_height;
        bool any = false;
        for (int y = top; y < top + dot_height; ++y) {
          for (int x = left; x < left + dot_width; ++x) any = any || screen.bitmap().point(x, y);
        }
        if (any != ((dots & kDotBit[dot % 2][dot / 2]) != 0)) {
          return (any ? "points not shown from " : "a dot with no point at ") + std::to_string(left) + "," +
                 std::to_string(top) + " in terminal cell " + std::to_string(row) + "," + std::to_string(column);
        }
      }
    }
  }
  return "";
}

// The screen rows shown whose characters (blanks aside) are not the
// terminal's, in order, in that row's cells; empty where every text shows.
std::string missing_texts(const EmulatedTerminal& terminal, const Screen& screen, BrailleScale scale, int first_row) {
  std::string report;
  const int last_row = std::min(kTextRows, first_row + terminal.rows() / scale.down - 1);
  for (int row = first_row; row <= last_row; ++row) {
    std::string on_screen;
    for (int column = 1; column <= kTextColumns; ++column) {
      const char32_t c = screen.cell(row, column);
      if (c != 0 && c != U' ') append_utf8(on_screen, c);
    }
    std::string on_terminal;
    for (int r = 1; r <= scale.down; ++r) {
      for (int column = 1; column <= terminal.columns(); ++column) {
        const char32_t c = terminal.cell((row - first_row) * scale.down + r, column);
        if (c != U' ' && !is_braille(c)) append_utf8(on_terminal, c);
      }
    }
    if (on_screen != on_terminal) report += "row " + std::to_string(row) + ": '" + on_terminal + "'\n";
  }
  return report;
}

// The text at a terminal cell, as long as the expected one.
std::string text_at(const EmulatedTerminal& terminal, int row, int column, std::string_view expected) {
  std::string text;
  for (int c = column; c <= terminal.columns() && text.size() < expected.size(); ++c) {
    append_utf8(text, terminal.cell(row, c));
  }
  return text;
}

// The plot at every window size, through forty steps of its cursor: every
// point and every text shown, at the scale the window holds, and each step
// sends only what changed.
TEST(BrailleView, EveryWindowSizeShowsEveryPointAndTextAtItsScale) {
  struct Case {
    TerminalSize size;
    BrailleScale scale;
    int first_row;  // the plot's rows 1 to 3 are empty: a window of 24 rows leaves out the first
  };
  const Case cases[] = {
      {{24, 80}, {1, 1}, 2}, {{25, 80}, {1, 1}, 1},  {{30, 100}, {1, 1}, 1},  {{25, 160}, {2, 1}, 1},
      {{50, 80}, {1, 2}, 1}, {{50, 160}, {2, 2}, 1}, {{100, 330}, {4, 2}, 1},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.size.columns) + "x" + std::to_string(c.size.rows);
    SCOPED_TRACE(name);
    PlotScreen plot;
    BrailleView view;
    view.reset();
    view.resize(c.size);
    EmulatedTerminal terminal(c.size.rows, c.size.columns);
    std::string bytes;
    view.redraw(bytes);
    terminal.feed(bytes);
    const size_t whole_plot = update(view, plot.screen, terminal);
    EXPECT_EQ(view.scale(), c.scale);
    EXPECT_TRUE(view.fits());
    EXPECT_EQ(view.terminal_row(c.first_row), 1);
    size_t largest_step = 0;
    for (int i = 1; i < 40; ++i) {
      plot.step_right(i);
      largest_step = std::max(largest_step, update(view, plot.screen, terminal));
      ASSERT_EQ(braille_mismatch(terminal, plot.screen, c.scale, c.first_row), "") << "after step " << i;
      ASSERT_EQ(missing_texts(terminal, plot.screen, c.scale, c.first_row), "") << "after step " << i;
    }
    EXPECT_FALSE(terminal.shows("Enlarge"));
    EXPECT_LT(largest_step, 200u) << "the marker and the read-out, nothing more";
    ::testing::Test::RecordProperty("bytes_whole_plot_" + name, std::to_string(whole_plot));
    ::testing::Test::RecordProperty("bytes_largest_cursor_step_" + name, std::to_string(largest_step));

    // Each text starts at the scaled place of its first character and runs
    // on; the value of the read-out keeps the one blank after its label.
    const auto at = [&](int row, int column, std::string_view text) {
      return text_at(terminal, view.terminal_row(row), (column - 1) * c.scale.across + 1, text);
    };
    EXPECT_EQ(at(4, 40, "Step response é"), "Step response é");
    EXPECT_EQ(at(23, 40, ": Move cursor Right or Left"), ": Move cursor Right or Left");
    EXPECT_EQ(at(24, 40, ": Press ESC to exit"), ": Press ESC to exit");
    std::string readout = screen_text(plot.screen, 15, 1, 30);
    readout.erase(readout.find_last_not_of(' ') + 1);
    EXPECT_EQ(at(15, 1, readout), readout);
  }
}

// Rows that hold something decide whether the hint shows: a window one row
// short leaves out the empty first row, until something is written there.
TEST(BrailleView, HintShowsOnlyWhereRowsThatHoldSomethingDoNotFit) {
  PlotScreen plot;
  BrailleView view;
  view.reset();
  view.resize({24, 80});
  EmulatedTerminal terminal(24, 80);
  update(view, plot.screen, terminal);
  EXPECT_TRUE(view.fits());
  EXPECT_EQ(terminal.differences(plot.screen, 24, 80, 2), "");

  print_at(plot.screen, 25, 40, "Redrawing ? Type Y if yes ? ");
  EXPECT_LT(update(view, plot.screen, terminal), 200u) << "the band stays: only the question is sent";
  EXPECT_TRUE(view.fits());
  EXPECT_EQ(terminal.differences(plot.screen, 24, 80, 2), "");

  print_at(plot.screen, 1, 1, "Top");
  update(view, plot.screen, terminal);
  EXPECT_FALSE(view.fits());
  EXPECT_EQ(terminal.differences(plot.screen, 23, 80), "") << "the rows from the top";
  EXPECT_EQ(terminal.row_text(24), kEnlargeHint);

  // An empty screen fits any window.
  plot.screen.clear();
  update(view, plot.screen, terminal);
  EXPECT_TRUE(view.fits());
  EXPECT_FALSE(terminal.shows("Enlarge"));
}

// The plot on a short or narrow terminal, through its cursor and the redraw
// question at the bottom of the screen, typed with a correction.
TEST(BrailleView, ShortTerminalKeepsTheLineTypedBelowWhatFitsInSight) {
  struct Case {
    TerminalSize size;
    bool hint;
    int first_row;   // the screen row on the terminal's first row while the cursor runs
    int typing_row;  // and while the answer is typed
  };
  // The plot holds rows 4 to 24, and 25 once the question is asked: 24
  // rows show rows 2 to 25 throughout. 20 rows have room for 19 above the
  // hint: the top rows, then the band that ends at row 25. A window of
  // full height too narrow for the screen keeps its top rows.
  for (const Case c : {Case{{24, 80}, false, 2, 2}, Case{{20, 80}, true, 1, 7}, Case{{20, 60}, true, 1, 7},
                       Case{{25, 60}, true, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.size.rows) + " x " + std::to_string(c.size.columns));
    const int rows_shown = c.hint ? c.size.rows - 1 : c.size.rows;
    const int columns_shown = std::min(c.size.columns, kTextColumns);
    PlotScreen plot;
    BrailleView view;
    view.reset();
    view.resize(c.size);
    EmulatedTerminal terminal(c.size.rows, c.size.columns);
    const auto expect_hint = [&] {
      if (c.hint) {
        EXPECT_EQ(terminal.row_text(c.size.rows), kEnlargeHint.substr(0, static_cast<size_t>(columns_shown)));
      } else {
        EXPECT_FALSE(terminal.shows("Enlarge"));
      }
    };
    std::string bytes;
    view.redraw(bytes);
    terminal.feed(bytes);

    // The cursor on the plot.
    update(view, plot.screen, terminal);
    plot.step_right(1);
    update(view, plot.screen, terminal);
    EXPECT_EQ(terminal.differences(plot.screen, rows_shown, columns_shown, c.first_row), "");
    EXPECT_EQ(view.fits(), !c.hint);
    expect_hint();

    // The redraw question, then "n", "o", a backspace: the band moves at
    // most once, then only the typed cell is sent.
    print_at(plot.screen, 25, 40, "Redrawing ? Type Y if yes ? ");
    view.follow(plot.screen.row());
    const size_t asked = update(view, plot.screen, terminal);
    if (c.typing_row == c.first_row) {
      EXPECT_LT(asked, 200u) << "the question alone is sent";
    }
    EXPECT_EQ(view.visible(25, 40), c.typing_row + rows_shown > 25);
    EXPECT_EQ(view.terminal_row(25), 26 - c.typing_row);
    EXPECT_EQ(view.terminal_column(25, 68), 68);
    plot.screen.begin_answer();
    for (const std::string_view answer : {"n", "no", "n"}) {
      plot.screen.show_answer(answer, answer.size());
      EXPECT_LT(update(view, plot.screen, terminal), 20u) << "only the typed cell is sent";
    }
    EXPECT_EQ(terminal.differences(plot.screen, rows_shown, columns_shown, c.typing_row), "");
    if (c.size.columns == kTextColumns) {
      EXPECT_TRUE(terminal.row_text(26 - c.typing_row).ends_with("Redrawing ? Type Y if yes ? n"));
    }
    expect_hint();

    // The answer read, the rows shown while the cursor ran come back.
    view.follow(std::nullopt);
    update(view, plot.screen, terminal);
    EXPECT_EQ(terminal.differences(plot.screen, rows_shown, columns_shown, c.hint ? 1 : c.first_row), "");
    expect_hint();

    // Enlarged while the answer is typed: the whole screen as before.
    view.follow(plot.screen.row());
    update(view, plot.screen, terminal);
    resize_and_redraw(view, terminal, {25, 80});
    EXPECT_EQ(terminal.differences(plot.screen), "");
    EXPECT_FALSE(terminal.shows("Enlarge"));
    EXPECT_EQ(view.terminal_row(25), 25);
  }
}

// A window change redraws at the new scale, and the line typed on the
// graphics screen runs on after its question, where the cursor is placed.
TEST(BrailleView, WindowChangeRedrawsAtTheNewScale) {
  PlotScreen plot;
  plot.step_right(1);
  print_at(plot.screen, 25, 40, "Redrawing ? Type Y if yes ? n");
  BrailleView view;
  view.reset();
  view.follow(25);
  EmulatedTerminal terminal(kTextRows, kTextColumns);
  update(view, plot.screen, terminal);
  struct Case {
    TerminalSize size;
    BrailleScale scale;
    int first_row;
  };
  for (const Case c : {Case{{50, 160}, {2, 2}, 1}, Case{{100, 330}, {4, 2}, 1}, Case{{24, 80}, {1, 1}, 2},
                       Case{{60, 200}, {2, 2}, 1}, Case{{25, 80}, {1, 1}, 1}}) {
    SCOPED_TRACE(std::to_string(c.size.columns) + "x" + std::to_string(c.size.rows));
    resize_and_redraw(view, terminal, c.size);
    EXPECT_EQ(view.scale(), c.scale);
    EXPECT_EQ(braille_mismatch(terminal, plot.screen, c.scale, c.first_row), "");
    EXPECT_EQ(missing_texts(terminal, plot.screen, c.scale, c.first_row), "");
    EXPECT_FALSE(terminal.shows("Enlarge"));
    // The next character goes right after the "n", on the question's row.
    const int question = 39 * c.scale.across + 1;
    EXPECT_EQ(view.terminal_row(25), (25 - c.first_row) * c.scale.down + 1);
    EXPECT_EQ(view.terminal_column(25, 69), question + 29);
    EXPECT_TRUE(view.visible(25, 69));
    EXPECT_EQ(text_at(terminal, view.terminal_row(25), question, "Redrawing ? Type Y if yes ? n"),
              "Redrawing ? Type Y if yes ? n");
  }
}

// Texts at a scale: each starts at the scaled place of its first character
// and runs on; one blank cell with nothing drawn on it keeps a label and its
// value together, a wider gap or a point in it does not.
TEST(BrailleCells, TextsRunOnFromTheScaledPlaceOfTheirFirstCharacter) {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  print_at(screen, 3, 1, "X = ");
  print_at(screen, 3, 6, "1.5");
  print_at(screen, 5, 10, "ab");
  print_at(screen, 5, 14, "cd");
  print_at(screen, 7, 10, "ab");
  print_at(screen, 7, 13, "cd");
  screen.bitmap().set_point(8 * 11, 8 * 6, true);      // in the gap at row 7, column 12
  screen.bitmap().set_point(8 * 10 + 1, 8 * 4, true);  // under the "b" at row 5, column 11: not shown
  for (const BrailleScale scale : {BrailleScale{2, 2}, BrailleScale{4, 2}, BrailleScale{2, 1}}) {
    SCOPED_TRACE(std::to_string(scale.across) + " x " + std::to_string(scale.down));
    const BrailleCells cells(screen, scale);
    const auto row_text = [&](int row) {
      std::string text;
      for (int column = 1; column <= cells.columns(); ++column) append_utf8(text, cells.glyph(row, column));
      while (text.ends_with(' ')) text.pop_back();
      return text;
    };
    const auto scaled = [&](int column) { return static_cast<size_t>((column - 1) * scale.across); };
    const auto top = [&](int row) { return (row - 1) * scale.down + 1; };
    EXPECT_EQ(row_text(top(3)), "X =  1.5");
    EXPECT_EQ(cells.place(3, 6), 6);
    EXPECT_EQ(cells.place(3, 9), 9) << "the next character runs on";
    EXPECT_EQ(cells.place(3, 10), int(scaled(10)) + 1) << "past the text, the scaled place";
    EXPECT_EQ(row_text(top(5)),
              std::string(scaled(10), ' ') + "ab" + std::string(scaled(14) - scaled(10) - 2, ' ') + "cd");
    std::string dotted = row_text(top(7));
    EXPECT_TRUE(dotted.starts_with(std::string(scaled(10), ' ') + "ab"));
    EXPECT_TRUE(dotted.ends_with("cd"));
    EXPECT_EQ(dotted.size(), scaled(13) + 2 + 2) << "one braille glyph (3 bytes) in the gap, blanks up to it";
    if (scale.down == 2) {
      EXPECT_EQ(row_text(top(3) + 1), "") << "the second row of a text's cells is blank";
    }
  }
}

TEST(HeldCells, RowsWithACharacterOrAPointAndTheTypingRow) {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  EXPECT_EQ(held_cells(screen, std::nullopt), HeldCells{});
  print_at(screen, 3, 10, "   ");  // blanks show nothing
  EXPECT_EQ(held_cells(screen, std::nullopt), HeldCells{});
  screen.bitmap().set_point(8 * 70 + 3, 8 * 19 + 7, true);  // row 20, column 71
  print_at(screen, 6, 2, "a");
  EXPECT_EQ(held_cells(screen, std::nullopt), (HeldCells{6, 20, 71}));
  EXPECT_EQ(held_cells(screen, 25), (HeldCells{6, 25, 71}));
  EXPECT_EQ(held_cells(screen, 1), (HeldCells{1, 20, 71}));
}

TEST(HeldCells, FirstRowShownKeepsTheHeldRowsAndTheScreensLastRowInSight) {
  struct Case {
    HeldCells held;
    int rows;
    std::optional<int> first;
  };
  const Case cases[] = {
      {{}, 24, 1},             // nothing held
      {{4, 24, 80}, 25, 1},    // the whole screen
      {{4, 24, 80}, 24, 2},    // one row short: the last row stays in sight
      {{1, 24, 80}, 24, 1},    // the top row is held
      {{1, 25, 80}, 24, {}},   // too many rows
      {{20, 25, 80}, 10, 16},  // a band low on the screen
      {{5, 8, 80}, 10, 5},     // a band high on the screen
      {{5, 8, 80}, 4, 5},      // exactly as many rows
      {{5, 8, 80}, 3, {}},
      {{5, 8, 80}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.held.top) + " to " + std::to_string(c.held.bottom) + " in " + std::to_string(c.rows));
    EXPECT_EQ(first_row_holding(c.held, c.rows), c.first);
  }
}

}  // namespace
}  // namespace splane
