/*
 * These tests drive LineEditor with scripted keys and a real History, needing neither a keyboard
 * nor a screen. Most go through run_cases, which turns a script into keys, applies them to a new
 * editor and compares the final view, its cursor and the result of the last key. Results of
 * earlier keys are not checked, so a case has to end with the key it is about. The last test
 * instead passes one History through several editors to see which accepted answers are kept.
 */
#include "machine/keyboard/line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "machine/model/utf8.h"

namespace splane {

// Lets a failed EXPECT_EQ print a result by its name; it stands in the namespace of EditResult so
// that argument-dependent lookup finds it from inside the test library.
std::ostream& operator<<(std::ostream& out, EditResult result) {
  switch (result) {
    case EditResult::edited: return out << "edited";
    case EditResult::moved: return out << "moved";
    case EditResult::accepted: return out << "accepted";
    case EditResult::end_of_input: return out << "end_of_input";
    case EditResult::ignored: return out << "ignored";
  }
  return out;
}

namespace {

// Keys written as text: a character stands for itself (UTF-8), ^X is Ctrl-X
// (^? is DEL), <name> a named key.
std::vector<Key> keys(const std::string& script) {
  static const std::pair<std::u32string_view, KeyName> kNames[] = {
      {U"left", KeyName::left}, {U"right", KeyName::right},    {U"home", KeyName::home},
      {U"end", KeyName::end},   {U"del", KeyName::delete_key}, {U"up", KeyName::up},
      {U"down", KeyName::down}, {U"esc", KeyName::escape},     {U"ins", KeyName::insert},
      {U"f12", KeyName::f12},   {U"pgup", KeyName::page_up},   {U"unknown", KeyName::unknown},
  };
  std::u32string text;
  // Decoding first makes each element of text a whole character, so "ω" in a script becomes one
  // key and not two.
  for_each_character(script, [&](char32_t c) { text.push_back(c); });
  std::vector<Key> result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'^') {
      // A script may not end in a lone ^: at() throws there instead of reading past the end.
      const char32_t next = text.at(++i);
      // The letter's place in the alphabet is its control code: for ^R, 'R' - 'A' + 1 is 18. Only
      // capitals work, and DEL needs its own case because it lies outside that run.
      result.push_back(Key::of(next == U'?' ? 127 : next - U'A' + 1));
    } else if (text[i] == U'<') {
      // Every < needs its closing >, so neither < nor ^ can be typed as a plain character in a
      // script. For "<left>" at 0, end is 5 and the name is the 4 characters between.
      const size_t end = text.find(U'>', i);
      const std::u32string_view name(text.data() + i + 1, end - i - 1);
      const auto* found = std::find_if(std::begin(kNames), std::end(kNames), [&](auto& n) { return n.first == name; });
      // A misspelt name fails the test but adds no key, and the rest of the script still runs.
      EXPECT_NE(found, std::end(kNames)) << "no key named " << encode_answer(name);
      if (found != std::end(kNames)) result.push_back(Key::named(found->second));
      // Stops on the >, which the loop's own ++i then passes.
      i = end;
    } else {
      result.push_back(Key::of(text[i]));
    }
  }
  return result;
}

std::string repeated(std::string_view text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

struct EditCase {
  std::string name;
  std::vector<std::string> history;  // oldest first
  std::string keys;
  // The whole view: while a search is still on, this includes the label and the search text.
  std::string shown;
  // Counted in characters of the view, not in bytes of the UTF-8 above.
  size_t cursor;
  EditResult last;  // what the last key did
};

void run_cases(const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    // A new history and editor for each case keep the cases independent of their order.
    History history;
    for (const std::string& answer : c.history) history.add(answer);
    LineEditor editor(history);
    // Stands as the result only when a script holds no keys.
    EditResult last = EditResult::ignored;
    for (const Key& key : keys(c.keys)) last = editor.apply(key);
    const EditorView view = editor.view();
    EXPECT_EQ(encode_answer(view.text), c.shown) << c.name;
    EXPECT_EQ(view.cursor, c.cursor) << c.name;
    EXPECT_EQ(last, c.last) << c.name;
  }
}

