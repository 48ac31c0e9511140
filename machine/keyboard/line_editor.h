// The editor of one answer typed at a prompt. It takes the keyboard's keys
// one at a time and keeps the answer (as characters) and the cursor within
// it; the console writes what `view` gives onto the screen after each key,
// so the screen shows exactly the answer the program will read.
//
// Keys: characters insert at the cursor (whole characters: the keyboard
// assembles UTF-8); Left/Right, Ctrl-B/Ctrl-F move by one; Home/End,
// Ctrl-A/Ctrl-E go to either end; Backspace (Ctrl-H or DEL) deletes before
// the cursor, Delete and Ctrl-D under it; Ctrl-U deletes to the start,
// Ctrl-K to the end, Ctrl-W the word before the cursor (blanks first, then
// up to the next blank); Enter (CR or LF) accepts; Ctrl-D on an empty
// answer is the end of input. Up/Down, Ctrl-P/Ctrl-N step through the
// history, newest first; below the newest is the answer being typed, kept
// as it was, and a recalled answer edited keeps its edits while stepping.
// Ctrl-R searches the history backwards for a typed text: while searching,
// the view is "(search)'TEXT': MATCH" with the cursor on the match in
// MATCH ("(no match)" when the text is in no older answer); Ctrl-R again
// finds the next older match, Backspace shortens the text, Enter accepts
// the match as the answer, Ctrl-G or ESC goes back to the answer as it was,
// and any other editing key takes the match into the answer and edits it.
// Every other key is ignored.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "machine/keyboard/history.h"
#include "machine/keyboard/key.h"

namespace splane {

enum class EditResult {
  edited,        // the text shown changed
  moved,         // only the cursor moved
  accepted,      // Enter: `answer` is the finished answer
  end_of_input,  // Ctrl-D on an empty answer
  ignored,       // nothing changed
};

// What the screen shows in place of the answer, and where its cursor is
// (0: on the first character; text.size(): after the last). While
// searching, the label, the search text and the match can take more than
// an answer's 255 characters: up to 524.
struct EditorView {
  std::u32string text;
  size_t cursor = 0;
};

class LineEditor {
 public:
  // An editor for one answer; the history is stepped and searched, and
  // gets the answer when it is accepted.
  explicit LineEditor(History& history) : history_(history) {}

  EditResult apply(Key key);

  // The answer as it stands, in UTF-8; once accepted, the finished answer.
  std::string answer() const { return encode_answer(line_); }
  EditorView view() const;

 private:
  // What a key asks for, the same whichever of its keys (an arrow or a
  // control character) it came from.
  enum class Action;
  struct Search {
    std::u32string text;
    size_t match = 0;   // a history position (see position_); 0: none found yet
    size_t offset = 0;  // where the text is in the match, in characters
    bool failed = false;
  };

  static Action action_of(Key key);
  static Action action_of_character(char32_t c);

  EditResult edit(Action action, char32_t c);
  EditResult insert(char32_t c);
  EditResult move_to(size_t cursor);
  EditResult erase(size_t from, size_t to);
  EditResult erase_word();
  EditResult step_to(size_t position);
  EditResult accept();
  // The answer at a history position (1 and up) as characters.
  std::u32string recalled(size_t position) const;

  EditResult search(Action action, char32_t c);
  // Finds the newest match at `position` or older.
  void search_from(size_t position);
  EditResult shorten_search();
  // Ends the search with its match as the answer being edited.
  void take_match();

  History& history_;
  std::u32string line_;
  size_t cursor_ = 0;
  // 0: the answer being typed; k: the k-th newest answer of the history.
  size_t position_ = 0;
  // The lines at the positions stepped away from, as they were left.
  std::map<size_t, std::u32string> kept_;
  std::optional<Search> search_;
};

}  // namespace splane
