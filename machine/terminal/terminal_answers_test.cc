/*
 * Plays terminal input to take_terminal_answers as a series of reads, then checks both the bytes
 * left over and the answers noted. Each table row holds the reads and the expected outcome, and
 * one loop runs them all. Within a row the input string and the answers carry over from read to
 * read, as they do while a display waits for its terminal.
 */
#include "machine/terminal/terminal_answers.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace splane {
namespace {

TEST(TakeTerminalAnswers, AnswersAreTakenOutAndTypedBytesStayInOrder) {
  struct Case {
    const char* name;
    // Each view is built from a plain literal and so ends at the first NUL; a read containing one
    // needs an explicit length.
    std::vector<std::string_view> arrivals;  // the bytes of each read
    std::string_view left;                   // what stays for the keyboard
    bool device_attributes;
    bool sixel;
    // Width comes first here but height first in the report: ESC [6;20;10t is expected as
    // CellSize{10, 20}.
    std::optional<CellSize> cell;
    bool kitty = false;
  };
  const Case cases[] = {
      {"sixel", {"\x1b[?62;4;22c"}, "", true, true, std::nullopt},
      {"no sixel", {"\x1b[?62;22c"}, "", true, false, std::nullopt},
      {"a class of 4 is no sixel", {"\x1b[?4c"}, "", true, false, std::nullopt},
      {"VT340 as xterm answers", {"\x1b[?63;1;2;3;4;6;8;9;15;16;29c"}, "", true, true, std::nullopt},
      {"cell size first", {"\x1b[6;20;10t\x1b[?65;4c"}, "", true, true, CellSize{10, 20}},
      {"keys typed around the answer",
       {"ab\x1b[C", "\x1b[?62;4c\x1b[24~", "c\r"},
       "ab\x1b[C\x1b[24~c\r",
       true,
       true,
       std::nullopt},
      {"answer in pieces", {"x\x1b[?6", "2;4", "c"}, "x", true, true, std::nullopt},
      {"answer still on its way", {"x\x1b[?62;4"}, "x\x1b[?62;4", false, false, std::nullopt},
      {"no answer", {"Title\r"}, "Title\r", false, false, std::nullopt},
      {"a lone ESC before the answer", {"\x1b", "\x1b[?62;4c"}, "\x1b", true, true, std::nullopt},
      {"garbled cell size", {"\x1b[6;0;8t\x1b[?62c"}, "", true, false, std::nullopt},
      {"kitty query taken", {"\x1b_Gi=31;OK\x1b\\\x1b[?62;4c"}, "", true, true, std::nullopt, true},
      {"kitty answer in pieces around keys",
       {"a\x1b_Gi=3", "1;O", "K\x1b", "\\b\x1b[?62c"},
       "ab",
       true,
       false,
       std::nullopt,
       true},
      {"kitty query refused", {"\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62c"}, "", true, false, std::nullopt, false},
      {"another image's answer", {"\x1b_Gi=7;OK\x1b\\\x1b[?62c"}, "", true, false, std::nullopt, false},
      {"garbage in the string", {"\x1b_G\x01\xfe;;OK\x1b\\x\x1b[?62c"}, "x", true, false, std::nullopt, false},
      {"kitty answer after the attributes", {"\x1b[?62c\x1b_Gi=31;OK\x1b\\"}, "", true, false, std::nullopt, false},
      {"broken off by a key", {"\x1b_Gi=31;O\x1b[C\x1b[?62c"}, "\x1b[C", true, false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string input;
    // Fresh for each row, since the flags are only ever set: a sixel noted in the first row would
    // otherwise still stand in the second.
    TerminalAnswers answers;
    for (const std::string_view arrival : c.arrivals) {
      input += arrival;
      // Called after every read, not once at the end, so that unfinished answers are met: with "x
      // ESC[?6", "2;4", "c" the first two calls must leave everything in place, and the third
      // leaves just x.
      take_terminal_answers(input, answers);
    }
    EXPECT_EQ(input, c.left);
    EXPECT_EQ(answers.device_attributes, c.device_attributes);
    EXPECT_EQ(answers.sixel, c.sixel);
    EXPECT_EQ(answers.cell, c.cell);
    EXPECT_EQ(answers.kitty, c.kitty);
  }
}

}  // namespace
}  // namespace splane
