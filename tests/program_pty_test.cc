// A real program on a pseudo-terminal: complex, through its dialogue, its
// plot, a step of the cursor and its redraw question, read back by a
// terminal emulator and compared with the screen model the same answers
// give in-process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/scripted_session.h"
#include "complex/complex.h"
#include "tests/pty_run.h"

namespace splane {
namespace {

std::string program_path(const char* name) {
  const char* bin = std::getenv("SPLANE_BIN");
  return std::string(bin ? bin : ".") + "/" + name;
}

Screen complex_graphics_model(std::string_view script) {
  ScriptedSession session(script);
  session.run(run_complex);
  EXPECT_FALSE(session.graphics_screens().empty());
  return session.graphics_screens().empty() ? Screen() : session.graphics_screens().back();
}

// The answers as a pipe gives them, typed at the terminal: Enter for each line end.
std::string typed(std::string_view script) {
  std::string keys(script);
  for (char& c : keys) {
    if (c == '\n') c = '\r';
  }
  return keys;
}

TEST(ProgramPty, ComplexPlotAndCursorStepShowTheModelAndTheTerminalIsRestored) {
  // G(s) = 1/(s + 1), K = 1, the default range, title "Lag".
  const std::string answers = "0\n1\n1\n1\n1\nY\n1\n0\n0\nLag\n";
  PtyRun run(program_path("complex"), kTextRows, kTextColumns);
  run.type(typed(answers));
  const Screen plot = complex_graphics_model(answers);
  ASSERT_TRUE(run.wait_until([&] {
    return run.terminal().alternate_screen() && run.terminal().differences(plot).empty();
  })) << run.terminal().differences(plot);

  const size_t before_step = run.bytes_received();
  run.type("\x1b[C");
  const Screen stepped = complex_graphics_model(answers + "\x1b[C\n");
  ASSERT_TRUE(run.wait_until([&] { return run.terminal().differences(stepped).empty(); }))
      << run.terminal().differences(stepped);
  EXPECT_LT(run.bytes_received() - before_step, 200u);
  EXPECT_TRUE(run.terminal().shows("w =   1.047E-02"));

  run.type("\x1b");
  ASSERT_TRUE(run.wait_for_text("Redrawing ? Type Y if yes ? "));
  run.type("N\r");
  EXPECT_EQ(run.wait_exit(), 0);
  EXPECT_FALSE(run.terminal().alternate_screen());
  EXPECT_TRUE(run.terminal().cursor_visible());
  EXPECT_TRUE(same_modes(run.modes(), run.modes_before()));
}

TEST(ProgramPty, ComplexOnATerminalOfTwentyFourRowsShowsTheRedrawQuestionAndTheAnswerTyped) {
  const std::string answers = "0\n1\n1\n1\n1\nY\n1\n0\n0\nLag\n";
  constexpr int kRows = 24;
  PtyRun run(program_path("complex"), kRows, kTextColumns);
  run.type(typed(answers));
  // The cursor on the plot: the top rows, and the hint on the last row.
  const Screen plot = complex_graphics_model(answers);
  ASSERT_TRUE(run.wait_until([&] {
    return run.terminal().alternate_screen() && run.terminal().differences(plot, kRows - 1).empty() &&
           run.terminal().row_text(kRows) == kEnlargeHint;
  })) << run.terminal().differences(plot, kRows - 1);

  // The question stands on the screen's last row: the rows from the third
  // on move up to keep it in sight, with the answer as it is typed.
  run.type("\x1b");
  ASSERT_TRUE(run.wait_for_text("Redrawing ? Type Y if yes ? "));
  run.type("nx\x7f");
  const Screen answered = complex_graphics_model(answers + "\x1b\nn\n");
  ASSERT_TRUE(run.wait_until([&] { return run.terminal().differences(answered, kRows - 1, kTextColumns, 3).empty(); }))
      << run.terminal().differences(answered, kRows - 1, kTextColumns, 3);
  EXPECT_TRUE(run.terminal().row_text(kRows - 1).ends_with("Redrawing ? Type Y if yes ? n"));
  EXPECT_EQ(run.terminal().row_text(kRows), kEnlargeHint);
  EXPECT_TRUE(run.terminal().cursor_visible());
  EXPECT_EQ(run.terminal().cursor_row(), kRows - 1);
  EXPECT_EQ(run.terminal().cursor_column(), 69);

  run.type("\r");
  EXPECT_EQ(run.wait_exit(), 0);
  EXPECT_FALSE(run.terminal().alternate_screen());
  EXPECT_TRUE(same_modes(run.modes(), run.modes_before()));
}

}  // namespace
}  // namespace splane
