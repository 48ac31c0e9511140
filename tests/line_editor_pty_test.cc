// The line editor and the history of answers under a real program:
// gainphase on a pseudo-terminal, its output read back by libvterm. What the
// window shows while an answer is edited is compared with the answer as it
// stands, and what the program read with the screen model the finished
// answers give in-process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gainphase/gainphase.h"
#include "machine/testing/snapshot_test_support.h"
#include "tests/pty_test_support.h"

namespace splane {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFirstPrompt = "* Order of N(s) : ? ";
constexpr std::string_view kRedo = "Redo from start";

// Keys as the terminal sends them.
constexpr std::string_view kLeft = "\x1b[D";
constexpr std::string_view kRight = "\x1b[C";
constexpr std::string_view kUp = "\x1b[A";
constexpr std::string_view kDown = "\x1b[B";
constexpr std::string_view kHome = "\x1b[H";
constexpr std::string_view kEnd = "\x1b[F";
constexpr std::string_view kDelete = "\x1b[3~";
constexpr std::string_view kBackspace = "\x7f";

std::string repeated(std::string_view keys, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += keys;
  return out;
}

std::string without_end_blanks(std::string text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

// The last row of the window that starts with the prompt (its blanks at the
// end are no text the row shows), or 0.
int prompt_row(const TerminalRun& run, std::string_view prompt) {
  const std::string start = without_end_blanks(std::string(prompt));
  for (int row = run.terminal.rows(); row >= 1; --row) {
    if (run.terminal.row_text(row).starts_with(start)) return row;
  }
  return 0;
}

// The rows of the window from the prompt's on, joined, each padded to the
// window's width, without the blanks at the end.
std::string shown_after(const TerminalRun& run, std::string_view prompt) {
  const int first = prompt_row(run, prompt);
  if (first == 0) return "";
  std::string text;
  for (int row = first; row <= run.terminal.rows(); ++row) {
    std::string line = run.terminal.row_text(row);
    line.resize(static_cast<size_t>(run.terminal.columns()), ' ');
    text += line;
  }
  return without_end_blanks(text);
}

// The terminal shows the prompt and the answer, folded at column 80, with
// its cursor on the character `cursor` counts (the answer's characters are
// one byte each here).
bool shows_answer(TerminalRun& run, std::string_view prompt, const std::string& answer, size_t cursor) {
  const std::string expected = without_end_blanks(std::string(prompt) + answer);
  const bool shown = run.pty.wait_until([&] {
    if (shown_after(run, prompt) != expected) return false;
    const size_t at = prompt.size() + cursor;
    return run.terminal.cursor_row() == prompt_row(run, prompt) + static_cast<int>(at / kTextColumns) &&
           run.terminal.cursor_column() == static_cast<int>(at % kTextColumns) + 1;
  });
  if (!shown) {
    ADD_FAILURE() << "shown: \"" << shown_after(run, prompt) << "\"\nwanted: \"" << expected << "\", cursor at "
                  << cursor << ", terminal cursor " << run.terminal.cursor_row() << "," << run.terminal.cursor_column();
  }
  return shown;
}

void reach_title_prompt(TerminalRun& run) {
  ASSERT_TRUE(run.wait_for_text(kFirstPrompt));
  run.pty.type(typed(kGainphaseToTitle));
  ASSERT_TRUE(run.wait_for_text(kGainphaseTitlePrompt));
}

// The title read is the one the plot shows: the graphics screen is the one
// the finished answer gives in-process.
void expect_title_read(TerminalRun& run, const std::string& title) {
  const Screen plot = graphics_model(run_gainphase, std::string(kGainphaseToTitle) + title + "\n");
  EXPECT_TRUE(run.wait_for_model(plot, true)) << run.terminal.differences(plot);
}

std::string file_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LineEditorPty, EditingInTheMiddleOfAnAnswerThatWrapsShowsItAsItStands) {
  TerminalRun run("gainphase");
  ASSERT_NO_FATAL_FAILURE(reach_title_prompt(run));
  const std::string_view prompt = kGainphaseTitlePrompt;
  // 19 columns of prompt: the answer's 62nd character is the row's last.
  std::string answer;
  for (int i = 0; i < 9; ++i) answer += "abcdefghi" + std::to_string(i);
  run.pty.type(answer);
  ASSERT_TRUE(shows_answer(run, prompt, answer, answer.size()));
  // A slip corrected on the first row: everything after it moves over the wrap.
  run.pty.type(std::string(kHome) + repeated(kRight, 10) + "XYZ");
  answer.insert(10, "XYZ");
  ASSERT_TRUE(shows_answer(run, prompt, answer, 13));
  run.pty.type(repeated(kBackspace, 2) + std::string(kDelete));
  answer.erase(11, 3);
  ASSERT_TRUE(shows_answer(run, prompt, answer, 11));
  // On the second row, back over the wrap, and the end of the answer.
  run.pty.type(std::string(kEnd) + repeated(kLeft, 30) + "-");
  answer.insert(answer.size() - 30, "-");
  ASSERT_TRUE(shows_answer(run, prompt, answer, answer.size() - 30));
  run.pty.type(repeated(kLeft, 29) + "+");
  answer.insert(answer.size() - 59, "+");
  ASSERT_TRUE(shows_answer(run, prompt, answer, answer.size() - 59));
  run.pty.type("\x15");  // Ctrl-U: the first row's part goes, the rest moves up
  answer.erase(0, answer.size() - 59);
  ASSERT_TRUE(shows_answer(run, prompt, answer, 0));
  run.pty.type("\r");
  expect_title_read(run, answer);
  run.pty.type("\x03");
  EXPECT_EQ(run.pty.wait_exit(), 130);
}

TEST(LineEditorPty, OnTheGraphicsScreenTheEditedAnswerIsShownAsTheModelHoldsIt) {
  TerminalRun run("gainphase");
  ASSERT_NO_FATAL_FAILURE(reach_title_prompt(run));
  run.pty.type("Probe\r");
  ASSERT_TRUE(run.wait_for_text(": Press ESC to exit"));
  run.pty.type("\x1b");
  ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
  // The question ends at column 67 of the last row: the answer wraps back
  // to that row's own start, as the graphics screen wraps its last row.
  // A slip near the end taken out, and a letter put in near the start,
  // which moves the rest over the wrap.
  run.pty.type("abcdefghijklmnopqrsZt" + std::string(kLeft) + std::string(kBackspace) + std::string(kHome) +
               repeated(kRight, 2) + "X");
  const std::string answer = "abXcdefghijklmnopqrst";
  const Screen typed = graphics_model(run_gainphase, std::string(kGainphaseToTitle) + "Probe\n\x1b\n" + answer + "\n");
  ASSERT_TRUE(run.wait_for_model(typed, true)) << run.terminal.differences(typed);
  EXPECT_EQ(run.terminal.cell(25, 1), U'm');
  // The cursor is on the character after the X.
  EXPECT_TRUE(run.pty.wait_until([&] { return run.terminal.cursor_row() == 25 && run.terminal.cursor_column() == 71; }))
      << run.terminal.cursor_row() << "," << run.terminal.cursor_column();
  EXPECT_TRUE(run.terminal.cursor_visible());
  run.pty.type("\x03");
  EXPECT_EQ(run.pty.wait_exit(), 130);
}

TEST(LineEditorPty, EachEditingKey) {
  struct Case {
    const char* name;
    std::string keys;  // typed on an empty answer
    std::string answer;
    size_t cursor;
  };
  const std::vector<Case> cases = {
      {"left", "abc" + repeated(kLeft, 2) + "X", "aXbc", 2},
      {"left at the start", "ab" + repeated(kLeft, 5) + "X", "Xab", 1},
      {"Ctrl-B", "abc\x02\x02X", "aXbc", 2},
      {"right", "abc" + std::string(kHome) + std::string(kRight) + "X", "aXbc", 2},
      {"Ctrl-F", "abc\x01\x06X", "aXbc", 2},
      {"home, xterm", "abc" + std::string(kHome) + "X", "Xabc", 1},
      {"home, application mode", "abc\x1bOHX", "Xabc", 1},
      {"home, Linux console", "abc\x1b[1~X", "Xabc", 1},
      {"home, rxvt", "abc\x1b[7~X", "Xabc", 1},
      {"Ctrl-A", "abc\x01X", "Xabc", 1},
      {"end, xterm", "abc" + std::string(kHome) + std::string(kEnd) + "X", "abcX", 4},
      {"end, Linux console", "abc\x01\x1b[4~X", "abcX", 4},
      {"end, rxvt", "abc\x01\x1b[8~X", "abcX", 4},
      {"Ctrl-E", "abc\x01\x05X", "abcX", 4},
      {"delete", "abc" + std::string(kHome) + std::string(kDelete), "bc", 0},
      {"delete at the end", "abc" + std::string(kDelete), "abc", 3},
      {"Ctrl-D", "abc\x01\x04", "bc", 0},
      {"backspace", "abc" + std::string(kLeft) + std::string(kBackspace), "ac", 1},
      {"Ctrl-H", "abc\x08", "ab", 2},
      {"Ctrl-U", "abc def" + repeated(kLeft, 2) + "\x15", "ef", 0},
      {"Ctrl-K", "abc def\x01" + std::string(kRight) + "\x0b", "a", 1},
      {"Ctrl-W", "abc def  \x17", "abc ", 4},
      {"Ctrl-W in a word", "abc def" + std::string(kLeft) + "\x17", "abc f", 4},
      {"keys it does not know", "ab\x1b[15~\x1b[2~\x1b[5~\x07\x0c" + std::string("c"), "abc", 3},
      {"UTF-8 typed and moved over", "\xc3\xa9t\xc3\xa9" + std::string(kLeft) + "\x7f", "\xc3\xa9\xc3\xa9", 1},
  };
  TerminalRun run("gainphase");
  ASSERT_NO_FATAL_FAILURE(reach_title_prompt(run));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.pty.type(c.keys);
    // é is two bytes and one column: the cursor is counted in columns.
    std::string columns = c.answer;
    for (size_t at = columns.find("\xc3\xa9"); at != std::string::npos; at = columns.find("\xc3\xa9"))
      columns.replace(at, 2, "e");
    if (columns == c.answer) {
      EXPECT_TRUE(shows_answer(run, kGainphaseTitlePrompt, c.answer, c.cursor));
    } else {
      EXPECT_TRUE(run.wait_for_text(std::string(kGainphaseTitlePrompt) + c.answer));
      EXPECT_EQ(run.terminal.cursor_column(), static_cast<int>(kGainphaseTitlePrompt.size() + c.cursor) + 1);
    }
    run.pty.type("\x01\x0b");  // Ctrl-A Ctrl-K: empty again
    ASSERT_TRUE(shows_answer(run, kGainphaseTitlePrompt, "", 0));
  }
  // Pasted with a CR LF line end: one Enter, the line feed no second answer.
  run.pty.type("Pasted\r\n");
  expect_title_read(run, "Pasted");
  run.pty.type("\x03");
  EXPECT_EQ(run.pty.wait_exit(), 130);
}

