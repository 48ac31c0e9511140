/*
 * Compares what a built program draws through a pseudo-terminal with what the same script draws
 * in-process. The program's output reaches the emulated terminal, and the waits check that
 * terminal until it shows a text or a model screen. The script goes to the model as it is, but to
 * the terminal through typed().
 */
#include "tests/pty_test_support.h"

#include <gtest/gtest.h>

#include <utility>

#include "common/testing/scripted_session.h"

namespace splane {

// The terminal is declared before pty, so it exists when pty takes its address and outlives it;
// the options are moved only after the window size is read.
TerminalRun::TerminalRun(std::string_view program, PtyOptions options)
    : terminal(options.window.rows, options.window.columns),
      pty(built_program(program), std::move(options), &terminal) {}

TerminalRun::TerminalRun(const Path& program, const PtyOptions& options)
    : terminal(options.window.rows, options.window.columns), pty(program.path, options, &terminal) {}

bool TerminalRun::wait_for_text(std::string_view text) {
  return pty.wait_until([&] { return terminal.shows(text); });
}

bool TerminalRun::wait_for_model(const Screen& model, bool graphics, int rows, int columns, int first_row) {
  return pty.wait_until([&] {
    return (!graphics || terminal.alternate_screen()) && terminal.differences(model, rows, columns, first_row).empty();
  });
}

bool TerminalRun::kept(std::string_view text) const {
  if (terminal.shows(text)) return true;
  // Lines are searched one by one, so a text broken across two of them is not found.
  for (const std::string& line : terminal.scrollback()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

bool TerminalRun::sent(std::string_view bytes, size_t from) const {
  return pty.output().find(bytes, from) != std::string::npos;
}

PtyOptions shell_options(PtyOptions options) {
  // Replaces the caller's arguments, while the environment entries are added to the caller's.
  options.arguments = {"--norc", "--noprofile", "-i"};
  options.environment.push_back({"PS1", "$ "});
  options.environment.push_back({"HISTFILE", "/dev/null"});
  options.environment.push_back({"PROMPT_COMMAND", std::nullopt});
  return options;
}

void start_from_shell(TerminalRun& shell, std::string_view program) {
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(shell.wait_for_text("$"));
  shell.pty.type(built_program(program).string() + "\r");
}

std::string typed(std::string_view script) {
  std::string keys(script);
  for (char& c : keys) {
    if (c == '\n') c = '\r';
  }
  return keys;
}

Screen model_screen(Program program, std::string_view script) {
  ScriptedSession session(script);
  session.run(program);
  return session.machine().screen();
}

Screen graphics_model(Program program, std::string_view script) {
  ScriptedSession session(script);
  session.run(program);
  EXPECT_FALSE(session.graphics_screens().empty()) << "the script does not reach the graphics screen";
  // After a script that misses the graphics screen, a blank Screen avoids back() on an empty list.
  return session.graphics_screens().empty() ? Screen() : session.graphics_screens().back();
}

bool theme_reports_on(std::string_view output) {
  // Only the last set counts: set, reset, set gives true, and no set at all gives false.
  const size_t set = output.rfind("\x1b[?2031h");
  return set != std::string_view::npos && output.find("\x1b[?2031l", set) == std::string_view::npos;
}

// Call it after wait_exit(), since a program still running may not have put the modes back yet.
void expect_terminal_restored(const TerminalRun& run) {
  EXPECT_FALSE(run.terminal.alternate_screen());
  EXPECT_TRUE(run.terminal.cursor_visible());
  EXPECT_FALSE(run.terminal.mouse_reports());
  EXPECT_FALSE(theme_reports_on(run.pty.output()));
  EXPECT_TRUE(same_modes(run.pty.modes(), run.pty.modes_before()));
  EXPECT_TRUE(run.terminal.titles().empty()) << "a window title was set";
}

}  // namespace splane
