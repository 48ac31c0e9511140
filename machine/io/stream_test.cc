/*
 * Runs the stream keyboard and the stream display together on a Machine, from an input string to
 * the text in a sink. Answers are read through an echo onto the machine's own screen, which is how
 * typed text comes to stand beside the program's output. The keyboard tests look only at lines and
 * keys; the display tests drive the screen, then present or finish the machine before they compare
 * the sink's text.
 */
#include <gtest/gtest.h>

#include "machine/io/stream_display.h"
#include "machine/io/stream_keyboard.h"
#include "machine/machine.h"
#include "machine/model/utf8.h"

namespace splane {
namespace {

// The stream's keyboard and display on a machine, as a program on a pipe
// has them.
struct StreamFixture {
  explicit StreamFixture(std::string_view input) : source(input), keyboard(source), display(sink), machine(keyboard) {
    machine.add_device(display);
  }
  StringSource source;
  StringSink sink;
  StreamKeyboard keyboard;
  StreamDisplay display;
  Machine machine;
};

// Shows each state of the answer on the screen, as the console does.
struct ScreenEcho : LineEcho {
  explicit ScreenEcho(Screen& shown_on) : screen(shown_on) {}
  bool show(std::string_view text, size_t cursor) override { return screen.show_answer(text, cursor); }
  void present() override {}
  Screen& screen;
};

// Brackets the read with begin_answer and end_answer, also when the input has ended and nullopt
// comes back.
std::optional<std::string> read_answer(StreamFixture& f) {
  Screen& screen = f.machine.screen();
  screen.begin_answer();
  ScreenEcho echo(screen);
  std::optional<std::string> line = f.keyboard.read_line(echo);
  screen.end_answer();
  return line;
}

void write_text(Screen& screen, std::string_view text) {
  for_each_character(text, [&](char32_t c) { screen.put_character(c); });
}

TEST(StreamKeyboard, LinesDropTheirCarriageReturnAndOverlongTails) {
  StreamFixture f("12\r\n" + std::string(1000, '7') + "\nlast");
  EXPECT_EQ(read_answer(f), "12");
  // The bytes past the limit are still read up to the line feed, so the next answer is last and
  // not a remainder of sevens.
  EXPECT_EQ(read_answer(f)->size(), kLongestAnswer);
  EXPECT_EQ(read_answer(f), "last");
  EXPECT_EQ(read_answer(f), std::nullopt);
}

TEST(StreamKeyboard, KeysSkipLineFeedsAndEndWithTheInput) {
  StreamFixture f("\n\n\x1b[D\n\x1b[A\nx\x1b\n\x1b[24~\x1b[?62;4c\x1b[");
  std::vector<Key> keys;
  for (std::optional<Key> key; (key = f.keyboard.poll_key());) keys.push_back(*key);
  // The terminal's answer ending in c and the ESC [ cut off by the end of the input both come out
  // as the unknown key.
  EXPECT_EQ(keys, (std::vector<Key>{Key::named(KeyName::left), Key::named(KeyName::up), Key::of(U'x'),
                                    Key::named(KeyName::escape), Key::named(KeyName::f12), Key::named(KeyName::unknown),
                                    Key::named(KeyName::unknown)}));
}

TEST(StreamKeyboard, SequenceLongerThanAnyKeyIsDroppedWhole) {
  const std::string junk = "\x1b[" + std::string(100'000, '5') + ";" + std::string(100'000, '1') + "C";
  StreamFixture f(junk + "\n\x1b[D\n" + junk);
  std::vector<Key> keys;
  for (std::optional<Key> key; (key = f.keyboard.poll_key());) {
    if (!key->empty()) keys.push_back(*key);
  }
  EXPECT_EQ(keys, std::vector<Key>{Key::named(KeyName::left)});
}

TEST(StreamKeyboard, LineFeedRightAfterAKeyIsSkippedOnce) {
  StreamFixture f("\x1b\n\nnext\n");
  EXPECT_EQ(f.keyboard.poll_key(), Key::named(KeyName::escape));
  EXPECT_EQ(read_answer(f), "");
  EXPECT_EQ(read_answer(f), "next");
}

TEST(StreamDisplay, AnswersAreEchoedAfterTheirPromptsAndWrapLikeText) {
  StreamFixture f("Bode\n" + std::string(70, 'w') + "\n");
  Screen& screen = f.machine.screen();
  write_text(screen, " Title of Plot   ? ");
  ASSERT_EQ(read_answer(f), "Bode");
  screen.line_end();
  screen.clear();
  write_text(screen, std::string(20, 'q'));
  ASSERT_TRUE(read_answer(f));
  screen.line_end();
  f.machine.present();
  // 20 q and 70 w make 90 characters on lines of 80: 60 w fit on the first line and 10 go to the
  // next. The \f comes from clear().
  EXPECT_EQ(f.sink.text(), " Title of Plot   ? Bode\n\f" + std::string(20, 'q') + std::string(60, 'w') + "\n" +
                               std::string(10, 'w') + "\n");
}

TEST(StreamDisplay, GraphicsScreenIsWrittenWhenLeftAndAtTheEnd) {
  StreamFixture f("Y\n");
  Screen& screen = f.machine.screen();
  screen.put_character(U'T');
  screen.line_end();
  screen.set_mode(ScreenMode::graphics);
  screen.bitmap().set_point(0, 0, true);
  screen.locate(2, 3);
  screen.put_character(U'G');
  ASSERT_EQ(read_answer(f), "Y");  // typed on the graphics screen: no echo in the text
  screen.set_mode(ScreenMode::text);
  screen.put_character(U'x');
  screen.set_mode(ScreenMode::graphics);
  f.machine.finish(RunEnding::normal);
  const std::string& out = f.sink.text();
  ASSERT_EQ(out.substr(0, 2), "T\n");
  // 25 lines of 80 cells follow: a braille dot in the corner, the G in row 2.
  std::vector<std::string> lines;
  size_t start = 2;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(out.substr(start, end - start));
  // 51 lines: the first graphics screen, the x, and the second screen that finish() writes.
  ASSERT_EQ(lines.size(), 25u + 1 + 25);
  // The dot's character takes three bytes in UTF-8, hence substr(0, 3).
  EXPECT_EQ(lines[0].substr(0, 3), "\xE2\xA0\x81");  // U+2801
  // locate(2, 3) leaves two blank cells before the G, and the answer's Y follows it: 2 + 2 + 76 =
  // 80.
  EXPECT_EQ(lines[1], "  GY" + std::string(76, ' '));
  EXPECT_EQ(lines[25], "x");  // the line of text between, ended before the screen
  // The dot set at (0, 0) earlier is gone: the second graphics screen started blank.
  EXPECT_EQ(lines[26], std::string(80, ' '));
}

}  // namespace
}  // namespace splane
