// Every built program through a pipe on random scripts: numbers of every
// size, garbage, keys and early ends of input. Each run must end on its own
// within the pipe's time limit with status 0 or 1 and without a sanitizer
// report.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "common/testing/program_pipe.h"
#include "machine/testing/scratch_folder.h"

namespace splane {
namespace {

// One random line: a number of any size, a list, a yes/no letter, garbage
// or a key sequence. No path separators, so colpick names stay in the folder.
std::string random_line(std::mt19937& random) {
  static const char* const pieces[] = {
      "0",      "1",      "2",        "-1",       "999",      "999,0",   "1,1", "2,1",    "1,2", "0.5",   "1e38",
      "-1e38",  "1e-38",  "3.4e39",   "100",      "N",        "n",       "Y",   "y",      "B",   "b",     "G",
      "P",      "d",      "abc",      ",",        ",,",       "\"q,q\"", "1 2", "20",     "21",  "50",    "1e5",
      "\x1b[C", "\x1b[D", "\x1b",     "\x1bOC",   "M",        "",        "  ",  "7,7,7",  "-0",  ".",     "+",
      "1e",     "e1",     "\x01\x02", "\xff\xfe", "data.txt", "out.txt", "6",   "-32769", "2.5", "0.001", "1000",
  };
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  std::string line = pieces[pick(random)];
  if (random() % 5 == 0) line += "," + std::string(pieces[pick(random)]);
  return line;
}

std::string random_script(std::mt19937& random) {
  std::string script;
  const int lines = 1 + static_cast<int>(random() % 80);
  for (int i = 0; i < lines; ++i) script += random_line(random) + "\n";
  if (random() % 3 == 0 && !script.empty()) script.resize(random() % script.size());  // input ends mid-line
  return script;
}

TEST(RandomScripts, EveryProgramEndsCleanlyOnAnyScript) {
  for (const char* program : kProgramNames) {
    const ScratchFolder folder("splane-random");
    folder.write("data.txt", "1 2 3\n4,5,6\n");
    std::mt19937 random(12345);
    for (int run = 0; run < 40; ++run) {
      const std::string script = random_script(random);
      const ProgramRun result = run_program_binary(program, script, folder.path());
      ASSERT_FALSE(result.timed_out) << program << " did not end on script:\n" << script;
      EXPECT_TRUE(result.status == 0 || result.status == 1)
          << program << " ended with status " << result.status << " on script:\n"
          << script << "\n"
          << result.errors;
      EXPECT_EQ(result.errors.find("runtime error"), std::string::npos) << program << ":\n" << result.errors;
      EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << program << ":\n" << result.errors;
    }
  }
}

}  // namespace
}  // namespace splane
