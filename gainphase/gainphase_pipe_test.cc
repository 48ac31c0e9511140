// The built program driven through a pipe, as a script would drive it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct ProgramRun {
  int status = -1;
  std::string output;
};

ProgramRun run_gainphase_on(const std::string& script) {
  const char* bin = std::getenv("SPLANE_BIN");
  if (bin == nullptr) return {};
  const std::string input = testing::TempDir() + "gainphase_pipe_input_" + std::to_string(getpid()) + ".txt";
  std::ofstream(input, std::ios::binary) << script;
  const std::string command = "'" + std::string(bin) + "/gainphase' < '" + input + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  ProgramRun run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(GainPhasePipe, ABodePlotOfALagThroughAPipeReadsOutTheLastPoint) {
  ASSERT_NE(std::getenv("SPLANE_BIN"), nullptr);
  std::string keys;
  for (int i = 0; i < 100; ++i) keys += "\x1b[C\n";
  // 10/(s + 1) from 0.1 to 1000 rad/s in dB.
  const ProgramRun run = run_gainphase_on("0\n1\n10\n1\n1\nB\n1\n0.1\n1000\n\nG\nLag\n" + keys + "\x1b\nn\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("           *   Frequency Response Plot  *\n"), std::string::npos);
  EXPECT_NE(run.output.find("\n **  Computing Data  ** \n"), std::string::npos);
  EXPECT_NE(run.output.find("\nXmax =  1000 "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\nXmin =  .1 "), std::string::npos);
  EXPECT_NE(run.output.find("\nw =   1.000E+03"), std::string::npos);
  EXPECT_NE(run.output.find("\nY =  -4.000E+01"), std::string::npos);  // 20*log10(10/1000)
  EXPECT_NE(run.output.find("Redrawing ? Type Y if yes ? n"), std::string::npos);
}

TEST(GainPhasePipe, InputThatEndsInTheDialogueEndsTheProgramWithStatusOne) {
  const ProgramRun run = run_gainphase_on("0\n1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("gainphase: input ended while waiting for an answer"), std::string::npos) << run.output;
}

}  // namespace
