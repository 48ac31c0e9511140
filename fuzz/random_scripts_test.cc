// Every built program through a pipe on random scripts: numbers of every
// size, garbage, keys and early ends of input. Each run must end on its own
// within a few seconds with status 0 or 1 and without a sanitizer report.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  bool ended = false;
  int status = -1;
  std::string errors;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `binary` in `folder` with `script` as standard input; kills it after
// the time limit.
RunResult run_with_script(const fs::path& binary, const fs::path& folder, const std::string& script) {
  const fs::path input = folder / "script.in";
  std::ofstream(input, std::ios::binary) << script;
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(99);
    if (!freopen(input.c_str(), "rb", stdin) || !freopen("out.txt", "wb", stdout) || !freopen("err.txt", "wb", stderr))
      _exit(99);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(98);
  }
  RunResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int wait_status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(child, &wait_status, WNOHANG) == child) {
      result.ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!result.ended) {
    kill(child, SIGKILL);
    waitpid(child, &wait_status, 0);
  }
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  result.errors = read_file(folder / "err.txt");
  return result;
}

// One random line: a number of any size, a list, a yes/no letter, garbage
// or a key sequence. No path separators, so colpick names stay in the folder.
std::string random_line(std::mt19937& random) {
  static const char* const pieces[] = {
      "0", "1", "2", "-1", "999", "999,0", "1,1", "2,1", "1,2", "0.5", "1e38", "-1e38", "1e-38", "3.4e39", "100",
      "N", "n", "Y", "y", "B", "b", "G", "P", "d", "abc", ",", ",,", "\"q,q\"", "1 2", "20", "21", "50", "1e5",
      "\x1b[C", "\x1b[D", "\x1b", "\x1bOC", "M", "", "  ", "7,7,7", "-0", ".", "+", "1e", "e1", "\x01\x02", "\xff\xfe",
      "data.txt", "out.txt", "6", "-32769", "2.5", "0.001", "1000",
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
  const char* bin = std::getenv("SPLANE_BIN");
  ASSERT_NE(bin, nullptr);
  int programs_run = 0;
  for (const char* program : {"timeresp", "gainphase", "complex", "rootfind", "factmul", "colpick"}) {
    const fs::path binary = fs::path(bin) / program;
    if (!fs::exists(binary)) continue;
    ++programs_run;
    const fs::path folder = fs::temp_directory_path() / ("splane-random-" + std::string(program) + "-" +
                                                         std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "data.txt") << "1 2 3\n4,5,6\n";
    std::mt19937 random(12345);
    for (int run = 0; run < 40; ++run) {
      const std::string script = random_script(random);
      const RunResult result = run_with_script(binary, folder, script);
      ASSERT_TRUE(result.ended) << program << " did not end on script:\n" << script;
      EXPECT_TRUE(result.status == 0 || result.status == 1)
          << program << " ended with status " << result.status << " on script:\n" << script << "\n" << result.errors;
      EXPECT_EQ(result.errors.find("runtime error"), std::string::npos) << program << ":\n" << result.errors;
      EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << program << ":\n" << result.errors;
    }
    fs::remove_all(folder);
  }
  if (programs_run == 0) GTEST_SKIP() << "no program built yet";
}

}  // namespace
