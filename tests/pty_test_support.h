// What the pseudo-terminal tests share: a built program on a pty whose
// output an emulated terminal of the window's size shows, the screen model
// that the same answers and keys give in-process (the terminal must show
// it cell for cell), the sessions the tests drive, and the check that the
// terminal was given back as it was found.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/program_runner.h"
#include "machine/model/screen.h"
#include "machine/testing/emulated_terminal.h"
#include "machine/testing/pty_session.h"

namespace splane {

struct TerminalRun {
  // The built program of that name, on a window of the options' size.
  explicit TerminalRun(std::string_view program, PtyOptions options = {});
  // Any program by its path, such as a shell.
  struct Path {
    std::filesystem::path path;
  };
  TerminalRun(const Path& program, const PtyOptions& options);
  bool wait_for_text(std::string_view text);
  // Waits until the terminal shows the model (the first `rows` x `columns`
  // cells, from the model's row `first_row` on); with `graphics`, on its
  // alternate screen.
  bool wait_for_model(const Screen& model, bool graphics = false, int rows = kTextRows, int columns = kTextColumns,
                      int first_row = 1);
  // Whether the text is on the screen or in the scrollback.
  bool kept(std::string_view text) const;
  // Whether the program sent these bytes, from `from` on.
  bool sent(std::string_view bytes, size_t from = 0) const;

  EmulatedTerminal terminal;
  PtySession pty;
};

// An interactive shell with job control, for a program run as its job.
inline constexpr std::string_view kShell = "/bin/bash";
// The options for the shell (of no settings but its prompt, "$ ") on a
// window of the given options.
PtyOptions shell_options(PtyOptions options = {});
// The built program started from the shell at its prompt, as a job.
void start_from_shell(TerminalRun& shell, std::string_view program);

// The answers as a pipe gives them, typed at the terminal: Enter for each
// line end.
std::string typed(std::string_view script);

// The screen the program shows once it has taken the script (as the stream
// keyboard reads it: answers and keys one a line), stopped where the
// script ends; and the graphics screen it showed last.
Screen model_screen(Program program, std::string_view script);
Screen graphics_model(Program program, std::string_view script);

// Whether the bytes leave the terminal reporting the changes of its colour
// theme: mode 2031 set, and not reset since.
bool theme_reports_on(std::string_view output);

// The terminal as it was before the program: normal screen, cursor shown,
// no mouse reports, no reports of its colour theme, the same modes, no
// window title set.
void expect_terminal_restored(const TerminalRun& run);

// gainphase on T(s) = 1/(s + 1): a Bode sweep from 0.1 to 10 rad/s, the
// gain plotted; the answers up to the title of the plot, and its prompt.
inline constexpr std::string_view kGainphaseToTitle = "0\n1\n1\n1\n1\nB\n1\n0.1\n10\n\nG\n";
inline constexpr std::string_view kGainphaseTitlePrompt = " Title of Plot : ? ";
inline constexpr std::string_view kRedrawQuestion = "Redrawing ? Type Y if yes ? ";
// The plot's last row at that question: the key help for the landmarks at
// its left, the question from column 40.
inline std::string redraw_row() {
  std::string row(": Tab Shift-Tab  landmarks");
  row.resize(39, ' ');
  return row + std::string(kRedrawQuestion);
}
// gainphase on T(s) = 1/D(s) with D(s) = 0: it stops before its plot.
inline constexpr std::string_view kGainphaseDivisionByZero = "0\n0\n1\n0\nN\n1\n1\n10\n\n";
inline constexpr std::string_view kGainphaseStop = "Division by zero in gain and phase computation";

// A step of the plot cursor (the right arrow) as the terminal sends it,
// and as a script holds it.
inline constexpr std::string_view kStep = "\x1b[C";
inline constexpr std::string_view kStepLine = "\x1b[C\n";

}  // namespace splane
