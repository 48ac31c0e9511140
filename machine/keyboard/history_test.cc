#include "machine/keyboard/history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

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
  // Each value is copied before it is unset, since the pointer from getenv may not outlive a
  // change to the environment. nullopt stands for a variable that was not set, which differs from
  // one set to nothing.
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

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read at once.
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
  // The off setting is looked at first, so it wins though XDG_STATE_HOME and HOME are still set.
  EXPECT_EQ(history_file("timeresp"), std::nullopt);
  ::unsetenv("SPLANE_HISTORY");
  ::unsetenv("HOME");
  // XDG_STATE_HOME is still the relative path here, so with HOME gone no base is left.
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

  // All 1100 answers: the old ones, then the 400 new ones, each program's
  // in its own order. (The file is no longer cut to 1000 lines at every
  // answer, only once it holds well over that; the next run reads the last
  // 1000.)
  const std::vector<std::string> lines = lines_of(read_file(file));
  ASSERT_EQ(lines.size(), 1100u);
  for (int i = 0; i < 700; ++i) EXPECT_EQ(lines[static_cast<size_t>(i)], "old " + std::to_string(i));
  int next_a = 0;
  int next_b = 0;
  for (size_t i = 700; i < lines.size(); ++i) {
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
  const History next(file);
  ASSERT_EQ(next.size(), kHistoryLength);
  EXPECT_EQ(next.newest(kHistoryLength - 1), "old 100");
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

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string report_of(const History& history) {
  std::ostringstream errors;
  history.report("rootfind", errors);
  return errors.str();
}

// Lines the history did not write (CR LF ends, Latin-1, lines too long for
// an answer, a last line without its end) are never offered, and stay in
// the file as they were when an answer is added.
TEST_F(HistoryTest, LinesThatAreNoAnswerAreKeptAsTheyAre) {
  const fs::path file = scratch_.path() / "rootfind.history";
  const std::string foreign = "1, 2\r\ncaf\xe9\n" + std::string(300, 'x') + "\n3\nlast without an end";
  write_file(file, foreign);
  History history(file);
  EXPECT_EQ(newest_first(history), (std::vector<std::string>{"last without an end", "3"}));
  history.add("4");
  EXPECT_EQ(read_file(file), foreign + "\n4\n");
  history.add("4");  // a repeat of the newest line is not added
  EXPECT_EQ(read_file(file), foreign + "\n4\n");
  EXPECT_EQ(report_of(history), "");
}

// Each answer is appended; once the file holds well over its 1000 lines it
// is cut back to its last 1000, each kept byte for byte, answer or not.
TEST_F(HistoryTest, AFileWellPastItsLengthIsCutBackToItsLastLines) {
  const fs::path file = scratch_.path() / "rootfind.history";
  std::string text;
  for (int i = 0; i < 2500; ++i) {
    text += "answer number " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? " \xe9\n" : "\n");
  }
  write_file(file, text);
  History history(file);
  history.add("newest");
  const std::vector<std::string> lines = lines_of(read_file(file));
  ASSERT_EQ(lines.size(), kHistoryLength);
  const std::vector<std::string> before = lines_of(text);
  EXPECT_TRUE(std::equal(lines.begin(), lines.end() - 1, before.end() - (kHistoryLength - 1)));
  EXPECT_EQ(lines.back(), "newest");
  EXPECT_EQ(names_in(scratch_.path()), (std::vector<std::string>{"rootfind.history", "rootfind.history.lock"}));
  // A short file is only appended to.
  history.add("next");
  EXPECT_EQ(lines_of(read_file(file)).size(), kHistoryLength + 1);
}

