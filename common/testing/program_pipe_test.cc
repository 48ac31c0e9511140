#include "common/testing/program_pipe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace splane {
namespace {

using std::chrono::steady_clock;

// What is sent piece by piece comes back, and the end of input ends a
// program that reads to the end; its errors come apart from its output.
TEST(ProgramOnPipes, SendsPieceByPieceAndEndsAtTheEndOfInput) {
  const std::string arguments[] = {"-c", "cat; echo done >&2; exit 3"};
  ProgramOnPipes program("/bin/sh", arguments, -1);
  ASSERT_TRUE(program.send("first\n"));
  while (program.output().size() < 6) ASSERT_GE(program.read(std::chrono::milliseconds(5000)), 0);
  EXPECT_EQ(program.output(), "first\n");
  ASSERT_TRUE(program.send("second\n"));
  program.close_input();
  EXPECT_EQ(program.wait_for_end(steady_clock::now() + std::chrono::seconds(30)), 3);
  EXPECT_FALSE(program.timed_out());
  EXPECT_EQ(program.output(), "first\nsecond\n");
  EXPECT_EQ(program.errors(), "done\n");
}

// A program that does not end is killed at the deadline, and the status
// says so.
TEST(ProgramOnPipes, AProgramStillRunningAtTheDeadlineIsKilled) {
  const std::string arguments[] = {"-c", "echo started; sleep 60"};
  ProgramOnPipes program("/bin/sh", arguments, -1);
  const auto start = steady_clock::now();
  EXPECT_EQ(program.wait_for_end(start + std::chrono::milliseconds(300)), 128 + 9);
  EXPECT_TRUE(program.timed_out());
  EXPECT_EQ(program.output(), "started\n");
  EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(ProgramOnPipes, ANameWithNoProgramIsRefused) {
  EXPECT_THROW(ProgramOnPipes("/no/such/program", {}, -1), std::runtime_error);
}

}  // namespace
}  // namespace splane