// A session's own folder for the history, as XDG_STATE_HOME.
struct HistoryFolder {
  ScratchFolder scratch;
  fs::path file(std::string_view program) const {
    return scratch.path() / "splane" / (std::string(program) + ".history");
  }
  PtyOptions options() const {
    PtyOptions options;
    options.environment.push_back({"XDG_STATE_HOME", scratch.path().string()});
    return options;
  }
};

// Strings from the terminal (or pasted) with no end in sight are dropped
// after their first bytes, however long they run, and the keys after them
// edit the answer as typed; none of their bytes is typed into it.
TEST(LineEditorPty, StringsFromTheTerminalAreDroppedWholeHoweverLong) {
  const struct {
    const char* name;
    std::string string;
  } cases[] = {
      {"APC with no end, broken off by a key", "\x1b_G" + std::string(4'000'000, 'A')},
      {"OSC to BEL", "\x1b]11;" + std::string(100'000, 'A') + "\x07"},
      {"DCS to ST", "\x1bP1+r" + std::string(100'000, 'A') + "\x1b\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryFolder folder;
    TerminalRun run("gainphase", folder.options());
    ASSERT_TRUE(run.wait_for_text(kFirstPrompt));
    run.pty.type("1" + c.string + std::string(kLeft) + "a");
    ASSERT_TRUE(shows_answer(run, kFirstPrompt, "a1", 1));
    run.pty.type("\x03");
    EXPECT_EQ(run.pty.wait_exit(), 130);
  }
}

TEST(LineEditorPty, HistoryOfAnEarlierRunIsSteppedAndSearched) {
  const HistoryFolder folder;
  {
    TerminalRun run("gainphase", folder.options());
    ASSERT_NO_FATAL_FAILURE(reach_title_prompt(run));
    run.pty.type("First plot\r");
    expect_title_read(run, "First plot");
    run.pty.type("\x03");
    EXPECT_EQ(run.pty.wait_exit(), 130);
  }
  // Oldest first; an empty answer and one that repeats the one before are
  // not kept.
  EXPECT_EQ(file_text(folder.file("gainphase")), "0\n1\nB\n1\n0.1\n10\nG\nFirst plot\n");

  TerminalRun run("gainphase", folder.options());
  ASSERT_TRUE(run.wait_for_text(kFirstPrompt));
  run.pty.type(kUp);
  ASSERT_TRUE(shows_answer(run, kFirstPrompt, "First plot", 10));
  run.pty.type(kUp);
  ASSERT_TRUE(shows_answer(run, kFirstPrompt, "G", 1));
  run.pty.type("\x10");  // Ctrl-P
  ASSERT_TRUE(shows_answer(run, kFirstPrompt, "10", 2));
  run.pty.type("\x0e");  // Ctrl-N
  ASSERT_TRUE(shows_answer(run, kFirstPrompt, "G", 1));
  run.pty.type(repeated(kDown, 2));  // below the newest: the answer being typed
  ASSERT_TRUE(shows_answer(run, kFirstPrompt, "", 0));
  // Up to the oldest, and no further.
  run.pty.type(repeated(kUp, 12));
  ASSERT_TRUE(shows_answer(run, kFirstPrompt, "0", 1));
  run.pty.type("\r");
  ASSERT_TRUE(run.wait_for_text("* Order of D(s) : ? "));
  // Answered with the earlier run's answers: the newest now is this run's "0".
  run.pty.type(kUp);
  ASSERT_TRUE(shows_answer(run, "* Order of D(s) : ? ", "0", 1));
  run.pty.type(kUp);
  ASSERT_TRUE(shows_answer(run, "* Order of D(s) : ? ", "First plot", 10));
  run.pty.type(
      "\x15"
      "1\r"
      "1\r"
      "1\r"
      "1\r"
      "B\r"
      "1\r"
      "0.1\r"
      "10\r"
      "\r"
      "G\r");
  ASSERT_TRUE(run.wait_for_text(kGainphaseTitlePrompt));
  // Ctrl-R: the search shows in the answer's place; Enter takes the match.
  run.pty.type(
      "\x12"
      "st p");
  ASSERT_TRUE(shows_answer(run, kGainphaseTitlePrompt, "(search)'st p': First plot", 9 + 4 + 3 + 3));
  run.pty.type("\x12");  // no older match: the last one stays
  ASSERT_TRUE(shows_answer(run, kGainphaseTitlePrompt, "(no match)'st p': First plot", 11 + 4 + 3 + 3));
  run.pty.type("\r");
  expect_title_read(run, "First plot");
  run.pty.type("\x03");
  EXPECT_EQ(run.pty.wait_exit(), 130);
}

TEST(LineEditorPty, TwoRunsAtOnceLoseNoneOfEachOthersAnswers) {
  const HistoryFolder folder;
  TerminalRun first("gainphase", folder.options());
  TerminalRun second("gainphase", folder.options());
  ASSERT_TRUE(first.wait_for_text(kFirstPrompt));
  ASSERT_TRUE(second.wait_for_text(kFirstPrompt));
  constexpr int kEach = 25;
  // Typed a line at a time into each in turn, without waiting: both write
  // the file while the other does.
  for (int i = 0; i < kEach; ++i) {
    first.pty.type("first " + std::to_string(i) + "\r");
    second.pty.type("second " + std::to_string(i) + "\r");
  }
  const auto all_kept = [&] {
    std::vector<std::string> lines;
    std::istringstream text(file_text(folder.file("gainphase")));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  };
  ASSERT_TRUE(first.pty.wait_until([&] { return all_kept().size() == 2 * kEach; }))
      << file_text(folder.file("gainphase"));
  // Each run's answers, in the order it gave them.
  int next_first = 0;
  int next_second = 0;
  for (const std::string& line : all_kept()) {
    if (line == "first " + std::to_string(next_first)) {
      ++next_first;
    } else if (line == "second " + std::to_string(next_second)) {
      ++next_second;
    } else {
      ADD_FAILURE() << "out of order or broken: " << line;
    }
  }
  EXPECT_EQ(next_first, kEach);
  EXPECT_EQ(next_second, kEach);
  // A run started now steps through them all, the newest first.
  TerminalRun third("gainphase", folder.options());
  ASSERT_TRUE(third.wait_for_text(kFirstPrompt));
  third.pty.type(kUp);
  const std::string newest = all_kept().back();
  EXPECT_TRUE(shows_answer(third, kFirstPrompt, newest, newest.size()));
  for (TerminalRun* run : {&first, &second, &third}) {
    run->pty.type("\x03");
    EXPECT_EQ(run->pty.wait_exit(), 130);
  }
}

TEST(LineEditorPty, AHistoryFileThatCannotBeReadOrWrittenDisturbsNothing) {
  const HistoryFolder folder;
  // A folder in the file's place: as root no permission keeps a file
  // unreadable, but a folder is never a history.
  fs::create_directories(folder.file("gainphase") / "inside");
  TerminalRun run("gainphase", folder.options());
  ASSERT_NO_FATAL_FAILURE(reach_title_prompt(run));
  // Only this run's answers are under Up: the newest is "G".
  run.pty.type(kUp);
  ASSERT_TRUE(shows_answer(run, kGainphaseTitlePrompt, "G", 1));
  run.pty.type(std::string(kUp) + "\r");
  expect_title_read(run, "10");
  EXPECT_FALSE(run.kept("history")) << "the failure is reported to nobody";
  run.pty.type("\x03");
  EXPECT_EQ(run.pty.wait_exit(), 130);
  EXPECT_TRUE(fs::is_directory(folder.file("gainphase") / "inside"));
  // No temporary file was left behind beside it.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.scratch.path() / "splane")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"gainphase.history", "gainphase.history.lock"}));
}

// A history folder that others could change, or a link in the file's
// place, is not used: the run has only its own answers, nothing is read
// or written through it, and one line at the end says why.
TEST(LineEditorPty, AHistoryInAnUnsafePlaceIsNotUsedAndTheEndSaysWhy) {
  const struct {
    const char* name;
    mode_t folder_mode;
    uid_t folder_owner;
    bool file_is_link;
    std::string said;  // after the folder's path
  } cases[] = {
      {"a folder writable by all", 0777, 0, false, "splane is writable by others"},
      {"another user's folder", 0700, 4321, false, "splane is owned by another user"},
      {"a link in the file's place", 0700, 0, true, "splane/gainphase.history is a symbolic link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryFolder folder;
    const fs::path splane = folder.scratch.path() / "splane";
    const fs::path planted = folder.scratch.path() / "planted";
    fs::create_directories(splane);
    std::ofstream(planted) << "planted\n";
    if (c.file_is_link) {
      fs::create_symlink(planted, folder.file("gainphase"));
    } else {
      std::ofstream(folder.file("gainphase")) << "planted\n";
    }
    ASSERT_EQ(::chmod(splane.c_str(), c.folder_mode), 0);
    ASSERT_EQ(::chown(splane.c_str(), c.folder_owner, 0), 0);
    TerminalRun run("gainphase", folder.options());
    ASSERT_TRUE(run.wait_for_text(kFirstPrompt));
    run.pty.type(kUp);  // nothing planted is offered
    run.pty.type("a1\r");
    ASSERT_TRUE(run.wait_for_text(kRedo));
    run.pty.type(std::string(kUp) + "\r");
    ASSERT_TRUE(shows_answer(run, kFirstPrompt, "", 0));
    run.pty.type("\x04");  // Ctrl-D: the end of the input
    EXPECT_EQ(run.pty.wait_exit(), 1);
    EXPECT_FALSE(run.kept("planted"));
    const std::string kind = c.file_is_link ? "not written" : "not used";
    // Sent as one line (longer than the window is wide).
    EXPECT_TRUE(run.sent("gainphase: history " + kind + ": " + folder.scratch.path().string() + "/" + c.said + "\r\n"))
        << run.pty.output();
    EXPECT_EQ(file_text(planted), "planted\n");
    if (!c.file_is_link) {
      EXPECT_EQ(file_text(folder.file("gainphase")), "planted\n");
    }
    EXPECT_EQ(::chown(splane.c_str(), 0, 0), 0);  // the scratch folder is removed as root's
  }
}

TEST(LineEditorPty, HistoryOffKeepsNoFileAndOnlyThisRunsAnswers) {
  const HistoryFolder folder;
  PtyOptions options = folder.options();
  options.environment.push_back({"SPLANE_HISTORY", "off"});
  TerminalRun run("gainphase", options);
  ASSERT_TRUE(run.wait_for_text(kFirstPrompt));
  run.pty.type("a1\r");
  ASSERT_TRUE(run.wait_for_text(kRedo));
  run.pty.type(kUp);
  ASSERT_TRUE(shows_answer(run, kFirstPrompt, "a1", 2));
  run.pty.type("\x03");
  EXPECT_EQ(run.pty.wait_exit(), 130);
  EXPECT_FALSE(fs::exists(folder.scratch.path() / "splane"));
}

}  // namespace
}  // namespace splane
