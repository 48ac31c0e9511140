/*
 * Runs take_terminal_answers over tables of raw terminal bytes and compares both of its results:
 * what is left in the buffer and what is noted in the answers. The first table splits its input
 * into successive reads that share one buffer and one TerminalAnswers, so state carries over from
 * call to call. The second table passes each report whole, in a single call, and looks at the
 * values parsed from it. Each row starts with a fresh buffer and fresh answers, so rows don't
 * depend on their order.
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
    std::vector<std::string_view> arrivals;  // the bytes of each read
    // Compared only after the last arrival. An unfinished answer counts as left too: "x", ESC and
    // "[?62;4" stay whole because the final byte has not come.
    std::string_view left;                   // what stays for the keyboard
    bool device_attributes;
    // The first number is skipped when attributes are searched, so "?62;4;22" gives true but "?4"
    // gives false.
    bool sixel;
    // The report puts height before width: "6;20;10" becomes CellSize{10, 20}. A height of 0 is
    // rejected and leaves this empty.
    std::optional<CellSize> cell;
    // An OK counts only if it comes before the device attributes. After them its bytes are still
    // taken out, but this stays false.
    bool kitty = false;
  };
  // A \x escape takes in every hex digit that follows it, so a new row must split the literal
  // where a typed key such as a or 1 comes right after \x1b.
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
      {"a change of theme stays for the keyboard",
       {"a\x1b[?997;2n\x1b]10;rgb:0/0/0\x1b\\", "\x1b[?997;1nb\x1b[?62c"},
       "a\x1b[?997;2n\x1b[?997;1nb",
       true,
       false,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string input;
    TerminalAnswers answers;
    for (const std::string_view arrival : c.arrivals) {
      input += arrival;
      // Each call scans again from the start of the buffer, so keys left by earlier calls must
      // survive being passed over repeatedly. With "?6", "2;4" and "c" arriving apart, only the
      // third call can note the attributes and erase them.
      take_terminal_answers(input, answers);
    }
    EXPECT_EQ(input, c.left);
    EXPECT_EQ(answers.device_attributes, c.device_attributes);
    EXPECT_EQ(answers.sixel, c.sixel);
    EXPECT_EQ(answers.cell, c.cell);
    EXPECT_EQ(answers.kitty, c.kitty);
  }
}

TEST(TakeTerminalAnswers, LimitsAreaColoursAndModesAreReadOrLeftUnknown) {
  struct Case {
    const char* name;
    std::string_view bytes;
    // Width comes first in this report, unlike in the text area's, where "4;380;720" becomes
    // PixelSize{720, 380}.
    std::optional<PixelSize> sixel_limit;
    std::optional<PixelSize> text_area;
    // Components are scaled by their digit count and rounded: the single digit 8 gives (8 * 255 +
    // 7) / 15 = 136, and 8080 gives 128.
    std::optional<Colour> foreground;
    std::optional<Colour> background;
    // True for set (1) and for reset (2) alike, since either shows that the terminal knows the
    // mode; 0 leaves it false.
    bool synchronized_output = false;
    bool theme_reports = false;
  };
  constexpr Colour kWhite{255, 255, 255};
  const Case cases[] = {
      {"xterm's default limit", "\x1b[?2;0;1000;1000S", PixelSize{1000, 1000}, {}, {}, {}},
      {"limit refused", "\x1b[?2;3;0S", {}, {}, {}, {}},
      {"another item's answer", "\x1b[?1;0;256S", {}, {}, {}, {}},
      {"text area", "\x1b[4;380;720t", {}, PixelSize{720, 380}, {}, {}},
      {"empty text area", "\x1b[4;0;720t", {}, {}, {}, {}},
      {"colours, four digits, ST",
       "\x1b]10;rgb:0000/8080/ffff\x1b\\\x1b]11;rgb:ffff/ffff/ffff\x1b\\",
       {},
       {},
       Colour{0, 128, 255},
       kWhite},
      {"colours, two and one digits, BEL",
       "\x1b]11;rgb:10/20/30\a\x1b]10;rgb:f/0/8\a",
       {},
       {},
       Colour{255, 0, 136},
       Colour{16, 32, 48}},
      {"a colour by name is not read", "\x1b]11;white\a", {}, {}, {}, {}},
      {"a garbled colour", "\x1b]10;rgb:12345/0/0\a\x1b]11;rgb:00/00\a", {}, {}, {}, {}},
      {"synchronized output reset", "\x1b[?2026;2$y", {}, {}, {}, {}, true},
      {"synchronized output set", "\x1b[?2026;1$y", {}, {}, {}, {}, true},
      {"synchronized output unknown", "\x1b[?2026;0$y", {}, {}, {}, {}, false},
      {"another mode's report", "\x1b[?2027;2$y", {}, {}, {}, {}, false},
      {"theme reports reset", "\x1b[?2031;2$y", {}, {}, {}, {}, false, true},
      {"theme reports set", "\x1b[?2031;1$y", {}, {}, {}, {}, false, true},
      {"theme reports not known", "\x1b[?2031;0$y", {}, {}, {}, {}, false, false},
      {"theme reports never", "\x1b[?2031;4$y", {}, {}, {}, {}, false, false},
      {"both modes", "\x1b[?2026;2$y\x1b[?2031;2$y", {}, {}, {}, {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The key and the attributes after the row's bytes show that a rejected report neither
    // swallows what follows nor stops the scan.
    std::string input = std::string(c.bytes) + "k\x1b[?62;4c";
    TerminalAnswers answers;
    take_terminal_answers(input, answers);
    // Holds for refused and garbled reports as well: their bytes are erased even when nothing is
    // noted from them.
    EXPECT_EQ(input, "k");
    EXPECT_TRUE(answers.device_attributes);
    EXPECT_EQ(answers.sixel_limit, c.sixel_limit);
    EXPECT_EQ(answers.text_area, c.text_area);
    EXPECT_EQ(answers.foreground, c.foreground);
    EXPECT_EQ(answers.background, c.background);
    EXPECT_EQ(answers.synchronized_output, c.synchronized_output);
    EXPECT_EQ(answers.theme_reports, c.theme_reports);
  }
}

}  // namespace
}  // namespace splane
