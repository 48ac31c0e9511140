// The built complex program through a pipe: a full script in, the
// transcript with its dumped graphics screen and the exit status out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct PipeRun {
  int status = -1;
  std::string output;
};

PipeRun run_complex_binary(const std::string& script) {
  const char* bin = std::getenv("SPLANE_BIN");
  if (bin == nullptr) return {};
  const fs::path folder = fs::temp_directory_path() / ("splane-complex-pipe-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path input = folder / "script.in", output = folder / "out.txt";
  std::ofstream(input, std::ios::binary) << script;
  const std::string binary = (fs::path(bin) / "complex").string();
  const pid_t child = fork();
  if (child == 0) {
    if (!freopen(input.c_str(), "rb", stdin) || !freopen(output.c_str(), "wb", stdout)) _exit(99);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(98);
  }
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  PipeRun run;
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  std::ifstream in(output, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  fs::remove_all(folder);
  return run;
}

TEST(ComplexPipe, FullScriptPlotsAndListsThePointUnderTheCursor) {
  ASSERT_NE(std::getenv("SPLANE_BIN"), nullptr);
  // G(s) = 10/(s^2 + 2s + 10) with K = 1 from 1 to 10 rad/s; the cursor
  // steps to point 2 and back to point 1, w = 1 rad/s.
  const PipeRun run = run_complex_binary("0\n2\n10\n10\n2\n1\ny\n1\n1\n10\nResonance\n\x1b[C\n\x1b[D\n\x1b\nn\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("   CD( 2 ): ? 1\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" Title         : ? Resonance\n"), std::string::npos);
  EXPECT_NE(run.output.find(" Complex Plot "), std::string::npos);
  // 10/(9 + 2j): magnitude 1.0847, angle -12.53 degrees.
  EXPECT_NE(run.output.find("* Data ::"), std::string::npos);
  EXPECT_NE(run.output.find("K = "), std::string::npos);
  EXPECT_NE(run.output.find(" 1.000E+00"), std::string::npos);
  EXPECT_NE(run.output.find(" 1.085E+00"), std::string::npos);
  EXPECT_NE(run.output.find(" -12.53"), std::string::npos);
  EXPECT_NE(run.output.find("Redrawing ? Type Y if yes ? n"), std::string::npos);
}

TEST(ComplexPipe, FailureStopEndsWithStatusOne) {
  ASSERT_NE(std::getenv("SPLANE_BIN"), nullptr);
  const PipeRun run = run_complex_binary("0\n0\n2\n1\nY\n1\n0\n0\nConstant\nx\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Overflow in complex-plane plot\nHit any key to return to system\n"), std::string::npos)
      << run.output;
}

}  // namespace
