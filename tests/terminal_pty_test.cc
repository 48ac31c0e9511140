// The terminal presenter on a pseudo-terminal: the probe program runs as
// its own process, a real terminal emulator (libvterm) shows what it wrote,
// and the emulator's cells are compared with the screen model that the same
// answers and keys give in-process.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>

#include "common/scripted_session.h"
#include "machine/terminal/braille_view.h"
#include "tests/pty_run.h"
#include "tests/terminal_probe.h"

namespace splane {
namespace {

std::string probe_path() {
  const char* bin = std::getenv("SPLANE_BIN");
  return std::string(bin ? bin : ".") + "/terminal_probe";
}

// The graphics screen the probe shows once it has taken these answers and
// keys (as the stream presenter reads them, one a line): the same dialogue
// in-process, stopped where the script ends.
Screen graphics_model(std::string_view script) {
  ScriptedSession session(script);
  session.run(run_terminal_probe);
  EXPECT_FALSE(session.graphics_screens().empty()) << "the script does not reach the graphics screen";
  return session.graphics_screens().empty() ? Screen() : session.graphics_screens().back();
}

// The title as typed: an escape sequence, a bell, and a typing slip taken
// back with backspace. The line editor takes the escape key as a key and
// drops the bell, so what is left is plain text.
constexpr std::string_view kTypedTitle =
    "\x1b]0;pwned\x07Probx\x7f"
    "e\r";
constexpr std::string_view kTitle = "]0;pwnedProbe";
const std::string kAnswers = std::string(kTitle) + "\n40\n";

void reach_title_prompt(PtyRun& run) { ASSERT_TRUE(run.wait_for_text(" Title of Plot   ? ")); }

void reach_graphics(PtyRun& run) {
  reach_title_prompt(run);
  run.type(kTypedTitle);
  ASSERT_TRUE(run.wait_for_text(" Number of points ? "));
  run.type("40\r");
  const Screen model = graphics_model(kAnswers);
  ASSERT_TRUE(run.wait_until([&] {
    return run.terminal().alternate_screen() && run.terminal().differences(model).empty();
  })) << run.terminal().differences(model);
}

void reach_redraw_question(PtyRun& run) {
  reach_graphics(run);
  run.type("\x1b");
  ASSERT_TRUE(run.wait_for_text("Redrawing ? Type Y if yes ? "));
}

void expect_terminal_restored(PtyRun& run) {
  EXPECT_FALSE(run.terminal().alternate_screen());
  EXPECT_TRUE(run.terminal().cursor_visible());
  EXPECT_TRUE(same_modes(run.modes(), run.modes_before()));
  EXPECT_TRUE(run.terminal().titles().empty()) << "a window title was set";
}

bool scrollback_has(PtyRun& run, std::string_view text) {
  for (const std::string& line : run.terminal().scrollback()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(TerminalPty, SessionThroughGraphicsShowsTheModelAndEndsWithTheTerminalRestored) {
  PtyRun run(probe_path(), kTextRows, kTextColumns);
  reach_title_prompt(run);
  // Control characters from data reach the terminal only as replacement characters.
  EXPECT_TRUE(run.terminal().shows("Data: \uFFFD]0;pwned\uFFFD\uFFFD[2J"));
  ASSERT_NO_FATAL_FAILURE(reach_graphics(run));
  EXPECT_FALSE(run.terminal().cursor_visible());

  // One step of the marker sends only the few cells it changed.
  const size_t before_step = run.bytes_received();
  run.type("\x1b[C");
  const Screen after_step = graphics_model(kAnswers + "\x1b[C\n");
  ASSERT_TRUE(run.wait_until([&] { return run.terminal().differences(after_step).empty(); }))
      << run.terminal().differences(after_step);
  EXPECT_LT(run.bytes_received() - before_step, 200u);

  // Right, left in SS3 form, and a one-character key that moves nothing.
  run.type(
      "\x1b[C\x1bOD"
      "M");
  const Screen after_keys = graphics_model(kAnswers + "\x1b[C\n\x1b[C\n\x1bOD\nM\n");
  ASSERT_TRUE(run.wait_until([&] { return run.terminal().differences(after_keys).empty(); }))
      << run.terminal().differences(after_keys);

  // A lone ESC ends the cursor; the question is answered on the graphics
  // screen, echoed in place with the cursor shown, a slip taken back.
  run.type("\x1b");
  const std::string question = std::string(39, ' ') + "Redrawing ? Type Y if yes ? ";
  ASSERT_TRUE(run.wait_until([&] { return run.terminal().row_text(25) + " " == question; }));
  run.type("Nx\x7f");
  ASSERT_TRUE(run.wait_until([&] {
    return run.terminal().row_text(25) == question + "N" && run.terminal().cursor_column() == 69 &&
           run.terminal().cursor_visible();
  })) << run.terminal().row_text(25);

  run.type("\r");
  EXPECT_EQ(run.wait_exit(), 0);
  EXPECT_EQ(run.terminal().row_text(1), "Answer: N");
  expect_terminal_restored(run);
  // The dialogue and the picture are kept in the scrollback.
  EXPECT_TRUE(scrollback_has(run, "Title: " + std::string(kTitle)));
  EXPECT_TRUE(scrollback_has(run, ": Press ESC to exit"));
}

TEST(TerminalPty, LineEditorErasesWholeCharactersAndKeepsAtMostTheLongestLine) {
  {
    PtyRun run(probe_path(), kTextRows, kTextColumns);
    reach_title_prompt(run);
    // é and a typed and erased, an arrow that is no text, and a CR LF line
    // end as a paste brings it, which ends one line only.
    run.type(
        "\xc3\xa9"
        "a\x7f\x7f"
        "ok\x1b[D\r\n");
    EXPECT_TRUE(run.wait_for_text("Title: ok"));
    EXPECT_TRUE(run.terminal().shows(" Title of Plot   ? ok"));
    run.type("7\r");
    EXPECT_TRUE(run.wait_until([&] { return run.terminal().alternate_screen() || run.terminal().shows("Division"); }));
    EXPECT_TRUE(run.terminal().alternate_screen()) << "the count was answered by the line feed";
    run.type("\x03");
    EXPECT_EQ(run.wait_exit(), 130);
  }
  {
    PtyRun run(probe_path(), kTextRows, kTextColumns);
    const auto letters_shown = [&] {
      size_t count = 0;
      for (int row = 1; row <= kTextRows; ++row) {
        for (const char c : run.terminal().row_text(row)) count += c == 'a';
      }
      return count;
    };
    reach_title_prompt(run);
    const size_t before = letters_shown();
    run.type(std::string(300, 'a') + "\r");
    ASSERT_TRUE(run.wait_for_text(" Number of points ? "));
    EXPECT_EQ(letters_shown() - before, 2 * kLongestAnswer) << "the echo and the title printed back";
    run.type("\x03");
    EXPECT_EQ(run.wait_exit(), 130);
  }
}

struct WayOut {
  const char* name;
  std::function<void(PtyRun&)> reach;
  std::function<void(PtyRun&)> leave;
  int status;
  const char* message;  // shown on the normal screen afterwards, or empty
};

TEST(TerminalPty, EveryWayOutRestoresTheTerminal) {
  const auto type = [](std::string bytes) { return [bytes](PtyRun& run) { run.type(bytes); }; };
  const auto send = [](int signal_number) { return [signal_number](PtyRun& run) { run.send_signal(signal_number); }; };
  const auto failure_stop = [](PtyRun& run) {
    reach_title_prompt(run);
    run.type("T\r0\r");
    ASSERT_TRUE(run.wait_for_text("Hit any key to return to system"));
  };
  const WayOut ways[] = {
      {"end of input at a text prompt", reach_title_prompt, type("\x04"), 1,
       "terminal_probe: input ended while waiting for an answer"},
      {"end of input at the question on the graphics screen", reach_redraw_question, type("\x04"), 1,
       "terminal_probe: input ended while waiting for an answer"},
      {"Ctrl-C at a text prompt", reach_title_prompt, type("\x03"), 130, ""},
      {"Ctrl-C while the marker waits for a key", reach_graphics, type("\x03"), 130, ""},
      {"SIGTERM while the marker waits for a key", reach_graphics, send(SIGTERM), 128 + SIGTERM, ""},
      {"SIGHUP on the graphics screen", reach_graphics, send(SIGHUP), 128 + SIGHUP, ""},
      {"Ctrl-C at the question on the graphics screen", reach_redraw_question, type("\x03"), 130, ""},
      {"a key after the failure stop", failure_stop, type("k"), 1, "Division by zero in probe spacing"},
  };
  for (const WayOut& way : ways) {
    SCOPED_TRACE(way.name);
    PtyRun run(probe_path(), kTextRows, kTextColumns);
    way.reach(run);
    if (::testing::Test::HasFatalFailure()) return;
    way.leave(run);
    EXPECT_EQ(run.wait_exit(), way.status);
    expect_terminal_restored(run);
    if (*way.message) {
      EXPECT_TRUE(run.terminal().shows(way.message));
    }
  }
}

TEST(TerminalPty, WindowChangesRedrawTheGraphicsScreenAndASmallWindowShowsAHint) {
  PtyRun run(probe_path(), kTextRows, kTextColumns);
  ASSERT_NO_FATAL_FAILURE(reach_graphics(run));
  const Screen model = graphics_model(kAnswers);

  run.resize(20, 60);
  ASSERT_TRUE(run.wait_until([&] {
    return run.terminal().row_text(20) == kEnlargeHint.substr(0, 60) &&
           run.terminal().differences(model, 19, 60).empty();
  })) << run.terminal().differences(model, 19, 60);

  // The program goes on in the small window: a step shows in what fits.
  run.type("\x1b[C");
  const Screen after_step = graphics_model(kAnswers + "\x1b[C\n");
  ASSERT_TRUE(run.wait_until([&] { return run.terminal().differences(after_step, 19, 60).empty(); }))
      << run.terminal().differences(after_step, 19, 60);

  run.resize(kTextRows, kTextColumns);
  ASSERT_TRUE(run.wait_until([&] {
    return run.terminal().differences(after_step).empty() && !run.terminal().shows("Enlarge");
  })) << run.terminal().differences(after_step);

  run.type("\x1b");
  ASSERT_TRUE(run.wait_for_text("Redrawing ? Type Y if yes ? "));
  run.type("\r");
  EXPECT_EQ(run.wait_exit(), 0);
  expect_terminal_restored(run);
}

}  // namespace
}  // namespace splane