// A file larger than the history reads at a time, of answers up to the
// longest in four-byte characters, lines too long for an answer among
// them: every answer kept is recalled whole, and the file cut back keeps
// its last lines byte for byte.
TEST_F(HistoryTest, LongAnswersOfALargeFileAreRecalledWholeAndCutBackWhole) {
  const fs::path file = scratch_.path() / "factmul.history";
  std::vector<std::string> lines;
  std::vector<std::string> answers;
  for (int i = 0; i < 2500; ++i) {
    std::string line;
    for (int k = 0; k < (i * 37) % 250; ++k) line += "\U0001D400";
    line += " " + std::to_string(i);
    if (i % 97 == 0) line = std::string(1200, 'z');  // no answer
    lines.push_back(line);
    if (i % 97 != 0) answers.push_back(line);
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  ASSERT_GT(text.size(), kHistoryLength * (kLongestAnswer * 4 + 1));  // more than is read
  write_file(file, text);
  History history(file);
  const std::vector<std::string> expected(answers.rbegin(), answers.rbegin() + kHistoryLength);
  EXPECT_EQ(newest_first(history), expected);
  history.add("newest");
  const std::vector<std::string> kept = lines_of(read_file(file));
  ASSERT_EQ(kept.size(), kHistoryLength);
  EXPECT_TRUE(std::equal(kept.begin(), kept.end() - 1, lines.end() - (kHistoryLength - 1)));
  EXPECT_EQ(kept.back(), "newest");
  EXPECT_EQ(history.newest(0), "newest");
  EXPECT_EQ(history.newest(1), answers.back());
}

// The answers found at the start are read back from the file as it was
// then: other runs appending to it, or cutting it back (a new file renamed
// over it), change nothing this run recalls. A file rewritten in place by
// another tool recalls what no longer reads as an answer as an empty one.
TEST_F(HistoryTest, RecalledAnswersAreTheFileAsFoundAtTheStart) {
  const fs::path file = scratch_.path() / "complex.history";
  write_file(file, "1, 2\nω = 3\n");
  History history(file);
  {
    History other(file);
    other.add("appended by another run");
  }
  const fs::path replacement = scratch_.path() / "replacement";
  write_file(replacement, "cut back\n");
  fs::rename(replacement, file);
  EXPECT_EQ(newest_first(history), (std::vector<std::string>{"ω = 3", "1, 2"}));
  history.add("mine");
  EXPECT_EQ(newest_first(history), (std::vector<std::string>{"mine", "ω = 3", "1, 2"}));
  EXPECT_EQ(read_file(file), "cut back\nmine\n");

  write_file(file, "a, b\nc\n");
  History rewritten(file);
  ::truncate(file.c_str(), 2);
  EXPECT_EQ(newest_first(rewritten), (std::vector<std::string>{"", ""}));
}

// The history is used only in a folder no one but the user (here root) can
// change: the folder and those above it are each checked, as ssh checks
// its files' folders. Otherwise nothing is read or written, and one line
// at the end says why.
TEST_F(HistoryTest, OnlyAFolderNoOneElseCanChangeHoldsTheHistory) {
  constexpr uid_t kOther = 4321;
  const struct {
    const char* name;
    mode_t parent_mode;
    uid_t parent_owner;
    mode_t folder_mode;
    uid_t folder_owner;
    std::string why;  // empty: used
  } cases[] = {
      {"the user's own", 0700, 0, 0700, 0, ""},
      {"readable by all", 0755, 0, 0755, 0, ""},
      {"under a sticky folder of root's, as /tmp", 01777, 0, 0700, 0, ""},
      {"writable by its group", 0700, 0, 0770, 0, "splane is writable by others"},
      {"writable by all", 0700, 0, 0703, 0, "splane is writable by others"},
      {"another user's", 0700, 0, 0700, kOther, "splane is owned by another user"},
      {"under a folder writable by all", 0777, 0, 0700, 0, "state is writable by others"},
      {"under a sticky folder of another user's", 01777, kOther, 0700, 0, "state is owned by another user"},
      {"under another user's folder", 0755, kOther, 0700, 0, "state is owned by another user"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchFolder scratch;
    const fs::path parent = scratch.path() / "state";
    const fs::path folder = parent / "splane";
    const fs::path file = folder / "rootfind.history";
    fs::create_directories(folder);
    write_file(file, "planted\n");
    ASSERT_EQ(::chmod(folder.c_str(), c.folder_mode), 0);
    ASSERT_EQ(::chown(folder.c_str(), c.folder_owner, 0), 0);
    ASSERT_EQ(::chmod(parent.c_str(), c.parent_mode), 0);
    ASSERT_EQ(::chown(parent.c_str(), c.parent_owner, 0), 0);
    History history(file);
    history.add("mine");
    if (c.why.empty()) {
      EXPECT_EQ(newest_first(history), (std::vector<std::string>{"mine", "planted"}));
      EXPECT_EQ(read_file(file), "planted\nmine\n");
      EXPECT_EQ(report_of(history), "");
    } else {
      EXPECT_EQ(newest_first(history), std::vector<std::string>{"mine"});
      EXPECT_EQ(read_file(file), "planted\n");
      const std::string at =
          c.why.starts_with("splane") ? folder.parent_path().string() + "/" : scratch.path().string() + "/";
      EXPECT_EQ(report_of(history), "rootfind: history not used: " + at + c.why + "\n");
      EXPECT_EQ(names_in(folder), std::vector<std::string>{"rootfind.history"}) << "no lock made";
    }
  }
}

// Neither the file nor its lock is reached through a link: what a link
// points to is never read, written or made.
TEST_F(HistoryTest, NoLinkIsFollowed) {
  const fs::path file = scratch_.path() / "rootfind.history";
  const fs::path target = scratch_.path() / "elsewhere";
  const struct {
    const char* name;
    fs::path link;
  } cases[] = {
      {"the file", file},
      {"the lock", scratch_.path() / "rootfind.history.lock"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(target, "planted\n");
    fs::create_symlink(target, c.link);
    History history(file);
    history.add("mine");
    EXPECT_EQ(read_file(target), "planted\n");
    EXPECT_EQ(newest_first(history), std::vector<std::string>{"mine"});
    EXPECT_EQ(report_of(history), "rootfind: history not written: " + c.link.string() + " is a symbolic link\n");
    for (const fs::path& made : {file, scratch_.path() / "rootfind.history.lock"}) fs::remove(made);
  }
}

// The temporary files a run killed while cutting the file back left behind
// are removed at the next answer stored; names of other makings stay.
TEST_F(HistoryTest, StaleTemporaryFilesAreRemoved) {
  const fs::path file = scratch_.path() / "rootfind.history";
  for (const char* name : {"rootfind.history.Ab3xY9", "rootfind.history.000000", "rootfind.history.notmine",
                           "rootfind.history.Ab3x", "factmul.history.Ab3xY9"}) {
    write_file(scratch_.path() / name, "stale\n");
  }
  History history(file);
  history.add("1");
  EXPECT_EQ(names_in(scratch_.path()),
            (std::vector<std::string>{"factmul.history.Ab3xY9", "rootfind.history", "rootfind.history.Ab3x",
                                      "rootfind.history.lock", "rootfind.history.notmine"}));
}

// A run told to end (SIGTERM, SIGINT, SIGHUP) while it cuts the file back
// ends once the new file is in place: no temporary file is left, and the
// file is whole. The signal is sent as soon as the temporary file shows.
TEST_F(HistoryTest, AnEndingSignalDuringAWriteLeavesNoTemporaryFile) {
  const fs::path file = scratch_.path() / "rootfind.history";
  // Long lines, so that writing the 1000 kept takes a while.
  std::string text;
  for (int i = 0; i < 3000; ++i) text += std::to_string(i) + std::string(kLongestAnswer, 'x') + "\n";
  const auto temporary_shows = [&] {
    for (const std::string& name : names_in(scratch_.path())) {
      if (name != "rootfind.history" && name != "rootfind.history.lock") return true;
    }
    return false;
  };
  int signalled_rounds = 0;
  for (int round = 0; round < 12; ++round) {
    const int signal = std::array{SIGTERM, SIGINT, SIGHUP}[round % 3];
    SCOPED_TRACE(round);
    write_file(file, text);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      History history(file);
      history.add("last");
      ::_exit(0);
    }
    int status = 0;
    bool signalled = false;
    while (::waitpid(child, &status, WNOHANG) == 0) {
      if (!signalled && temporary_shows()) signalled = ::kill(child, signal) == 0;
    }
    // A run may end before its temporary file is seen; most do not.
    signalled_rounds += signalled ? 1 : 0;
    EXPECT_EQ(names_in(scratch_.path()), (std::vector<std::string>{"rootfind.history", "rootfind.history.lock"}));
    EXPECT_EQ(lines_of(read_file(file)).size(), kHistoryLength);
  }
  EXPECT_GT(signalled_rounds, 0) << "no signal came while a temporary file existed";
}

}  // namespace
}  // namespace splane
