// A program typed at a terminal with only its standard output sent
// elsewhere (`PROGRAM > FILE`): the terminal shows the dialogue, prompts
// and answers as they are typed, and the output gets the transcript that
// the same answers through a pipe give, byte for byte.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/program_pipe.h"
#include "common/testing/typical_answers.h"
#include "machine/testing/snapshot_test_support.h"
#include "tests/pty_test_support.h"

namespace splane {
namespace {

constexpr std::string_view kF12 = "\x1b[24~";

// What the test waits for on the terminal, then types.
struct Step {
  std::string awaited;
  std::string keys;
};

struct Case {
  const char* program;
  std::string script;  // the same answers and keys as a pipe gives them
  std::vector<Step> steps;
  std::vector<std::string> shown;  // on the terminal, by the end
  int status;
};

TEST(RedirectedOutputPty, TheTerminalShowsTheDialogueAndTheOutputGetsThePipesTranscript) {
  const std::string plot_keys = std::string(kStep) + "\x1b";
  const Case cases[] = {
      {"rootfind",
       kRootfindCubic,
       {{"* Order of Polynomial:? ", typed(kRootfindCubic)}},
       {"* Order of Polynomial:? 3", "   C 0 ): ? 10", "   C 3 ): ? 2", "   -.1469424   2.030751"},
       0},
      {"gainphase",
       std::string(kGainphaseToTitle) + "Probe\n" + std::string(kStepLine) + "\x1b\nN\n",
       {{"* Order of N(s) : ? ", typed(kGainphaseToTitle)},
        {std::string(kGainphaseTitlePrompt), "Probe\r"},
        {": Press ESC to exit", plot_keys},
        {std::string(kRedrawQuestion), "N\r"}},
       {std::string(kGainphaseTitlePrompt) + "Probe", std::string(kRedrawQuestion) + "N"},
       0},
      {"gainphase",
       std::string(kGainphaseDivisionByZero) + "k\n",
       {{"* Order of N(s) : ? ", typed(kGainphaseDivisionByZero)}, {"Hit any key to return to system", "k"}},
       {std::string(kGainphaseStop)},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " on " + c.script);
    ScratchFolder scratch;
    const ProgramRun piped = run_program_binary(c.program, c.script, scratch.path());
    PtyOptions options;
    options.output_to_pipe = true;
    options.environment = {{"SPLANE_SNAPSHOT_DIR", std::nullopt}, {"SPLANE_EXPORT_DIR", std::nullopt}};
    TerminalRun run(c.program, options);
    for (const Step& step : c.steps) {
      ASSERT_TRUE(run.wait_for_text(step.awaited)) << step.awaited;
      run.pty.type(step.keys);
    }
    EXPECT_EQ(run.pty.wait_exit(), c.status);
    EXPECT_EQ(piped.status, c.status);
    EXPECT_EQ(run.pty.piped_output(), piped.output);
    for (const std::string& text : c.shown) EXPECT_TRUE(run.kept(text)) << text;
    // Standard error is the terminal the screen is on: the failure stop is
    // told there once, by the screen.
    EXPECT_FALSE(run.sent(std::string(c.program) + ": ")) << run.pty.output();
    EXPECT_FALSE(run.sent("\x0c")) << "the transcript's form feed on the terminal";
    expect_terminal_restored(run);
  }
}

// A signal that ends the program gives the terminal back too.
TEST(RedirectedOutputPty, ASignalGivesTheTerminalBack) {
  PtyOptions options;
  options.output_to_pipe = true;
  TerminalRun run("rootfind", options);
  ASSERT_TRUE(run.wait_for_text("* Order of Polynomial:? "));
  run.pty.type("3");
  ASSERT_TRUE(run.wait_for_text("* Order of Polynomial:? 3"));
  run.pty.send_signal(SIGTERM);
  EXPECT_EQ(run.pty.wait_exit(), 128 + SIGTERM);
  expect_terminal_restored(run);
  EXPECT_NE(run.pty.piped_output().find("* Order of Polynomial:? "), std::string::npos);
}

// The snapshot key works as on a terminal of its own: the picture is of
// the dialogue the terminal shows, listed on the terminal at the end.
TEST(RedirectedOutputPty, TheSnapshotKeySavesThePicture) {
  ScratchFolder scratch;
  PtyOptions options;
  options.output_to_pipe = true;
  options.folder = scratch.path();
  options.environment = {{"SPLANE_SNAPSHOT_DIR", std::nullopt}};
  TerminalRun run("rootfind", options);
  ASSERT_TRUE(run.wait_for_text("* Order of Polynomial:? "));
  run.pty.type(std::string(kF12) + typed(kRootfindCubic));
  EXPECT_EQ(run.pty.wait_exit(), 0);
  EXPECT_TRUE(decode_png(scratch.path() / "rootfind-1.png").read);
  EXPECT_TRUE(run.terminal.shows("rootfind: screen saved as ./rootfind-1.png"));
  EXPECT_EQ(run.pty.piped_output().find("rootfind-1.png"), std::string::npos);
}

}  // namespace
}  // namespace splane
