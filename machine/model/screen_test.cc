#include "machine/model/screen.h"

#include <gtest/gtest.h>

#include "machine/model/utf8.h"

namespace splane {
namespace {

// Decodes the text first, so a character of several bytes such as "é" takes one cell and makes one
// log entry.
void write_text(Screen& screen, std::string_view text) {
  for_each_character(text, [&](char32_t c) { screen.put_character(c); });
}

// The screen's log in short: text as it is, "|" a line end, "~" a
// wrap, "\f" a clear, "[T]" or "[G]" a mode set, "<left>" the graphics
// screen left, "{...}" an answer as it was ended.
std::string log_of(const Screen& screen) {
  std::string log;
  for (const ScreenEvent& event : screen.events()) {
    switch (event.kind) {
      case ScreenEventKind::text: log += event.text; break;
      case ScreenEventKind::line_end: log += '|'; break;
      case ScreenEventKind::wrap: log += '~'; break;
      case ScreenEventKind::clear: log += '\f'; break;
      case ScreenEventKind::answer_ended: log += '{' + event.answer->text + '}'; break;
      case ScreenEventKind::mode_set: log += event.mode == ScreenMode::text ? "[T]" : "[G]"; break;
      case ScreenEventKind::graphics_left: log += "<left>"; break;
    }
  }
  return log;
}

TEST(Screen, LineEndPastTheLastRowScrolls) {
  Screen screen;
  // The first 24 line ends bring the cursor to row 25 and the last two scroll, so "a" and "b" are
  // lost, "c" ends up in row 1 and "z" in row 24, above an empty row.
  for (int i = 0; i < 26; ++i) {
    screen.put_character(U'a' + static_cast<char32_t>(i % 26));
    screen.line_end();
  }
  EXPECT_EQ(screen.row(), 25);
  EXPECT_EQ(screen.cell(1, 1), U'c');
  EXPECT_EQ(screen.cell(24, 1), U'z');
  EXPECT_EQ(screen.cell(25, 1), 0u);
}

TEST(Screen, ControlCharactersBecomeVisible) {
  Screen screen;
  for (char32_t c : {char32_t(0x1b), char32_t(0x07), char32_t(0x7f), char32_t(0x9b)}) {
    screen.put_character(c);
    // The cursor has already moved on, so the character just written is one column to its left.
    EXPECT_EQ(screen.cell(1, screen.column() - 1), kReplacementCharacter);
  }
  EXPECT_EQ(log_of(screen), "\uFFFD\uFFFD\uFFFD\uFFFD");
}

TEST(Screen, CharactersThatSteerOrReorderTheTextAreShownAsReplacements) {
  struct Case {
    char32_t character;
    bool replaced;
  };
  // U+2029 was shown as itself until it was seen to break the line on the
  // terminal where none was written; now it is replaced like the controls.
  const Case cases[] = {
      {0x1F, true},    {0x20, false},  {0x7E, false},  {0x7F, true},   {0x80, true},    {0x9F, true},
      {0xA0, false},   {0x2029, true}, {0x202A, true}, {0x202C, true}, {0x202E, true},  {0x202F, false},
      {0x2065, false}, {0x2066, true}, {0x2068, true}, {0x2069, true}, {0x206A, false}, {0x00E9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.character));
    const char32_t shown = c.replaced ? kReplacementCharacter : c.character;
    // Printed, and typed as an answer: the cells and the log, which the
    // displays and the transcript are written from, hold it as shown.
    Screen screen;
    screen.put_character(c.character);
    EXPECT_EQ(screen.cell(1, 1), shown);
    std::string typed;
    append_utf8(typed, c.character);
    screen.begin_answer();
    screen.show_answer(typed, typed.size());
    EXPECT_EQ(screen.cell(1, 2), shown);
    screen.end_answer();
    ASSERT_EQ(screen.events().size(), 2u);
    std::string shown_text;
    append_utf8(shown_text, shown);
    EXPECT_EQ(screen.events()[0].text, shown_text);
    ASSERT_EQ(screen.events()[1].answer->cells.size(), 1u);
    EXPECT_EQ(screen.events()[1].answer->cells[0].character, shown);
  }
}

TEST(Screen, GraphicsScreenKeepsItsPictureWhenTheLastRowEnds) {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  // Row 24 covers the points from y = 184 to 191, so this one is at y = 185. A scroll would move
  // or lose it.
  screen.bitmap().set_point(10, 8 * 23 + 1, true);  // in row 24
  screen.locate(1, 1);
  screen.put_character(U'T');
  screen.locate(25, 40);
  screen.put_character(U'Y');
  screen.line_end();
  EXPECT_EQ(screen.row(), 25);
  EXPECT_EQ(screen.column(), 1);
  EXPECT_EQ(screen.cell(1, 1), U'T');
  EXPECT_EQ(screen.cell(25, 40), U'Y');
  EXPECT_TRUE(screen.bitmap().point(10, 8 * 23 + 1));
}

TEST(ScreenLog, HoldsWhatIsWrittenOnTheTextScreenInOrder) {
  Screen screen;
  write_text(screen, "Title");
  screen.line_end();
  // Moving the cursor makes no log entry, so the expected log goes straight from the line end to
  // "ab".
  screen.locate(3, 79);
  write_text(screen, "abc");  // c wraps onto row 4
  screen.clear();
  write_text(screen, "é");
  EXPECT_EQ(log_of(screen), "Title|ab~c\fé");
  // Forgetting the events empties the log only; the cells keep what was written.
  screen.forget_events();
  EXPECT_EQ(log_of(screen), "");
  EXPECT_EQ(screen.cell(1, 1), U'é');
}

TEST(ScreenLog, TextAlongOneRowIsOneEvent) {
  // The log grows by the row, not by the character: a line end, a wrap, a
  // clear or an answer ends a run of text, and the next text starts one.
  Screen screen;
  screen.put_text("Title");
  screen.put_character(U' ');
  screen.put_text("é\x1b");
  screen.line_end();
  screen.locate(3, 79);
  screen.put_text("abc");
  screen.begin_answer();
  screen.show_answer("7", 1);
  screen.end_answer();
  screen.put_text("de");
  using enum ScreenEventKind;
  std::vector<std::pair<ScreenEventKind, std::string>> events;
  for (const ScreenEvent& event : screen.events()) events.emplace_back(event.kind, event.text);
  const std::vector<std::pair<ScreenEventKind, std::string>> expected{
      {text, "Title é\uFFFD"}, {line_end, ""}, {text, "ab"}, {wrap, ""}, {text, "c"}, {answer_ended, ""}, {text, "de"},
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(screen.cell(1, 8), kReplacementCharacter);
  EXPECT_EQ(screen.cell(4, 2), U'7');
  EXPECT_EQ(screen.cell(4, 4), U'e');
}

TEST(Screen, TextOnTheGraphicsScreenClearsThePointsUnderItsCells) {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  // A point in each of the cells (1, 1), (1, 2), (1, 3), (1, 80) and (2, 1).
  for (const auto& [x, y] : {std::pair{3, 4}, {8 + 7, 0}, {16, 7}, {8 * 79 + 5, 5}, {1, 8 + 1}}) {
    screen.bitmap().set_point(x, y, true);
  }
  screen.locate(1, 1);
  screen.put_text("ab");
  screen.locate(1, 80);
  screen.put_text("yz");  // z wraps onto row 2
  EXPECT_FALSE(screen.bitmap().point(3, 4));
  EXPECT_FALSE(screen.bitmap().point(8 + 7, 0));
  EXPECT_TRUE(screen.bitmap().point(16, 7));  // no text in (1, 3)
  EXPECT_FALSE(screen.bitmap().point(8 * 79 + 5, 5));
  EXPECT_FALSE(screen.bitmap().point(1, 8 + 1));
  EXPECT_EQ(screen.cell(1, 2), U'b');
  EXPECT_EQ(screen.cell(2, 1), U'z');
  EXPECT_EQ(log_of(screen), "[G]");  // text on the graphics screen is not in the log
}

TEST(ScreenLog, GraphicsScreenLeftCarriesTheScreenAsItWas) {
  Screen screen;
  write_text(screen, "x");
  screen.set_mode(ScreenMode::graphics);
  screen.bitmap().set_point(5, 5, true);
  // Clearing the graphics screen is not logged, which is why the expected log has no "\f".
  screen.clear();
  screen.bitmap().set_point(7, 7, true);
  screen.locate(4, 40);
  write_text(screen, "Plot");  // on the graphics screen: no text in the log
  screen.line_end();
  // Setting graphics mode while already in it still counts as leaving the screen, so a picture is
  // logged before the new, empty one begins.
  screen.set_mode(ScreenMode::graphics);
  screen.set_mode(ScreenMode::text);
  screen.finish();  // on the text screen nothing is left
  EXPECT_EQ(log_of(screen), "x[G]<left>[G]<left>[T]");

  // Event 0 is the "x", 1 the switch to graphics, 2 the first screen left. Event 4 is the second
  // screen left, on which nothing was drawn.
  const Screen& first = *screen.events()[2].screen;
  EXPECT_EQ(first.mode(), ScreenMode::graphics);
  EXPECT_TRUE(first.bitmap().point(7, 7));
  EXPECT_FALSE(first.bitmap().point(5, 5));  // cleared before it was left
  EXPECT_EQ(first.cell(4, 40), U'P');
  EXPECT_TRUE(first.events().empty());
  EXPECT_EQ(screen.events()[4].screen->cell(4, 40), 0u);  // the mode switch left an empty screen

  screen.set_mode(ScreenMode::graphics);
  screen.locate(2, 2);
  write_text(screen, "G");
  // Drops the earlier events so that the log shows what finish alone adds.
  screen.forget_events();
  screen.finish();
  EXPECT_EQ(log_of(screen), "<left>");
  EXPECT_EQ(screen.events()[0].screen->cell(2, 2), U'G');
}

TEST(ScreenLog, EachGraphicsScreenLeftKeepsItsOwnPointsAndWindow) {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  screen.bitmap().set_window(0, 0, 63.9, 19.9);
  screen.bitmap().set_point(3, 3, true);
  screen.set_mode(ScreenMode::graphics);
  EXPECT_FALSE(screen.bitmap().point(3, 3));  // the mode switch left an empty screen
  screen.bitmap().set_point(4, 4, true);
  screen.finish();
  ASSERT_EQ(log_of(screen), "[G]<left>[G]<left>");

  const Bitmap& first = screen.events()[1].screen->bitmap();
  EXPECT_TRUE(first.point(3, 3));
  EXPECT_FALSE(first.point(4, 4));  // drawn on the next screen, not on this one's picture
  EXPECT_EQ(first.column_of(63.9), 639);
  const Bitmap& last = screen.events()[3].screen->bitmap();
  EXPECT_TRUE(last.point(4, 4));
  EXPECT_FALSE(last.point(3, 3));
  // At the end the screen still stands as it was.
  EXPECT_TRUE(screen.bitmap().point(4, 4));
}

TEST(TypedAnswer, ShownAsItStandsAndLoggedOnlyWhenEnded) {
  Screen screen;
  write_text(screen, "? ");
  screen.forget_events();
  screen.begin_answer();
  screen.show_answer("ab", 2);
  screen.show_answer("a", 1);
  // The prompt takes columns 1 and 2, so "a" stays in column 3 and the control byte lands in
  // column 4, where "b" was taken back. The answer's text keeps the raw byte while its cell holds
  // the replacement.
  screen.show_answer("a\x01", 2);
  EXPECT_EQ(log_of(screen), "");
  EXPECT_EQ(screen.cell(1, 3), U'a');
  EXPECT_EQ(screen.cell(1, 4), kReplacementCharacter);
  EXPECT_EQ(screen.column(), 5);
  ASSERT_NE(screen.answer(), nullptr);
  EXPECT_EQ(screen.answer()->text, "a\x01");
  EXPECT_EQ(screen.answer()->cells, (std::vector<AnswerCell>{{U'a', {1, 3}, false}, {0xFFFD, {1, 4}, false}}));

  screen.end_answer();
  EXPECT_EQ(screen.answer(), nullptr);
  ASSERT_EQ(screen.events().size(), 1u);
  EXPECT_EQ(screen.events()[0].kind, ScreenEventKind::answer_ended);
  EXPECT_EQ(screen.events()[0].mode, ScreenMode::text);
  EXPECT_EQ(screen.events()[0].answer->cells.size(), 2u);
}

TEST(TypedAnswer, EditedOverItsWrapTheCellsHoldItAsIfTypedAsItStands) {
  Screen screen;
  screen.locate(1, 75);
  screen.begin_answer();
  // Starting in column 75, "a" to "f" fill the row up to column 80 and "g" wraps to row 2.
  screen.show_answer("abcdefg", 7);
  EXPECT_EQ(screen.answer()->cells.back(), (AnswerCell{U'g', {2, 1}, true}));
  // Back over the wrap: the cursor stands just after "f", at the row's end.
  screen.show_answer("abcdef", 6);
  EXPECT_EQ(screen.cell(2, 1), 0u);
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 81);
  // From column 81 the next character wraps again, so "h" gets the same place and wrapped mark
  // that "g" had.
  screen.show_answer("abcdefh", 7);
  EXPECT_EQ(screen.answer()->cells.back(), (AnswerCell{U'h', {2, 1}, true}));
  // A character taken out of the first row pulls the rest back over the wrap.
  screen.show_answer("acdefh", 1);
  EXPECT_EQ(screen.cell(1, 76), U'c');
  EXPECT_EQ(screen.cell(1, 80), U'h');
  EXPECT_EQ(screen.cell(2, 1), 0u);
  EXPECT_EQ(screen.answer_cursor(), (CellPlace{1, 76}));
  // And one put in pushes it forward again.
  screen.show_answer("aXYcdefh", 3);
  EXPECT_EQ(screen.cell(1, 80), U'e');
  EXPECT_EQ(screen.cell(2, 1), U'f');
  EXPECT_EQ(screen.cell(2, 2), U'h');
  EXPECT_EQ(screen.cell(2, 3), 0u);
  EXPECT_EQ(screen.answer_cursor(), (CellPlace{1, 78}));
  // With nothing kept, the cursor returns to where the answer began.
  screen.show_answer("", 0);
  EXPECT_EQ(screen.cell(1, 75), 0u);
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 75);
}