TEST(LineEditor, MovesAndEditsWithinTheAnswer) {
  using R = EditResult;
  // In "13<left>,2," the cursor goes from 2 back to 1 and three insertions take it to 4. Ctrl-W
  // after "1, 2  3" has no blank right before the cursor, so only the 3 goes and both blanks stay,
  // leaving the cursor at 6.
  run_cases({
      {"typing inserts", {}, "1,2", "1,2", 3, R::edited},
      {"typing in the middle", {}, "13<left>,2,", "1,2,3", 4, R::edited},
      {"Left at the start", {}, "ab<home><left>", "ab", 0, R::ignored},
      {"Right at the end", {}, "ab<right>", "ab", 2, R::ignored},
      {"Ctrl-B and Ctrl-F", {}, "abc^B^B^F", "abc", 2, R::moved},
      {"Home", {}, "abc<home>", "abc", 0, R::moved},
      {"End", {}, "abc<home><end>", "abc", 3, R::moved},
      {"Ctrl-A and Ctrl-E", {}, "abc^A^E", "abc", 3, R::moved},
      {"Ctrl-A", {}, "abc^A", "abc", 0, R::moved},
      {"DEL deletes before", {}, "abc<left>^?", "ac", 1, R::edited},
      {"Ctrl-H deletes before", {}, "abc^H^H", "a", 1, R::edited},
      {"Backspace at the start", {}, "abc<home>^?", "abc", 0, R::ignored},
      {"Delete under the cursor", {}, "abc<home><del>", "bc", 0, R::edited},
      {"Ctrl-D under the cursor", {}, "abc<left><left>^D", "ac", 1, R::edited},
      {"Delete at the end", {}, "abc<del>", "abc", 3, R::ignored},
      {"Ctrl-D at the end of an answer", {}, "abc^D", "abc", 3, R::ignored},
      {"Ctrl-D on an empty answer", {}, "^D", "", 0, R::end_of_input},
      {"Ctrl-D once the answer is erased", {}, "a^?^D", "", 0, R::end_of_input},
      {"Delete on an empty answer", {}, "<del>", "", 0, R::ignored},
      {"Ctrl-U to the start", {}, "1,2,3<left><left>^U", ",3", 0, R::edited},
      {"Ctrl-K to the end", {}, "1,2,3<left><left>^K", "1,2", 3, R::edited},
      {"Ctrl-W the word before", {}, "1, 2  3^W", "1, 2  ", 6, R::edited},
      {"Ctrl-W over blanks first", {}, "1, 2  3<left>^W", "1, 3", 3, R::edited},
      {"Ctrl-W of blanks only", {}, "   ^W", "", 0, R::edited},
      {"Ctrl-W at the start", {}, "abc<home>^W", "abc", 0, R::ignored},
      {"characters, not bytes", {}, "ωn=2π<left><left>·", "ωn=·2π", 4, R::edited},
      {"Backspace takes a whole character", {}, "2π^?", "2", 1, R::edited},
      {"Enter as CR", {}, "1,2\r", "1,2", 3, R::accepted},
      {"Enter as LF", {}, "\n", "", 0, R::accepted},
  });
}

