#include "machine/io/stream_display.h"

#include <gtest/gtest.h>

#include "machine/machine.h"
#include "machine/model/utf8.h"
#include "machine/testing/no_keys.h"
#include "machine/testing/screen_text.h"
#include "machine/testing/string_bytes.h"

namespace splane {
namespace {

struct StreamFixture {
  StreamFixture() : display(sink), machine(keys) { machine.add_device(display); }
  // An answer typed at the cursor, as the console shows it.
  void answer(std::string_view text) {
    Screen& screen = machine.screen();
    screen.begin_answer();
    screen.show_answer(text, text.size());
    screen.end_answer();
  }
  NoKeys keys;
  StringSink sink;
  StreamDisplay display;
  Machine machine;
};

TEST(StreamDisplay, AnswersAreEchoedAfterTheirPromptsAndWrapLikeText) {
  StreamFixture f;
  Screen& screen = f.machine.screen();
  write_text(screen, " Title of Plot   ? ");
  f.answer("Bode");
  screen.line_end();
  screen.clear();
  write_text(screen, std::string(20, 'q'));
  f.answer(std::string(70, 'w'));
  screen.line_end();
  f.machine.present();
  EXPECT_EQ(f.sink.text(), " Title of Plot   ? Bode\n\f" + std::string(20, 'q') + std::string(60, 'w') + "\n" +
                               std::string(10, 'w') + "\n");
}

TEST(StreamDisplay, GraphicsScreenIsWrittenWhenLeftAndAtTheEnd) {
  StreamFixture f;
  Screen& screen = f.machine.screen();
  screen.put_character(U'T');
  screen.line_end();
  screen.set_mode(ScreenMode::graphics);
  screen.bitmap().set_point(0, 0, true);
  screen.locate(2, 3);
  screen.put_character(U'G');
  f.answer("Y");  // typed on the graphics screen: no echo in the text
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
  ASSERT_EQ(lines.size(), 25u + 1 + 25);
  EXPECT_EQ(lines[0].substr(0, 3), "\xE2\xA0\x81");  // U+2801
  EXPECT_EQ(lines[1], "  GY" + std::string(76, ' '));
  EXPECT_EQ(lines[25], "x");  // the line of text between, ended before the screen
  EXPECT_EQ(lines[26], std::string(80, ' '));
}

}  // namespace
}  // namespace splane
