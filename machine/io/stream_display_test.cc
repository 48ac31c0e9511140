/*
 * Drives a Machine with a StreamDisplay attached and compares the bytes that reach a string sink.
 * Calls on the screen only record events; present, follow or finish passes them to the display, so
 * a test calls one of these before it reads the sink.
 */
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
  // The order of these members matters: display keeps a reference to sink, and machine is built
  // from keys and given display, so machine comes last and is destroyed first.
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
  // The prompt's 20 cells leave 60 of the row's 80, so the answer breaks after its 60th character
  // and 10 go on the next line.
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
  // The run ends in graphics mode, so the second screen is written by finishing, not by a change
  // of mode.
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
  // Two blanks before column 3, then G, the answer's Y and 76 blanks make up the 80 cells.
  EXPECT_EQ(lines[1], "  GY" + std::string(76, ' '));
  EXPECT_EQ(lines[25], "x");  // the line of text between, ended before the screen
  EXPECT_EQ(lines[26], std::string(80, ' '));
}

// A script's dialogue with a plot, as the console writes it.
void write_dialogue(StreamFixture& f, size_t text_length) {
  Screen& screen = f.machine.screen();
  write_text(screen, std::string(text_length, 'p'));
  f.answer("1");
  screen.line_end();
  screen.set_mode(ScreenMode::graphics);
  screen.bitmap().set_point(8, 0, true);
  screen.set_mode(ScreenMode::text);
}

TEST(StreamDisplay, WhatItFollowsWaitsForTheNextPresentUnlessItGrowsLong) {
  const struct {
    const char* name;
    // 10 characters stay far below the 32768 bytes the display may hold; 40000 exceed them.
    size_t length;
    bool written_at_once;
  } cases[] = {{"a prompt", 10, false}, {"a long run of output", 40000, true}};
  for (const auto& c : cases) {
    StreamFixture presented;
    write_dialogue(presented, c.length);
    presented.machine.present();

    StreamFixture followed;
    write_dialogue(followed, c.length);
    followed.machine.follow();
    EXPECT_EQ(followed.sink.text().empty(), !c.written_at_once) << c.name;
    // The events are used up even where nothing was written, so the display must have kept their
    // bytes itself.
    EXPECT_TRUE(followed.machine.screen().events().empty()) << c.name;
    followed.machine.present();
    // Holding bytes back may change when they are written, but must neither lose nor repeat any.
    EXPECT_EQ(followed.sink.text(), presented.sink.text()) << c.name;
  }
}

}  // namespace
}  // namespace splane
