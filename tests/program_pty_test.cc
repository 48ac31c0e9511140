// A real program on a pseudo-terminal: complex, through its dialogue, its
// plot, a step of the cursor and its redraw question, read back by a
// terminal emulator and compared with the screen model the same answers
// give in-process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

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

// A terminal of 24 rows shows the plot's rows 2 to 25 (its first row is
// empty) without a hint, one of 160 x 50 the whole screen at twice its
// size; the redraw question and the answer typed show on the question's
// row, with the cursor after them.
TEST(ProgramPty, ComplexOnTerminalsOfOtherSizesShowsThePlotTheRedrawQuestionAndTheAnswerTyped) {
  const std::string answers = "0\n1\n1\n1\n1\nY\n1\n0\n0\nLag\n";
  struct Case {
    int rows;
    int columns;
    int scale;  // terminal cells across and down per screen cell
    int first_row;
  };
  for (const Case c : {Case{24, 80, 1, 2}, Case{50, 160, 2, 1}}) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    PtyRun run(program_path("complex"), c.rows, c.columns);
    run.type(typed(answers));
    const Screen plot = complex_graphics_model(answers);
    const auto place = [&](int row, int column) {
      return std::pair{(row - c.first_row) * c.scale + 1, (column - 1) * c.scale + 1};
    };
    // The title of the complex plane at its scaled place.
    const auto [title_row, title_column] = place(3, 35);
    const std::string title = std::string(static_cast<size_t>(title_column - 1), ' ') + " Complex Plot";
    ASSERT_TRUE(run.wait_until([&] {
      return run.terminal().alternate_screen() && run.terminal().row_text(title_row) == title &&
             (c.scale > 1 || run.terminal().differences(plot, c.rows, kTextColumns, c.first_row).empty());
    })) << run.terminal().differences(plot, c.rows, kTextColumns, c.first_row);
    EXPECT_FALSE(run.terminal().shows("Enlarge"));

    run.type("\x1b");
    ASSERT_TRUE(run.wait_for_text("Redrawing ? Type Y if yes ? "));
    run.type("nx\x7f");
    const Screen answered = complex_graphics_model(answers + "\x1b\nn\n");
    const auto [question_row, question_column] = place(25, 40);
    const std::string question =
        std::string(static_cast<size_t>(question_column - 1), ' ') + "Redrawing ? Type Y if yes ? n";
    ASSERT_TRUE(run.wait_until([&] {
      return run.terminal().row_text(question_row) == question &&
             (c.scale > 1 || run.terminal().differences(answered, c.rows, kTextColumns, c.first_row).empty());
    })) << run.terminal().differences(answered, c.rows, kTextColumns, c.first_row);
    EXPECT_FALSE(run.terminal().shows("Enlarge"));
    EXPECT_TRUE(run.terminal().cursor_visible());
    EXPECT_EQ(run.terminal().cursor_row(), question_row);
    EXPECT_EQ(run.terminal().cursor_column(), question_column + 29);

    run.type("\r");
    EXPECT_EQ(run.wait_exit(), 0);
    EXPECT_FALSE(run.terminal().alternate_screen());
    EXPECT_TRUE(same_modes(run.modes(), run.modes_before()));
  }
}

}  // namespace
}  // namespace splane
