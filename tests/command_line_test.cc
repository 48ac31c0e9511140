// The built programs as a script or a user starts them: their arguments,
// a failure stop seen through a pipe, and snapshots of two runs into one
// folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "common/testing/program_pipe.h"
#include "common/testing/typical_answers.h"
#include "machine/testing/snapshot_test_support.h"
#include "tests/program_sessions.h"

namespace splane {
namespace {

namespace fs = std::filesystem;

ProgramRun run_with(const std::string& program, std::vector<std::string> arguments, std::string_view script = "") {
  return run_program_at(built_program(program), arguments, script);
}

TEST(CommandLine, EveryProgramAnswersHelpAndVersion) {
  const std::string version = project_version();
  for (const std::string program : kProgramNames) {
    const ProgramRun shown = run_with(program, {"--version"});
    EXPECT_EQ(shown.status, 0) << program;
    EXPECT_EQ(shown.output, program + " (splane) " + version + "\n");
    EXPECT_EQ(shown.errors, "") << program;

    const ProgramRun help = run_with(program, {"--help"});
    EXPECT_EQ(help.status, 0) << program;
    const ProgramRun short_help = run_with(program, {"-h"});
    EXPECT_EQ(short_help.status, 0) << program;
    EXPECT_EQ(short_help.output, help.output) << program;
    EXPECT_EQ(help.output.rfind("Usage: " + program + " [--help | --version]\n\n", 0), 0u) << help.output;
    EXPECT_NE(help.output.find("SPLANE_SNAPSHOT_DIR"), std::string::npos) << program;
    EXPECT_NE(help.output.find("\nThe manual: man " + program + ","), std::string::npos) << program;
    EXPECT_EQ(help.errors, "") << program;
  }
}

// A refused argument ends the program before its dialogue, whatever the
// input holds.
TEST(CommandLine, AnyOtherArgumentIsRefusedBeforeTheDialogue) {
  for (const SampleSession& session : sample_sessions()) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--bogus"},
                                                      {"-x"},
                                                      {"-h", "--version"},
                                                      {"--version", "--bogus"},
                                                      {"squares.dat"}}) {
      const ProgramRun run = run_with(session.program, arguments, session.script);
      const std::string& refused = arguments.back();
      EXPECT_EQ(run.status, 2) << session.program << " " << refused;
      EXPECT_EQ(run.output, "") << session.program << " " << refused;
      EXPECT_EQ(run.errors,
                session.program + ": unexpected argument '" + refused + "' (see " + session.program + " --help)\n");
    }
  }
}

// A shell command line with the built programs' folder as $B.
ProgramRun run_shell(const std::string& command) {
  const std::string line = "B=" + built_program("factmul").parent_path().string() + "; " + command;
  return run_program_at("/bin/bash", std::vector<std::string>{"-c", line}, "");
}

TEST(CommandLine, FailureStopThroughAPipeIsAlsoToldOnStandardError) {
  // Two pairs one rounding step apart are two poles, but the product of the
  // other factors rounds to 0 at each: the partial fractions divide by zero.
  const std::string stop = "1\n1\n999\n999,0\n10,0.5\n10,0.50000006\n999,0\n";
  const ProgramRun run = run_with("timeresp", {}, stop + "x\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "timeresp: Division by zero in partial fractions\n");
  // The transcript is as before: the message, the place and the key wait.
  EXPECT_NE(run.output.find("   a and w : ? 10,0.50000006\n"), std::string::npos) << run.output;
  const std::string tail = "\nDivision by zero in partial fractions\nHit any key to return to system\n";
  EXPECT_EQ(run.output.substr(run.output.size() - tail.size()), tail);
  EXPECT_EQ(run.output.find("timeresp:"), std::string::npos);

  // Told before the key is awaited, so a script that sends none learns it too.
  const ProgramRun keyless = run_with("timeresp", {}, stop);
  EXPECT_EQ(keyless.status, 1);
  EXPECT_EQ(keyless.errors.rfind("timeresp: Division by zero in partial fractions\n", 0), 0u) << keyless.errors;
  EXPECT_EQ(run.output.rfind(keyless.output, 0), 0u);  // the same transcript up to the key

  // Both streams into one: the line comes after the answer that caused it.
  const ProgramRun merged = run_shell("printf '" + stop + "' | $B/timeresp 2>&1");
  EXPECT_NE(merged.output.find("? 999,0\ntimeresp: Division by zero in partial fractions\nDivision"), std::string::npos)
      << merged.output;
}

TEST(CommandLine, SnapshotsOfASecondRunKeepThoseOfTheFirst) {
  ScratchFolder scratch;
  const std::string dir = scratch.path().string();
  ::setenv("SPLANE_SNAPSHOT_DIR", dir.c_str(), 1);
  const std::string script = sample_sessions()[2].script;  // complex, one plot
  const ProgramRun first = run_with("complex", {}, script);
  const auto read = [](const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  const std::string first_picture = read(scratch.path() / "complex-1.png");
  const ProgramRun second = run_with("complex", {}, script);
  ::unsetenv("SPLANE_SNAPSHOT_DIR");

  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.errors, "complex: screen saved as " + dir + "/complex-1.png\n");
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.errors, "complex: screen saved as " + dir + "/complex-2.png\n");
  EXPECT_FALSE(first_picture.empty());
  EXPECT_EQ(read(scratch.path() / "complex-1.png"), first_picture);
  EXPECT_TRUE(decode_png(scratch.path() / "complex-2.png").read);
}

