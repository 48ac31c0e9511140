#include "machine/keyboard/history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "machine/keyboard/line_editor.h"
#include "machine/testing/snapshot_test_support.h"

namespace splane {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A scratch folder, and the environment variables the history reads set as
// each test says and put back afterwards.
class HistoryTest : public ::testing::Test {
 protected:
  HistoryTest() {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
  }
  ~HistoryTest() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  }

  static void set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

  static constexpr const char* kVariables[] = {"SPLANE_HISTORY", "XDG_STATE_HOME", "HOME"};
  ScratchFolder scratch_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> newest_first(const History& history) {
  std::vector<std::string> answers;
  for (size_t i = 0; i < history.size(); ++i) answers.push_back(history.newest(i));
  return answers;
}

TEST_F(HistoryTest, FileIsWhereTheEnvironmentSays) {
  set("HOME", "/home/u");
  EXPECT_EQ(history_file("timeresp"), fs::path("/home/u/.local/state/splane/timeresp.history"));
  set("XDG_STATE_HOME", "/var/state");
  EXPECT_EQ(history_file("timeresp"), fs::path("/var/state/splane/timeresp.history"));
  set("XDG_STATE_HOME", "relative/state");  // no base folder: the home one is used
  EXPECT_EQ(history_file("gainphase"), fs::path("/home/u/.local/state/splane/gainphase.history"));
  set("SPLANE_HISTORY", "off");
  EXPECT_EQ(history_file("timeresp"), std::nullopt);
  ::unsetenv("SPLANE_HISTORY");
  ::unsetenv("HOME");
  EXPECT_EQ(history_file("timeresp"), std::nullopt);
}

TEST_F(HistoryTest, AnswersAreKeptForTheNextRun) {
  const fs::path state = scratch_.path() / "state";
  set("XDG_STATE_HOME", state.string());
  {
    History history = History::for_program("rootfind");
    history.add("3");
    history.add("1, -2");
    history.add("1, -2");  // a repeat of the newest is kept once
    history.add("");
  }
  const fs::path file = state / "splane" / "rootfind.history";
  EXPECT_EQ(read_file(file), "3\n1, -2\n");
  for (const fs::path& folder : {state, state / "splane"}) {
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0) << folder;
    EXPECT_EQ(status.st_mode & 0777, 0700u) << folder;
  }
  History next = History::for_program("rootfind");
  EXPECT_EQ(newest_first(next), (std::vector<std::string>{"1, -2", "3"}));
  EXPECT_EQ(History::for_program("factmul").size(), 0u);  // each program its own
}

TEST_F(HistoryTest, TwoProgramsAddingAtOnceLoseNothing) {
  const fs::path file = scratch_.path() / "timeresp.history";
  std::string old;
  for (int i = 0; i < 700; ++i) old += "old " + std::to_string(i) + "\n";
  write_file(file, old);

  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (const char* prefix : {"a", "b"}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(start[1]);
      char byte = 0;
      (void)!::read(start[0], &byte, 1);  // both start when the parent closes the pipe
      History history(file);
      for (int i = 0; i < 200; ++i) history.add(prefix + std::to_string(i));
      ::_exit(0);
    }
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  // The last 1000 of 1100 answers: the newest 600 of the old ones, then the
  // 400 new ones, each program's in its own order.
  const std::vector<std::string> lines = lines_of(read_file(file));
  ASSERT_EQ(lines.size(), kHistoryLength);
  for (int i = 0; i < 600; ++i) EXPECT_EQ(lines[static_cast<size_t>(i)], "old " + std::to_string(i + 100));
  int next_a = 0;
  int next_b = 0;
  for (size_t i = 600; i < lines.size(); ++i) {
    if (lines[i] == "a" + std::to_string(next_a)) {
      ++next_a;
    } else if (lines[i] == "b" + std::to_string(next_b)) {
      ++next_b;
    } else {
      ADD_FAILURE() << "line " << i << " is " << lines[i];
    }
  }
  EXPECT_EQ(next_a, 200);
  EXPECT_EQ(next_b, 200);
  // No temporary file is left behind.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch_.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"timeresp.history", "timeresp.history.lock"}));
}

