// The terminal display and keyboard on a pseudo-terminal, under a real program:
// gainphase runs as its own process, a real terminal emulator (libvterm)
// shows what it sends, and the emulator's cells are compared with the
// screen model that the same answers and keys give in-process.
#include <gtest/gtest.h>

#include <termios.h>

#include <csignal>
#include <functional>

#include "gainphase/gainphase.h"
#include "machine/keyboard/keyboard.h"
#include "machine/terminal/braille_view.h"
#include "tests/pty_test_support.h"

namespace splane {
namespace {

// The title as typed: a string that would set the window's title, a
// control character of the upper range and a byte that is no UTF-8, and a
// typing slip taken back with backspace. The line editor takes the string
// (ESC ] up to its BEL) for one the terminal sent and drops it whole (it
// was once typed as text after an escape key; strings from the terminal
// are now taken whole, however long), drops the control character, and
// takes the stray byte for the replacement character; the rest reaches the
// terminal only as text, so no window title is set and nothing cleared.
constexpr std::string_view kTypedTitle =
    "\x1b]0;pwned\x07\xc2\x9b"
    "2J\xff"
    "Probx\x7f"
    "e\r";
constexpr std::string_view kTitle = "2J\uFFFDProbe";
constexpr std::string_view kTitleShown = kTitle;
const std::string kAnswers = std::string(kGainphaseToTitle) + std::string(kTitle) + "\n";

constexpr std::string_view kFirstPrompt = "* Order of N(s) : ? ";
constexpr std::string_view kInputEnded = "gainphase: input ended while waiting for an answer";

// The first prompt is shown once the terminal is in raw mode: what is
// typed before would be echoed by the terminal's own line discipline.
void reach_first_prompt(TerminalRun& run) { ASSERT_TRUE(run.wait_for_text(kFirstPrompt)); }

void reach_title_prompt(TerminalRun& run) {
  reach_first_prompt(run);
  run.pty.type(typed(kGainphaseToTitle));
  ASSERT_TRUE(run.wait_for_text(kGainphaseTitlePrompt));
}

void reach_graphics(TerminalRun& run) {
  reach_title_prompt(run);
  run.pty.type(kTypedTitle);
  const Screen plot = graphics_model(run_gainphase, kAnswers);
  ASSERT_TRUE(run.wait_for_model(plot, true)) << run.terminal.differences(plot);
}

void reach_redraw_question(TerminalRun& run) {
  reach_graphics(run);
  run.pty.type("\x1b");
  ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
}

// The whole row that holds the text, or empty.
std::string row_with(const TerminalRun& run, std::string_view text) {
  for (int row = 1; row <= run.terminal.rows(); ++row) {
    const std::string line = run.terminal.row_text(row);
    if (line.find(text) != std::string::npos) return line;
  }
  return "";
}

TEST(TerminalPty, SessionThroughGraphicsShowsTheModelAndEndsWithTheTerminalRestored) {
  TerminalRun run("gainphase");
  ASSERT_NO_FATAL_FAILURE(reach_graphics(run));
  EXPECT_TRUE(run.terminal.shows(kTitleShown));
  EXPECT_FALSE(run.terminal.cursor_visible());

  // One step of the cursor sends only the few cells it changed.
  const size_t before_step = run.pty.output().size();
  run.pty.type(kStep);
  const Screen after_step = graphics_model(run_gainphase, kAnswers + std::string(kStepLine));
  ASSERT_TRUE(run.wait_for_model(after_step)) << run.terminal.differences(after_step);
  EXPECT_LT(run.pty.output().size() - before_step, 200u);

  // Right, left in SS3 form, and a one-character key that moves nothing.
  run.pty.type(
      "\x1b[C\x1bOD"
      "M");
  const Screen after_keys = graphics_model(run_gainphase, kAnswers + "\x1b[C\n\x1b[C\n\x1bOD\nM\n");
  ASSERT_TRUE(run.wait_for_model(after_keys)) << run.terminal.differences(after_keys);

  // A lone ESC ends the cursor; the question is answered on the graphics
  // screen, echoed in place with the cursor shown, a slip taken back.
  run.pty.type("\x1b");
  const std::string question = redraw_row();
  ASSERT_TRUE(run.pty.wait_until([&] { return run.terminal.row_text(25) + " " == question; }));
  run.pty.type("Nx\x7f");
  ASSERT_TRUE(run.pty.wait_until([&] {
    return run.terminal.row_text(25) == question + "N" && run.terminal.cursor_column() == 69 &&
           run.terminal.cursor_visible();
  })) << run.terminal.row_text(25);

  run.pty.type("\r");
  EXPECT_EQ(run.pty.wait_exit(), 0);
  expect_terminal_restored(run);
  // The dialogue and the picture as it was left are kept in the scrollback.
  EXPECT_TRUE(run.kept(std::string(kGainphaseTitlePrompt) + std::string(kTitleShown)));
  EXPECT_TRUE(run.kept(": Press ESC to exit"));
  EXPECT_TRUE(run.kept(std::string(kRedrawQuestion) + "N"));
}

TEST(TerminalPty, LineEditorErasesWholeCharactersAndKeepsAtMostTheLongestLine) {
  {
    TerminalRun run("gainphase");
    ASSERT_NO_FATAL_FAILURE(reach_first_prompt(run));
    run.pty.type(typed("0\n1\n1\n1\n1\n"));
    ASSERT_TRUE(run.wait_for_text("* (N)ormal or (B)ode Plot : ? "));
    // é and a typed and erased, an arrow that is no text, and a CR LF line
    // end as a paste brings it, which ends one line only.
    run.pty.type(
        "\xc3\xa9"
        "a\x7f\x7f"
        "B\x1b[D\r\n");
    ASSERT_TRUE(run.wait_for_text(" * Gain K : ? "));
    EXPECT_EQ(row_with(run, "(N)ormal or (B)ode Plot"), "* (N)ormal or (B)ode Plot : ? B");
    run.pty.type("1\r");
    ASSERT_TRUE(run.wait_for_text(" * Min. Freq. (rad/sec) : ? "));
    EXPECT_EQ(row_with(run, "Gain K"), " * Gain K : ? 1") << "the gain was answered by the line feed";
    EXPECT_FALSE(run.terminal.shows("Redo from start"));
    run.pty.type("\x03");
    EXPECT_EQ(run.pty.wait_exit(), 130);
  }
  {
    TerminalRun run("gainphase");
    ASSERT_NO_FATAL_FAILURE(reach_title_prompt(run));
    // Typed past the longest line: the rest is dropped, so the slip taken
    // back is the last letter kept, and the z takes its place.
    run.pty.type(std::string(300, 'a') + "\x7fz");
    ASSERT_TRUE(run.wait_for_text("az"));
    std::string echo;
    for (int row = 1; row <= kTextRows; ++row) {
      const std::string line = run.terminal.row_text(row);
      if (!echo.empty() || line.starts_with(kGainphaseTitlePrompt)) echo += line;
    }
    EXPECT_EQ(echo, std::string(kGainphaseTitlePrompt) + std::string(kLongestAnswer - 1, 'a') + "z");

    run.pty.type("\r");
    const std::string title = std::string(kLongestAnswer - 1, 'a') + "z";
    const Screen plot = graphics_model(run_gainphase, std::string(kGainphaseToTitle) + title + "\n");
    ASSERT_TRUE(run.wait_for_model(plot, true)) << run.terminal.differences(plot);
    run.pty.type("\x03");
    EXPECT_EQ(run.pty.wait_exit(), 130);
  }
}

struct WayOut {
  const char* name;
  std::function<void(TerminalRun&)> reach;
  std::function<void(TerminalRun&)> leave;
  int status;
  std::string_view message;  // shown on the normal screen afterwards, or empty
};

TEST(TerminalPty, EveryWayOutRestoresTheTerminal) {
  const auto type = [](std::string bytes) { return [bytes](TerminalRun& run) { run.pty.type(bytes); }; };
  const auto send = [](int signal_number) {
    return [signal_number](TerminalRun& run) { run.pty.send_signal(signal_number); };
  };
  const auto failure_stop = [](TerminalRun& run) {
    reach_first_prompt(run);
    run.pty.type(typed(kGainphaseDivisionByZero));
    ASSERT_TRUE(run.wait_for_text("Hit any key to return to system"));
  };
  const WayOut ways[] = {
      {"end of input at a text prompt", reach_first_prompt, type("\x04"), 1, kInputEnded},
      {"end of input at the question on the graphics screen", reach_redraw_question, type("\x04"), 1, kInputEnded},
      {"Ctrl-C at a text prompt", reach_first_prompt, type("\x03"), 130, ""},
      {"Ctrl-C while the cursor waits for a key", reach_graphics, type("\x03"), 130, ""},
      {"SIGTERM while the cursor waits for a key", reach_graphics, send(SIGTERM), 128 + SIGTERM, ""},
      {"SIGHUP on the graphics screen", reach_graphics, send(SIGHUP), 128 + SIGHUP, ""},
      {"Ctrl-C at the question on the graphics screen", reach_redraw_question, type("\x03"), 130, ""},
      {"a key after the failure stop", failure_stop, type("k"), 1, kGainphaseStop},
  };
  for (const WayOut& way : ways) {
    SCOPED_TRACE(way.name);
    TerminalRun run("gainphase");
    way.reach(run);
    if (::testing::Test::HasFatalFailure()) return;
    way.leave(run);
    EXPECT_EQ(run.pty.wait_exit(), way.status);
    EXPECT_FALSE(run.pty.ended_by_signal()) << "the program was killed instead of ending";
    expect_terminal_restored(run);
    if (!way.message.empty()) {
      EXPECT_TRUE(run.terminal.shows(way.message));
    }
  }
}

bool in_raw_modes(const TerminalRun& run) {
  const termios now = run.pty.modes();
  return (now.c_lflag & (ECHO | ICANON)) == 0;
}

bool terminal_given_back(const TerminalRun& run) {
  return !run.terminal.alternate_screen() && run.terminal.cursor_visible();
}

bool at_shell_prompt(const TerminalRun& run) { return run.terminal.row_text(run.terminal.cursor_row()) == "$"; }

struct Suspension {
  const char* name;
  std::function<void(TerminalRun&)> reach;
  std::function<void(TerminalRun&)> stop;
  // What the terminal shows once the job is in the foreground again.
  std::function<bool(const TerminalRun&)> shown_again;
  // Goes on from there to the end of the run.
  std::function<void(TerminalRun&)> go_on;
};

TEST(TerminalPty, StopGivesTheShellTheTerminalAndFgShowsTheScreenAgainAsItWas) {
  const std::string probe_answers = std::string(kGainphaseToTitle) + "Probe\n";
  const Screen plot = graphics_model(run_gainphase, kAnswers);
  const Screen probe_plot = graphics_model(run_gainphase, probe_answers);
  const Screen answered = graphics_model(run_gainphase, kAnswers + "\x1b\nN\n");
  const std::string question = redraw_row();
  const auto end_at_question = [](TerminalRun& run) {
    run.pty.type("\x1b");
    ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
    run.pty.type("N\r");
  };
  // kill -TSTP: to the job's process, which leads its process group.
  const auto send_stop = [](TerminalRun& run) { ::kill(run.pty.foreground_group(), SIGTSTP); };
  const Suspension suspensions[] = {
      {"Ctrl-Z on the plot", reach_graphics, [](TerminalRun& run) { run.pty.type("\x1a"); },
       [&](const TerminalRun& run) {
         return run.terminal.alternate_screen() && run.terminal.differences(plot).empty();
       },
       [&](TerminalRun& run) {
         // Keys are read as keys again, not echoed by the terminal.
         run.pty.type(kStep);
         const Screen after_step = graphics_model(run_gainphase, kAnswers + std::string(kStepLine));
         ASSERT_TRUE(run.wait_for_model(after_step, true)) << run.terminal.differences(after_step);
         EXPECT_FALSE(run.kept("^["));
         end_at_question(run);
       }},
      {"SIGTSTP with an answer half typed on the text screen",
       [](TerminalRun& run) {
         reach_title_prompt(run);
         run.pty.type("Pro");
         ASSERT_TRUE(run.wait_for_text(std::string(kGainphaseTitlePrompt) + "Pro"));
       },
       send_stop,
       [](const TerminalRun& run) {
         // On the fresh line below the shell's, the prompt and the answer
         // as they stood, the cursor after them.
         const int row = run.terminal.cursor_row();
         const std::string line = std::string(kGainphaseTitlePrompt) + "Pro";
         return row > 1 && run.terminal.row_text(row - 1).ends_with("gainphase") &&
                run.terminal.row_text(row) == line && run.terminal.cursor_column() == static_cast<int>(line.size()) + 1;
       },
       [&](TerminalRun& run) {
         run.pty.type("be\r");
         ASSERT_TRUE(run.wait_for_model(probe_plot, true)) << run.terminal.differences(probe_plot);
         end_at_question(run);
       }},
      {"SIGTSTP with an answer half typed on the graphics screen", reach_redraw_question,
       [&](TerminalRun& run) {
         run.pty.type("N");
         ASSERT_TRUE(run.pty.wait_until([&] { return run.terminal.row_text(25) == question + "N"; }));
         send_stop(run);
       },
       [&](const TerminalRun& run) {
         return run.terminal.alternate_screen() && run.terminal.differences(answered).empty() &&
                run.terminal.cursor_visible() && run.terminal.cursor_column() == 69;
       },
       [](TerminalRun& run) { run.pty.type("\r"); }},
  };
  for (const Suspension& s : suspensions) {
    SCOPED_TRACE(s.name);
    TerminalRun run(TerminalRun::Path{kShell}, shell_options());
    ASSERT_NO_FATAL_FAILURE(start_from_shell(run, "gainphase"));
    s.reach(run);
    if (::testing::Test::HasFatalFailure()) return;
    s.stop(run);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(run.pty.wait_until([&] { return run.terminal.shows("Stopped") && terminal_given_back(run); }));

    run.pty.type("fg\r");
    EXPECT_TRUE(run.pty.wait_until([&] { return s.shown_again(run); })) << run.terminal.differences(plot);
    EXPECT_TRUE(in_raw_modes(run));
    s.go_on(run);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(run.pty.wait_until([&] { return at_shell_prompt(run); }));
    EXPECT_TRUE(terminal_given_back(run));
    run.pty.type("exit\r");
    EXPECT_EQ(run.pty.wait_exit(), 0) << "the status of the job, as the shell's own";
  }
}

TEST(TerminalPty, StopWithoutAShellOrBySIGSTOPLeavesTheProgramItsScreenAfterwards) {
  const Screen plot = graphics_model(run_gainphase, kAnswers);
  const Screen after_step = graphics_model(run_gainphase, kAnswers + std::string(kStepLine));
  {
    SCOPED_TRACE("Ctrl-Z where no shell could bring the program back: it goes on");
    TerminalRun run("gainphase");
    ASSERT_NO_FATAL_FAILURE(reach_graphics(run));
    const size_t before = run.pty.output().size();
    run.pty.type("\x1a");
    ASSERT_TRUE(run.pty.wait_until([&] {
      return run.sent("\x1b[?1049l", before) && run.terminal.alternate_screen() &&
             run.terminal.differences(plot).empty() && in_raw_modes(run);
    }));
    run.pty.type(kStep);
    ASSERT_TRUE(run.wait_for_model(after_step, true)) << run.terminal.differences(after_step);
    run.pty.type("\x03");
    EXPECT_EQ(run.pty.wait_exit(), 130);
    expect_terminal_restored(run);
  }
  {
    SCOPED_TRACE("SIGSTOP, which no program sees, and the shell's modes put back meanwhile");
    TerminalRun run("gainphase");
    ASSERT_NO_FATAL_FAILURE(reach_graphics(run));
    run.pty.send_signal(SIGSTOP);
    ASSERT_TRUE(run.pty.wait_stopped());
    run.pty.set_modes(run.pty.modes_before());
    run.terminal.feed("\x1b[2J[1]+  Stopped                 gainphase\r\n$ fg\r\ngainphase\r\n");
    run.pty.send_signal(SIGCONT);
    ASSERT_TRUE(run.wait_for_model(plot, true)) << run.terminal.differences(plot);
    EXPECT_TRUE(in_raw_modes(run));
    run.pty.type(kStep);
    ASSERT_TRUE(run.wait_for_model(after_step, true)) << run.terminal.differences(after_step);
    run.pty.type("\x03");
    EXPECT_EQ(run.pty.wait_exit(), 130);
    expect_terminal_restored(run);
  }
}

TEST(TerminalPty, PastedJunkOfMegabytesIsDroppedAndTheAnswerGoesOn) {
  TerminalRun run("gainphase");
  ASSERT_NO_FATAL_FAILURE(reach_title_prompt(run));
  // ESC [ and 4 MB of parameter bytes, ended by a final byte: one sequence,
  // far longer than any key sends, in the middle of the answer.
  ASSERT_TRUE(run.pty.type("Pro\x1b[" + std::string(std::size_t{4} << 20, '7') + "xbe\r"));
  const Screen plot = graphics_model(run_gainphase, std::string(kGainphaseToTitle) + "Probe\n");
  ASSERT_TRUE(run.wait_for_model(plot, true)) << run.terminal.differences(plot);
  run.pty.type("\x1b");
  ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
  run.pty.type("N\r");
  EXPECT_EQ(run.pty.wait_exit(), 0);
  EXPECT_TRUE(run.kept(std::string(kGainphaseTitlePrompt) + "Probe"));
  EXPECT_FALSE(run.kept("777"));
}

TEST(TerminalPty, WindowChangesRedrawTheGraphicsScreenAndASmallWindowShowsAHint) {
  TerminalRun run("gainphase");
  ASSERT_NO_FATAL_FAILURE(reach_graphics(run));
  const Screen plot = graphics_model(run_gainphase, kAnswers);

  run.pty.resize(20, 60);
  ASSERT_TRUE(run.pty.wait_until([&] {
    return run.terminal.row_text(20) == kEnlargeHint.substr(0, 60) && run.terminal.differences(plot, 19, 60).empty();
  })) << run.terminal.differences(plot, 19, 60);

  // The program goes on in the small window: a step shows in what fits.
  run.pty.type(kStep);
  const Screen after_step = graphics_model(run_gainphase, kAnswers + std::string(kStepLine));
  ASSERT_TRUE(run.wait_for_model(after_step, true, 19, 60)) << run.terminal.differences(after_step, 19, 60);

  run.pty.resize(kTextRows, kTextColumns);
  ASSERT_TRUE(run.pty.wait_until([&] {
    return run.terminal.differences(after_step).empty() && !run.terminal.shows("Enlarge");
  })) << run.terminal.differences(after_step);

  run.pty.type("\x1b");
  ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
  run.pty.type("\r");
  EXPECT_EQ(run.pty.wait_exit(), 0);
  expect_terminal_restored(run);
}

}  // namespace
}  // namespace splane