TEST(LineEditor, IgnoresKeysThatAreNotEditing) {
  using R = EditResult;
  // Each script puts the ignored key last, so the result is that key's own. ESC and Ctrl-G do map
  // to an action, cancel, but it has an effect only during a search.
  run_cases({
      {"another control key", {}, "a^Xb^X", "ab", 2, R::ignored},
      {"a C1 control character", {}, "ab\u0085", "ab", 2, R::ignored},
      {"a right-to-left override", {}, "ab\u202E", "ab", 2, R::ignored},
      {"a paragraph separator", {}, "ab\u2029", "ab", 2, R::ignored},
      {"a function key", {}, "ab<f12>", "ab", 2, R::ignored},
      {"Insert", {}, "ab<ins>", "ab", 2, R::ignored},
      {"Page Up", {}, "ab<pgup>", "ab", 2, R::ignored},
      {"an unknown key", {}, "ab<unknown>", "ab", 2, R::ignored},
      {"ESC outside a search", {}, "ab<esc>", "ab", 2, R::ignored},
      {"Ctrl-G outside a search", {}, "ab^G", "ab", 2, R::ignored},
  });
  History history;
  LineEditor editor(history);
  // A surrogate and a value past the last code point have no valid UTF-8 form, so a script cannot
  // hold them and the keys are made directly.
  EXPECT_EQ(editor.apply(Key::of(0xD800)), EditResult::ignored);
  EXPECT_EQ(editor.apply(Key::of(0x110000)), EditResult::ignored);
  EXPECT_EQ(editor.answer(), "");
}

TEST(LineEditor, LongAnswers) {
  using R = EditResult;
  std::string left;
  std::string right;
  for (int i = 0; i < 60; ++i) {
    // Letters on one side and digits on the other make a character that lands in the wrong place
    // show up.
    left += static_cast<char>('a' + i % 26);
    right += static_cast<char>('0' + i % 10);
  }
  // In the first case 60 steps right reach the end of the letters, XY moves the cursor to 62, one
  // more step to 63, and DEL then removes the first digit, back to 62. The 255 ω take 510 bytes,
  // which shows that the limit counts characters.
  run_cases({
      {"editing in the middle of a wrapped answer",
       {},
       left + right + "<home>" + repeated("<right>", 60) + "XY" + "<right>^?",
       left + "XY" + right.substr(1),
       62,
       R::edited},
      {"at most 255 characters", {}, std::string(300, 'x'), std::string(255, 'x'), 255, R::ignored},
      {"255 characters, not bytes", {}, repeated("ω", 256), repeated("ω", 255), 255, R::ignored},
      {"nothing inserted in a full answer",
       {},
       std::string(255, 'x') + "<home>y",
       std::string(255, 'x'),
       0,
       R::ignored},
      {"room again after a delete",
       {},
       std::string(255, 'x') + "<home><del>y",
       "y" + std::string(254, 'x'),
       1,
       R::edited},
  });
}

TEST(LineEditor, StepsThroughTheHistory) {
  using R = EditResult;
  const std::vector<std::string> h = {"1", "2", "3"};
  // With "3" at position 1, "<up>9<up><down>" leaves "39" there, visits "2" and finds "39" again.
  // Coming back to "4,5" gives cursor 3 and not the 2 it was left at, since stepping puts the
  // cursor at the end.
  run_cases({
      {"Up gives the newest", h, "<up>", "3", 1, R::edited},
      {"Up again older", h, "<up><up><up>", "1", 1, R::edited},
      {"nothing older than the oldest", h, "<up><up><up><up>", "1", 1, R::ignored},
      {"Down back to the answer being typed", h, "4,5<left><up><up><down><down>", "4,5", 3, R::edited},
      {"Down below the answer being typed", h, "4<down>", "4", 1, R::ignored},
      {"Ctrl-P and Ctrl-N", h, "^P^P^N", "3", 1, R::edited},
      {"a recalled answer keeps its edits", h, "<up>9<up><down>", "39", 2, R::edited},
      {"an empty history", {}, "<up>", "", 0, R::ignored},
      {"a recalled answer accepted", h, "<up><up>\r", "2", 1, R::accepted},
  });
}