TEST(TypedAnswer, RowsScrolledUpWhileTypingAreTakenBackWhereTheyNowAre) {
  Screen screen;
  screen.locate(25, 79);
  screen.begin_answer();
  screen.show_answer("abcd", 4);  // "cd" scrolls the screen up a row
  EXPECT_EQ(screen.cell(24, 79), U'a');
  EXPECT_EQ(screen.cell(25, 2), U'd');
  // The scroll moved the recorded cells and the answer's start from row 25 to row 24. All four
  // characters are taken back there and "bcd" is written from column 79, wrapping into row 25
  // without a second scroll. With the old rows the first two would be cleared in the wrong place.
  screen.show_answer("bcd", 0);
  EXPECT_EQ(screen.cell(24, 79), U'b');
  EXPECT_EQ(screen.cell(24, 80), U'c');
  EXPECT_EQ(screen.cell(25, 1), U'd');
  EXPECT_EQ(screen.cell(25, 2), 0u);
  EXPECT_EQ(screen.answer_cursor(), (CellPlace{24, 79}));
}

TEST(TypedAnswer, OnTheGraphicsScreenItsCellsClearTheirPointsAndTheCursorIsPlaced) {
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  for (int x = 0; x < 40; ++x) screen.bitmap().set_point(x, 8 * 24 + 3, true);  // through row 25
  screen.locate(25, 2);
  screen.forget_events();
  screen.begin_answer();
  screen.show_answer("abc", 3);
  // The cursor is past the last character, so its place is the screen's own: column 5, after three
  // characters from column 2.
  EXPECT_EQ(screen.answer_cursor(), (CellPlace{25, 5}));
  // The text is unchanged, so no cell is rewritten; only the cursor moves, to the "b" in column 3.
  screen.show_answer("abc", 1);
  EXPECT_EQ(screen.answer_cursor(), (CellPlace{25, 3}));
  screen.show_answer("", 0);
  // A cell is 8 points wide, so columns 2 to 4 cover x = 8 to 31. Those points stay cleared after
  // the answer is taken back, and the line remains on either side.
  for (int x = 0; x < 40; ++x) EXPECT_EQ(screen.bitmap().point(x, 8 * 24 + 3), x < 8 || x >= 32) << x;
  screen.end_answer();
  // An ended answer is logged on the graphics screen too, even when it is empty.
  EXPECT_EQ(log_of(screen), "{}");
  EXPECT_EQ(screen.events()[0].mode, ScreenMode::graphics);
}

}  // namespace
}  // namespace splane
