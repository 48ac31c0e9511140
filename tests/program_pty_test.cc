// complex on a pseudo-terminal: through its dialogue, its plot, a step of
// the cursor, its landmarks and its redraw question, read back by a terminal emulator and
// compared with the screen model the same answers give in-process; and on
// terminals of 80 x 24 and 160 x 50, with the redraw question and the
// answer as it is typed.
#include <gtest/gtest.h>

#include <utility>

#include "complex/complex.h"
#include "tests/pty_test_support.h"

namespace splane {
namespace {

// G(s) = 1/(s + 1), K = 1, the default range, title "Lag".
const std::string kAnswers = "0\n1\n1\n1\n1\nY\n1\n0\n0\nLag\n";

TEST(ProgramPty, ComplexPlotAndCursorStepShowTheModelAndTheTerminalIsRestored) {
  TerminalRun run("complex");
  run.pty.type(typed(kAnswers));
  const Screen plot = graphics_model(run_complex, kAnswers);
  ASSERT_TRUE(run.wait_for_model(plot, true)) << run.terminal.differences(plot);

  const size_t before_step = run.pty.output().size();
  run.pty.type(kStep);
  const Screen stepped = graphics_model(run_complex, kAnswers + std::string(kStepLine));
  ASSERT_TRUE(run.wait_for_model(stepped)) << run.terminal.differences(stepped);
  EXPECT_LT(run.pty.output().size() - before_step, 200u);
  EXPECT_TRUE(run.terminal.shows("w =   1.047E-02"));

  run.pty.type("\x1b");
  ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
  run.pty.type("N\r");
  EXPECT_EQ(run.pty.wait_exit(), 0);
  expect_terminal_restored(run);
}

// Tab and Shift-Tab, as a terminal sends them (a tab byte, ESC [ Z), show
// the landmarks as the same keys do in-process.
TEST(ProgramPty, ComplexLandmarksByTabAndShiftTabShowTheModel) {
  TerminalRun run("complex");
  run.pty.type(typed(kAnswers));
  ASSERT_TRUE(run.wait_for_text(": Press ESC to exit"));
  run.pty.type("\t");
  const Screen first = graphics_model(run_complex, kAnswers + "\t\n");
  ASSERT_TRUE(run.wait_for_model(first)) << run.terminal.differences(first);
  EXPECT_TRUE(run.terminal.shows("Closed loop: stable"));
  EXPECT_TRUE(run.terminal.shows("Gain crossover"));
  run.pty.type("\x1b[Z\x1b[Z");
  const Screen back = graphics_model(run_complex, kAnswers + "\t\n\x1b[Z\n\x1b[Z\n");
  ASSERT_TRUE(run.wait_for_model(back)) << run.terminal.differences(back);
  EXPECT_TRUE(run.terminal.shows("Peak gain"));
  run.pty.type("\x1b");
  ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
  run.pty.type("N\r");
  EXPECT_EQ(run.pty.wait_exit(), 0);
  expect_terminal_restored(run);
}

// A terminal of 24 rows shows the plot's rows 2 to 25 (its first row is
// empty) without a hint, one of 160 x 50 the whole screen at twice its
// size; the redraw question and the answer typed show on the question's
// row, with the cursor after them.
TEST(ProgramPty, ComplexOnTerminalsOfOtherSizesShowsThePlotTheRedrawQuestionAndTheAnswerTyped) {
  struct Case {
    int rows;
    int columns;
    int scale;  // terminal cells across and down per screen cell
    int first_row;
  };
  for (const Case c : {Case{24, 80, 1, 2}, Case{50, 160, 2, 1}}) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    PtyOptions options;
    options.window.rows = c.rows;
    options.window.columns = c.columns;
    TerminalRun run("complex", options);
    run.pty.type(typed(kAnswers));
    const Screen plot = graphics_model(run_complex, kAnswers);
    const auto place = [&](int row, int column) {
      return std::pair{(row - c.first_row) * c.scale + 1, (column - 1) * c.scale + 1};
    };
    // The title of the complex plane at its scaled place.
    const auto [title_row, title_column] = place(3, 35);
    const std::string title = std::string(static_cast<size_t>(title_column - 1), ' ') + " Complex Plot";
    ASSERT_TRUE(run.pty.wait_until([&] {
      return run.terminal.alternate_screen() && run.terminal.row_text(title_row) == title &&
             (c.scale > 1 || run.terminal.differences(plot, c.rows, kTextColumns, c.first_row).empty());
    })) << run.terminal.differences(plot, c.rows, kTextColumns, c.first_row);
    EXPECT_FALSE(run.terminal.shows("Enlarge"));

    run.pty.type("\x1b");
    ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
    run.pty.type("nx\x7f");
    const Screen answered = graphics_model(run_complex, kAnswers + "\x1b\nn\n");
    const auto [question_row, question_column] = place(25, 40);
    // The key help for the landmarks stands at the row's start, the
    // question from its scaled column.
    const std::string question = std::string(kRedrawQuestion) + "n";
    const auto question_shown = [&] {
      const std::string row = run.terminal.row_text(question_row);
      return row.starts_with(": Tab Shift-Tab  landmarks") && row.size() >= static_cast<size_t>(question_column) &&
             row.substr(static_cast<size_t>(question_column - 1)) == question;
    };
    ASSERT_TRUE(run.pty.wait_until([&] {
      return question_shown() &&
             (c.scale > 1 || run.terminal.differences(answered, c.rows, kTextColumns, c.first_row).empty());
    })) << run.terminal.differences(answered, c.rows, kTextColumns, c.first_row);
    EXPECT_FALSE(run.terminal.shows("Enlarge"));
    EXPECT_TRUE(run.terminal.cursor_visible());
    EXPECT_EQ(run.terminal.cursor_row(), question_row);
    EXPECT_EQ(run.terminal.cursor_column(), question_column + 29);

    run.pty.type("\r");
    EXPECT_EQ(run.pty.wait_exit(), 0);
    expect_terminal_restored(run);
  }
}

}  // namespace
}  // namespace splane