// Settings from the environment reach standard error only as visible text:
// a folder's name cannot add report lines or set the window's title, and a
// sound setting cannot start a control sequence.
TEST(CommandLine, SettingsAreShownWithoutTheirControlCharacters) {
  ScratchFolder scratch;
  const fs::path hostile = scratch.path() / "out\nfactmul: forged\x1b]0;owned\x07";
  fs::create_directory(hostile);
  const std::string shown = scratch.path().string() + "/out\uFFFDfactmul: forged\uFFFD]0;owned\uFFFD";

  ::setenv("SPLANE_EXPORT_DIR", hostile.c_str(), 1);
  ::setenv("SPLANE_SOUND",
           "\xc2\x9b"
           "31m",
           1);
  const ProgramRun exported = run_with("factmul", {}, kFactmulProduct);
  ::unsetenv("SPLANE_SOUND");
  ::unsetenv("SPLANE_EXPORT_DIR");
  EXPECT_EQ(exported.status, 0);
  EXPECT_EQ(exported.errors,
            "factmul: SPLANE_SOUND=\uFFFD31m is not auto, on, off, bell or a file name ending in .wav; taken as auto\n"
            "factmul: coefficients saved as " +
                shown + "/factmul-1.csv\n");
  EXPECT_TRUE(fs::is_regular_file(hostile / "factmul-1.csv"));

  ::setenv("SPLANE_SNAPSHOT_DIR", hostile.c_str(), 1);
  const ProgramRun pictured = run_with("complex", {}, sample_sessions()[2].script);  // one plot
  ::unsetenv("SPLANE_SNAPSHOT_DIR");
  EXPECT_EQ(pictured.status, 0);
  EXPECT_EQ(pictured.errors, "complex: screen saved as " + shown + "/complex-1.png\n");
  EXPECT_TRUE(fs::is_regular_file(hostile / "complex-1.png"));
}

// Output that cannot be written ends the program with status 1 and says
// why on standard error; a reader that has gone away ends it quietly.
TEST(CommandLine, OutputThatCannotBeWrittenEndsTheProgram) {
  const std::string product = "printf '2,1\\n3,1\\n999,0\\n999,0\\n' | ";
  const struct {
    std::string command;
    std::string errors;
  } cases[] = {
      {product + "$B/factmul >/dev/full; echo $?", "factmul: write error: No space left on device\n"},
      {product + "$B/factmul >&-; echo $?", "factmul: write error: Bad file descriptor\n"},
      // The reader stops after 100 bytes; the program must not go on
      // answering "Redo from start" without end.
      {"yes abc | timeout 20 $B/factmul | head -c 100 >/dev/null; echo ${PIPESTATUS[1]}", ""},
  };
  for (const auto& c : cases) {
    const ProgramRun run = run_shell(c.command);
    EXPECT_FALSE(run.timed_out) << c.command;
    EXPECT_EQ(run.output, "1\n") << c.command;
    EXPECT_EQ(run.errors, c.errors) << c.command;
  }
}

}  // namespace
}  // namespace splane