TEST(LineEditor, SearchesTheHistoryBackwards) {
  using R = EditResult;
  // Newest first: "ω=2", "12, 4", "3.5", "1, 2".
  const std::vector<std::string> h = {"1, 2", "3.5", "12, 4", "ω=2"};
  // The cursor is label, search text, 3 characters of text end and the offset in the match. For
  // "^R2" that is 9 + 1 + 3 + 2 = 15; once no older match is left the label has 11 characters and
  // the match stays "1, 2" with offset 3, giving 18. Up and Down go on from the match's position:
  // "12, 4" is the second newest, so two Downs return to the "x" typed before the search.
  run_cases({
      {"the search starts with no text", h, "ab^R", "(search)'': ab", 14, R::edited},
      {"the newest match", h, "^R2", "(search)'2': ω=2", 15, R::edited},
      {"Ctrl-R again: the next older", h, "^R2^R", "(search)'2': 12, 4", 14, R::edited},
      {"and the next", h, "^R2^R^R", "(search)'2': 1, 2", 16, R::edited},
      {"no older match", h, "^R2^R^R^R", "(no match)'2': 1, 2", 18, R::edited},
      {"still none", h, "^R2^R^R^R^R", "(no match)'2': 1, 2", 18, R::ignored},
      {"Ctrl-R with no text", h, "^R^R", "(search)'': ", 12, R::ignored},
      {"a longer text in the same match", h, "^R12,", "(search)'12,': 12, 4", 15, R::edited},
      {"a text found nowhere", h, "^R12,x", "(no match)'12,x': 12, 4", 18, R::edited},
      {"Backspace shortens the text", h, "^R12,x^?", "(search)'12,': 12, 4", 15, R::edited},
      {"Backspace to no text", h, "x^R3^?", "(search)'': x", 13, R::edited},
      {"Backspace with no text", h, "^R^?", "(search)'': ", 12, R::ignored},
      {"a character of more than one byte", h, "^R=", "(search)'=': ω=2", 14, R::edited},
      {"control keys are not searched for", h, "^R1^X", "(search)'1': 12, 4", 13, R::ignored},
      {"Enter accepts the match", h, "^R3.\r", "3.5", 0, R::accepted},
      {"Enter with no match found", h, "ab^Rx\r", "ab", 2, R::accepted},
      {"Ctrl-G goes back to the answer", h, "ab<left>^R3^G", "ab", 1, R::edited},
      {"ESC goes back to the answer", h, "ab^R3<esc>", "ab", 2, R::edited},
      {"an editing key edits the match", h, "^R.5<right>9", "3.95", 3, R::edited},
      {"Up goes on from the match", h, "^R12<up>", "3.5", 3, R::edited},
      {"Down goes on from the match", h, "x^R12<down><down>", "x", 1, R::edited},
  });
}

TEST(LineEditor, AcceptedAnswersGoToTheHistory) {
  History history;
  {
    LineEditor editor(history);
    for (const Key& key : keys("ωn=2·π\r")) editor.apply(key);
    // The expected bytes are spelled out, so this checks the UTF-8 encoding itself.
    EXPECT_EQ(editor.answer(), "\xCF\x89n=2\xC2\xB7\xCF\x80");
  }
  {
    LineEditor editor(history);
    EXPECT_EQ(editor.apply(Key::of('\r')), EditResult::accepted);  // an empty answer is not kept
  }
  {
    LineEditor editor(history);
    for (const Key& key : keys("<up>\r")) editor.apply(key);  // nor one that repeats the newest
  }
  {
    LineEditor editor(history);
    // The 9 is added to the recalled answer, but Down returns to the empty line being typed and
    // Enter accepts only the "1" there. The edited copy is lost with its editor and the history's
    // own text is unchanged.
    for (const Key& key : keys("<up>9<down>1\r")) editor.apply(key);  // the recalled one edited, then left
  }
  // An ASSERT, so that the test stops here rather than ask for answers the history does not hold.
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history.newest(0), "1");
  EXPECT_EQ(history.newest(1), "ωn=2·π");
}

}  // namespace
}  // namespace splane
