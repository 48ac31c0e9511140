/*
 * Checks how StreamKeyboard cuts one stream of bytes into lines and keys. One fixture holds a
 * whole script from the start; the other writes to a pipe piece by piece, so that a line can be
 * incomplete while the input is still open. Both put read_line between begin_answer and end_answer
 * on a screen, because the keyboard shows the line it read through the echo.
 */
#include "machine/io/stream_keyboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>

#include "machine/model/screen.h"
#include "machine/testing/string_bytes.h"

namespace splane {
namespace {

// Shows each state of the answer on a screen, as the console does.
struct ScreenEcho : LineEcho {
  void show(std::string_view text, size_t cursor) override { screen.show_answer(text, cursor); }
  void present() override {}
  Screen screen;
};

struct StreamFixture {
  explicit StreamFixture(std::string_view input) : source(input), keyboard(source) {}
  std::optional<std::string> read_line() {
    echo.screen.begin_answer();
    std::optional<std::string> line = keyboard.read_line(echo);
    echo.screen.end_answer();
    return line;
  }
  StringSource source;
  StreamKeyboard keyboard;
  ScreenEcho echo;
};

TEST(StreamKeyboard, LinesDropTheirCarriageReturnAndOverlongTails) {
  StreamFixture f("12\r\n" + std::string(1000, '7') + "\nlast");
  EXPECT_EQ(f.read_line(), "12");
  EXPECT_EQ(f.read_line()->size(), kLongestAnswer);
  EXPECT_EQ(f.read_line(), "last");
  EXPECT_EQ(f.read_line(), std::nullopt);
  // Each line was shown whole, once.
  EXPECT_EQ(f.echo.screen.cell(1, 1), U'1');
  // The 12 took columns 1 and 2 and nothing ended that row, so the sevens start in column 3.
  EXPECT_EQ(f.echo.screen.cell(1, 3), U'7');
}

TEST(StreamKeyboard, KeysSkipLineFeedsAndEndWithTheInput) {
  StreamFixture f("\n\n\x1b[D\n\x1b[A\nx\x1b\n\x1b[24~\x1b[?62;4c\x1b[");
  std::vector<Key> keys;
  for (std::optional<Key> key; (key = f.keyboard.poll_key());) keys.push_back(*key);
  // The last two are unknown keys for different reasons: the first is a terminal's answer to a
  // query, which poll_key turns into a key without a name, and the second is a sequence cut short
  // by the end of the input.
  EXPECT_EQ(keys, (std::vector<Key>{Key::named(KeyName::left), Key::named(KeyName::up), Key::of(U'x'),
                                    Key::named(KeyName::escape), Key::named(KeyName::f12), Key::named(KeyName::unknown),
                                    Key::named(KeyName::unknown)}));
}

TEST(StreamKeyboard, SequenceLongerThanAnyKeyIsDroppedWhole) {
  const std::string digits(100'000, '5');
  // The line feed inside the second sequence belongs to it and must not end it early.
  for (const std::string& junk : {"\x1b[" + digits + ";" + digits + "C", "\x1b_G" + digits + "\n" + digits + "\x1b\\",
                                  "\x1b]11;" + digits + "\x07"}) {
    SCOPED_TRACE(junk.substr(0, 4));
    StreamFixture f(junk + "\n\x1b[D\n" + junk);
    std::vector<Key> keys;
    for (std::optional<Key> key; (key = f.keyboard.poll_key());) {
      // An empty key means no key for now, unlike nullopt, which ends the loop.
      if (!key->empty()) keys.push_back(*key);
    }
    EXPECT_EQ(keys, std::vector<Key>{Key::named(KeyName::left)});
  }
}

TEST(StreamKeyboard, LineFeedRightAfterAKeyIsSkippedOnce) {
  StreamFixture f("\x1b\n\nnext\n");
  EXPECT_EQ(f.keyboard.poll_key(), Key::named(KeyName::escape));
  // The first line feed went with the escape key; the second is an empty line of its own.
  EXPECT_EQ(f.read_line(), "");
  EXPECT_EQ(f.read_line(), "next");
}

// The input arrives through a pipe, a piece at a time, as a script's does.
struct PipeFixture {
  PipeFixture() : ends(make_pipe()), source(ends[0]), keyboard(source) {}
  ~PipeFixture() {
    ::close(ends[0]);
    if (ends[1] >= 0) ::close(ends[1]);
  }
  PipeFixture(const PipeFixture&) = delete;
  PipeFixture& operator=(const PipeFixture&) = delete;
  static std::array<int, 2> make_pipe() {
    std::array<int, 2> fds{-1, -1};
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(::pipe(fds.data()), 0);
    return fds;
  }
  void arrive(std::string_view bytes) const {
    ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  void end_input() {
    ::close(ends[1]);
    // Marks the end as closed, so the destructor does not close it again.
    ends[1] = -1;
  }
  std::optional<std::string> read_line() {
    ScreenEcho echo;
    echo.screen.begin_answer();
    std::optional<std::string> line = keyboard.read_line(echo);
    echo.screen.end_answer();
    return line;
  }
  // Declared first because source is built from ends[0].
  std::array<int, 2> ends;
  FdSource source;
  StreamKeyboard keyboard;
};

TEST(StreamKeyboard, ALineIsWaitingOnceItsLineEndHasArrivedOrTheInputHasEnded) {
  PipeFixture f;
  EXPECT_FALSE(f.keyboard.line_waiting());  // nothing yet, and it did not wait for it
  f.arrive("12");
  EXPECT_FALSE(f.keyboard.line_waiting());
  f.arrive("\n3");
  EXPECT_TRUE(f.keyboard.line_waiting());
  EXPECT_EQ(f.read_line(), "12");
  // The 3 has arrived, but not its line end.
  EXPECT_FALSE(f.keyboard.line_waiting());
  f.arrive("\n\x1b\n");
  EXPECT_EQ(f.read_line(), "3");
  EXPECT_TRUE(f.keyboard.key_waiting());
  EXPECT_EQ(f.keyboard.poll_key(), Key::named(KeyName::escape));
  // The line feed after a key ends the key's line, not the next answer.
  EXPECT_FALSE(f.keyboard.line_waiting());
  // The line feed still unread is the key's, so this one ends an empty line and leaves last
  // unfinished.
  f.arrive("\nlast");
  EXPECT_TRUE(f.keyboard.line_waiting());
  EXPECT_EQ(f.read_line(), "");
  EXPECT_FALSE(f.keyboard.line_waiting());
  f.end_input();
  EXPECT_TRUE(f.keyboard.line_waiting());
  EXPECT_EQ(f.read_line(), "last");
  // True with nothing left to read: it promises that read_line will not wait, not that it will
  // return a line.
  EXPECT_TRUE(f.keyboard.line_waiting());
  EXPECT_EQ(f.read_line(), std::nullopt);
}

}  // namespace
}  // namespace splane
