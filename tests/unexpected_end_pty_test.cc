// An end that no one expected, on a pseudo-terminal: an exception that no
// handler catches, on the dialogue's thread or another, and an abort. Each
// leaves the terminal as the program found it, with one line naming the
// program after the screen was left, and a failure status.
#include <gtest/gtest.h>

#include <csignal>

#include "machine/terminal/escape_sequences.h"
#include "tests/pty_test_support.h"

namespace splane {
namespace {

constexpr std::string_view kProbe = "unexpected_end_probe";

// Answers the probe's question and waits for its graphics screen.
void reach_key_on_graphics(TerminalRun& run, std::string_view way) {
  ASSERT_TRUE(run.wait_for_text(" Way to fail ? "));
  run.pty.type(std::string(way) + "\r");
  ASSERT_TRUE(run.pty.wait_until([&] { return run.terminal.alternate_screen() && !run.terminal.cursor_visible(); }))
      << "the graphics screen never came";
}

// The line once the normal screen is back: written before, it would have
// gone with the alternate screen.
void expect_line_after_the_screen_was_left(const TerminalRun& run, std::string_view line) {
  const std::string& output = run.pty.output();
  const size_t left = output.rfind(kLeaveAlternateScreen);
  ASSERT_NE(left, std::string::npos);
  EXPECT_NE(output.find(line, left), std::string::npos) << "no \"" << line << "\" after the screen was left";
  EXPECT_TRUE(run.terminal.shows(line));
}

TEST(UnexpectedEndPty, AnEscapedExceptionOrAnAbortGivesTheTerminalBackAndSaysSo) {
  struct Case {
    const char* way;
    const char* line;
  };
  const Case cases[] = {
      {"memory", "unexpected_end_probe: stopped by an unexpected error: std::bad_alloc"},
      // Its text shown only as printable characters: no window title set.
      {"thread", "unexpected_end_probe: stopped by an unexpected error: \uFFFD]0;pwned\uFFFD elsewhere"},
      {"abort", "unexpected_end_probe: stopped by an unexpected error: abort"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    TerminalRun run(kProbe);
    reach_key_on_graphics(run, c.way);
    if (::testing::Test::HasFatalFailure()) return;
    run.pty.type("k");
    EXPECT_EQ(run.pty.wait_exit(), 128 + SIGABRT);
    EXPECT_FALSE(run.pty.ended_by_signal()) << "killed before the terminal was given back";
    expect_terminal_restored(run);
    expect_line_after_the_screen_was_left(run, c.line);
  }
}

// An abort from outside (kill -ABRT) on the plot of a real program, its
// cursor waiting for a key.
TEST(UnexpectedEndPty, AnAbortSentToAProgramAtItsPlotGivesTheTerminalBack) {
  TerminalRun run("gainphase");
  ASSERT_TRUE(run.wait_for_text("* Order of N(s) : ? "));
  run.pty.type(typed(std::string(kGainphaseToTitle) + "Probe\n"));
  ASSERT_TRUE(run.wait_for_text(": Press ESC to exit"));
  ASSERT_TRUE(run.terminal.alternate_screen());
  run.pty.send_signal(SIGABRT);
  EXPECT_EQ(run.pty.wait_exit(), 128 + SIGABRT);
  EXPECT_FALSE(run.pty.ended_by_signal());
  expect_terminal_restored(run);
  expect_line_after_the_screen_was_left(run, "gainphase: stopped by an unexpected error: abort");
}

}  // namespace
}  // namespace splane
