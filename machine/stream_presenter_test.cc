/*
 * Runs the presenter on input held in a string and compares the lines, keys and output text it
 * produces. Screen changes are made through a Machine built on the presenter, so they reach it as
 * events.
 */
#include "machine/stream_presenter.h"

#include <gtest/gtest.h>

#include "machine/machine.h"

namespace splane {
namespace {

// The order of the members matters: presenter refers to source and sink, and machine to presenter,
// so each must be constructed after those it uses.
struct StreamFixture {
  explicit StreamFixture(std::string_view input) : source(input), presenter(source, sink), machine(presenter) {}
  StringSource source;
  StringSink sink;
  StreamPresenter presenter;
  Machine machine;
};

TEST(StreamPresenter, LinesDropTheirCarriageReturnAndOverlongTails) {
  // Of the 1000 sevens 255 are kept; reading "last" next shows that the other 745 were consumed.
  // That line has no line feed and still counts.
  StreamFixture f("12\r\n" + std::string(1000, '7') + "\nlast");
  EXPECT_EQ(f.presenter.read_line(f.machine.screen()), "12");
  EXPECT_EQ(f.presenter.read_line(f.machine.screen())->size(), kLongestLine);
  EXPECT_EQ(f.presenter.read_line(f.machine.screen()), "last");
  EXPECT_EQ(f.presenter.read_line(f.machine.screen()), std::nullopt);
}

TEST(StreamPresenter, GraphicsScreenIsWrittenWhenLeft) {
  StreamFixture f("");
  Screen& screen = f.machine.screen();
  screen.put_character(U'T');
  screen.line_end();
  screen.set_mode(ScreenMode::graphics);
  screen.bitmap().set_point(0, 0, true);
  screen.locate(2, 3);
  screen.put_character(U'G');
  screen.set_mode(ScreenMode::text);
  f.presenter.finish(screen);
  const std::string& out = f.sink.text();
  ASSERT_EQ(out.substr(0, 2), "T\n");
  // 25 lines of 80 cells follow: a braille dot in the corner, the G in row 2.
  std::vector<std::string> lines;
  size_t start = 2;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(out.substr(start, end - start));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0].substr(0, 3), "\xE2\xA0\x81");  // U+2801
  // locate(2, 3) leaves two blanks before the G, and 77 after it make up the 80 cells.
  EXPECT_EQ(lines[1], "  G" + std::string(77, ' '));
}

TEST(StreamPresenter, KeysSkipLineFeedsAndEndWithTheInput) {
  // The line feeds before each key are skipped, and so is the last one, after which the end of the
  // input gives nullopt rather than an empty key.
  StreamFixture f("\n\n\x1b[D\n\x1b[A\n");
  EXPECT_EQ(f.presenter.poll_key(), Key::named(KeyName::left));
  EXPECT_EQ(f.presenter.poll_key(), Key::named(KeyName::up));
  EXPECT_EQ(f.presenter.poll_key(), std::nullopt);
}

}  // namespace
}  // namespace splane
