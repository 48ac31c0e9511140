// complex on a pseudo-terminal: through its dialogue, its plot, a step of
// the cursor and its redraw question, read back by a terminal emulator and
// compared with the screen model the same answers give in-process; and on
// a terminal of 24 rows, where the redraw question follows the answer as
// it is typed.
#include <gtest/gtest.h>

#include "complex/complex.h"
#include "machine/terminal/braille_view.h"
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

TEST(ProgramPty, ComplexOnATerminalOfTwentyFourRowsShowsTheRedrawQuestionAndTheAnswerTyped) {
  constexpr int kRows = 24;
  PtyOptions options;
  options.window.rows = kRows;
  TerminalRun run("complex", options);
  run.pty.type(typed(kAnswers));
  // The cursor on the plot: the top rows, and the hint on the last row.
  const Screen plot = graphics_model(run_complex, kAnswers);
  ASSERT_TRUE(run.pty.wait_until([&] {
    return run.terminal.alternate_screen() && run.terminal.differences(plot, kRows - 1).empty() &&
           run.terminal.row_text(kRows) == kEnlargeHint;
  })) << run.terminal.differences(plot, kRows - 1);

  // The question stands on the screen's last row: the rows from the third
  // on move up to keep it in sight, with the answer as it is typed.
  run.pty.type("\x1b");
  ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
  run.pty.type("nx\x7f");
  const Screen answered = graphics_model(run_complex, kAnswers + "\x1b\nn\n");
  ASSERT_TRUE(run.wait_for_model(answered, true, kRows - 1, kTextColumns, 3))
      << run.terminal.differences(answered, kRows - 1, kTextColumns, 3);
  EXPECT_TRUE(run.terminal.row_text(kRows - 1).ends_with(std::string(kRedrawQuestion) + "n"));
  EXPECT_EQ(run.terminal.row_text(kRows), kEnlargeHint);
  EXPECT_TRUE(run.terminal.cursor_visible());
  EXPECT_EQ(run.terminal.cursor_row(), kRows - 1);
  EXPECT_EQ(run.terminal.cursor_column(), 69);

  run.pty.type("\r");
  EXPECT_EQ(run.pty.wait_exit(), 0);
  expect_terminal_restored(run);
}

}  // namespace
}  // namespace splane