TEST_F(HistoryTest, AFileThatCannotBeUsedLeavesTheDialogueAlone) {
  write_file(scratch_.path() / "plain", "not a folder\n");
  fs::create_directory(scratch_.path() / "folder.history");
  ASSERT_EQ(::mkfifo((scratch_.path() / "fifo.history").c_str(), 0600), 0);
  // Tests run as root, whom no permission stops: a file under a plain
  // file can be neither read nor written by anyone.
  const fs::path unusable[] = {
      scratch_.path() / "plain" / "splane" / "complex.history", scratch_.path() / "folder.history",
      scratch_.path() / "fifo.history",  // reading it must not wait for a writer
  };
  for (const fs::path& file : unusable) {
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW({
      History history(file);
      LineEditor editor(history);
      for (const char c : std::string("1,2")) editor.apply(Key::of(static_cast<char32_t>(c)));
      EXPECT_EQ(editor.apply(Key::of('\r')), EditResult::accepted) << file;
      EXPECT_EQ(editor.answer(), "1,2") << file;
      LineEditor next(history);
      next.apply(Key::named(KeyName::up));
      EXPECT_EQ(next.answer(), "1,2") << file << ": this run's answers are still there";
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << file;
  }
  EXPECT_TRUE(fs::is_directory(scratch_.path() / "folder.history"));
}

TEST_F(HistoryTest, OnlyAnswersAreReadFromAFile) {
  const fs::path file = scratch_.path() / "gainphase.history";
  const std::string longest(kLongestAnswer, 'x');
  write_file(file, std::string("1\n") +
                       "\x1b[2Jescape\n"       // a control character
                       "a\tb\n"                // a tab
                       "bad \xff\xfe utf-8\n"  // not UTF-8
                       "overlong \xc0\xb1\n"   // a character in more bytes than it takes
                       "nul \0 byte\n"s +      // NUL
                       "1\u202E2\n"            // a right-to-left override
                       "1\u20282\n"            // a line separator
                       "2\r\n"                 // a carriage return
                       "\n" +                  // empty
                       longest +
                       "x\n" +  // one character too many
                       longest +
                       "\n"  // just fits
                       "ω=2\n"
                       "last without a line end");
  const History history(file);
  EXPECT_EQ(newest_first(history), (std::vector<std::string>{"last without a line end", "ω=2", longest, "1"}));
}

TEST_F(HistoryTest, OnlyTheEndOfAHugeFileIsRead) {
  const fs::path file = scratch_.path() / "complex.history";
  std::string text(3'000'000, '\x01');  // binary, with no line end
  for (int i = 0; i < 1500; ++i) text += std::to_string(i) + "\n";
  write_file(file, text);
  const History history(file);
  ASSERT_EQ(history.size(), kHistoryLength);
  EXPECT_EQ(history.newest(0), "1499");
  EXPECT_EQ(history.newest(kHistoryLength - 1), "500");
}

TEST_F(HistoryTest, OffReadsAndWritesNothing) {
  const fs::path state = scratch_.path() / "state";
  fs::create_directories(state / "splane");
  write_file(state / "splane" / "factmul.history", "kept\n");
  set("XDG_STATE_HOME", state.string());
  set("SPLANE_HISTORY", "off");
  for (const char* program : {"factmul", "colpick"}) {
    History history = History::for_program(program);
    EXPECT_EQ(history.size(), 0u) << program;
    history.add("2, 3");
    EXPECT_EQ(history.size(), 1u) << program << ": this run's answers are still stepped through";
  }
  EXPECT_EQ(read_file(state / "splane" / "factmul.history"), "kept\n");
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(state)) files.push_back(entry.path());
  EXPECT_EQ(files, (std::vector<fs::path>{state / "splane", state / "splane" / "factmul.history"}));
}

}  // namespace
}  // namespace splane
