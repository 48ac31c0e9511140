/*
 * Each key becomes an Action, which apply hands to search while search_ holds a value and to edit
 * otherwise. Both work on the same state: line_ and cursor_ for the text, position_ for its place
 * in the history, and kept_ for lines stepped away from. A search leaves these alone until
 * take_match moves its match into them, so cancelling only has to drop search_. The cursor is
 * counted in characters and stays between 0 and line_.size().
 */
#include "machine/keyboard/line_editor.h"

#include <algorithm>
#include <string_view>

#include "machine/keyboard/control_characters.h"

namespace splane {
namespace {

constexpr char32_t kCtrlA = 1;
constexpr char32_t kCtrlB = 2;
constexpr char32_t kCtrlD = 4;
constexpr char32_t kCtrlE = 5;
constexpr char32_t kCtrlF = 6;
constexpr char32_t kCtrlG = 7;
constexpr char32_t kBackspace = 8;
constexpr char32_t kCtrlK = 11;
constexpr char32_t kCtrlN = 14;
constexpr char32_t kCtrlP = 16;
constexpr char32_t kCtrlR = 18;
constexpr char32_t kCtrlU = 21;
constexpr char32_t kCtrlW = 23;
constexpr char32_t kDelete = 127;

constexpr std::u32string_view kSearchLabel = U"(search)'";
constexpr std::u32string_view kNoMatchLabel = U"(no match)'";
constexpr std::u32string_view kSearchTextEnd = U"': ";

}  // namespace

enum class LineEditor::Action {
  insert,
  left,
  right,
  to_start,
  to_end,
  erase_before,
  erase_under,
  erase_under_or_end,  // Ctrl-D: the end of input on an empty answer
  erase_to_start,
  erase_to_end,
  erase_word,
  older,
  newer,
  search,
  accept,
  cancel,
  none,
};

namespace {

// The history keeps only answers' texts, so each decodes.
std::u32string characters_of(const std::string& answer) { return decode_answer(answer).value_or(std::u32string()); }

}  // namespace

LineEditor::Action LineEditor::action_of_character(char32_t c) {
  switch (c) {
    case kCtrlA: return Action::to_start;
    case kCtrlB: return Action::left;
    case kCtrlD: return Action::erase_under_or_end;
    case kCtrlE: return Action::to_end;
    case kCtrlF: return Action::right;
    case kCtrlG: return Action::cancel;
    case kBackspace:
    case kDelete: return Action::erase_before;
    case kLineFeed:
    case kCarriageReturn: return Action::accept;
    case kCtrlK: return Action::erase_to_end;
    case kCtrlN: return Action::newer;
    case kCtrlP: return Action::older;
    case kCtrlR: return Action::search;
    case kCtrlU: return Action::erase_to_start;
    case kCtrlW: return Action::erase_word;
    case kEscape: return Action::cancel;
    default: return is_answer_character(c) ? Action::insert : Action::none;
  }
}

LineEditor::Action LineEditor::action_of(Key key) {
  switch (key.name) {
    case KeyName::character: return action_of_character(key.character);
    case KeyName::left:
    case KeyName::ctrl_left: return Action::left;
    case KeyName::right:
    case KeyName::ctrl_right: return Action::right;
    case KeyName::home: return Action::to_start;
    case KeyName::end: return Action::to_end;
    case KeyName::delete_key: return Action::erase_under;
    case KeyName::up: return Action::older;
    case KeyName::down: return Action::newer;
    case KeyName::escape: return Action::cancel;
    default: return Action::none;
  }
}

EditResult LineEditor::apply(Key key) {
  const Action action = action_of(key);
  // The character counts only for Action::insert, which comes from KeyName::character alone; the
  // other actions do not read it.
  return search_ ? search(action, key.character) : edit(action, key.character);
}

EditorView LineEditor::view() const {
  if (!search_) return EditorView{line_, cursor_};
  std::u32string text(search_->failed ? kNoMatchLabel : kSearchLabel);
  text += search_->text;
  text += kSearchTextEnd;
  const size_t label_length = text.size();
  // With no match the answer being typed is shown with its own cursor: for "ab" and an empty
  // search text, 9 characters of label, 3 of text end and cursor 2 give 14.
  if (search_->match == 0) {
    text += line_;
    return EditorView{text, label_length + cursor_};
  }
  text += recalled(search_->match);
  return EditorView{text, label_length + search_->offset};
}

EditResult LineEditor::edit(Action action, char32_t c) {
  switch (action) {
    case Action::insert: return insert(c);
    // The cursor is unsigned, so 0 must be caught before the subtraction or it would wrap to a
    // huge value.
    case Action::left: return move_to(cursor_ > 0 ? cursor_ - 1 : 0);
    case Action::right: return move_to(std::min(cursor_ + 1, line_.size()));
    case Action::to_start: return move_to(0);
    case Action::to_end: return move_to(line_.size());
    case Action::erase_before: return cursor_ > 0 ? erase(cursor_ - 1, cursor_) : EditResult::ignored;
    case Action::erase_under: return erase(cursor_, cursor_ + 1);
    case Action::erase_under_or_end: return line_.empty() ? EditResult::end_of_input : erase(cursor_, cursor_ + 1);
    case Action::erase_to_start: return erase(0, cursor_);
    case Action::erase_to_end: return erase(cursor_, line_.size());
    case Action::erase_word: return erase_word();
    case Action::older: return step_to(position_ + 1);
    case Action::newer: return position_ > 0 ? step_to(position_ - 1) : EditResult::ignored;
    case Action::search: search_ = Search{}; return EditResult::edited;
    case Action::accept: return accept();
    case Action::cancel:
    case Action::none: return EditResult::ignored;
  }
  return EditResult::ignored;
}

EditResult LineEditor::insert(char32_t c) {
  if (line_.size() >= kLongestAnswer) return EditResult::ignored;
  line_.insert(cursor_, 1, c);
  ++cursor_;
  return EditResult::edited;
}

EditResult LineEditor::move_to(size_t cursor) {
  if (cursor == cursor_) return EditResult::ignored;
  cursor_ = cursor;
  return EditResult::moved;
}

EditResult LineEditor::erase(size_t from, size_t to) {
  // Delete asks for cursor_ + 1 even at the end of the line; the clamp then leaves an empty range
  // and the key is ignored.
  to = std::min(to, line_.size());
  if (from >= to) return EditResult::ignored;
  line_.erase(from, to - from);
  // Each caller's range starts or ends at the cursor, so `from` is where it belongs once the range
  // is gone.
  cursor_ = from;
  return EditResult::edited;
}

EditResult LineEditor::erase_word() {
  // In "1, 2  3" with the cursor at 6, the first loop passes two blanks to 4 and the second passes
  // the 2 to 3; erasing 3 to 6 leaves "1, 3".
  size_t from = cursor_;
  while (from > 0 && line_[from - 1] == U' ') --from;
  while (from > 0 && line_[from - 1] != U' ') --from;
  return erase(from, cursor_);
}

EditResult LineEditor::step_to(size_t position) {
  if (position > history_.size()) return EditResult::ignored;
  // Must come before position_ changes, as the line is filed under the position being left.
  kept_[position_] = line_;
  position_ = position;
  const auto kept = kept_.find(position);
  // Position 0 is always found in kept_, because leaving it stores it and nothing erases it;
  // recalled(0) would make the index wrap.
  line_ = kept != kept_.end() ? kept->second : recalled(position);
  cursor_ = line_.size();
  return EditResult::edited;
}

std::u32string LineEditor::recalled(size_t position) const { return characters_of(history_.newest(position - 1)); }

EditResult LineEditor::accept() {
  // The new answer can become the newest one and shift the positions, so position_ and kept_ are
  // of no use afterwards; line_ stays for answer().
  history_.add(answer());
  return EditResult::accepted;
}

EditResult LineEditor::search(Action action, char32_t c) {
  switch (action) {
    case Action::insert:
      if (search_->text.size() >= kLongestAnswer) return EditResult::ignored;
      search_->text.push_back(c);
      // The match found so far may hold the longer text too.
      search_from(std::max<size_t>(search_->match, 1));
      return EditResult::edited;
    case Action::erase_before: return shorten_search();
    case Action::search:
      // An empty text would match every answer, and after a failure there is nothing older left to
      // find.
      if (search_->text.empty() || search_->failed) return EditResult::ignored;
      search_from(search_->match + 1);
      return EditResult::edited;
    case Action::accept: take_match(); return accept();
    case Action::cancel: search_.reset(); return EditResult::edited;
    case Action::none: return EditResult::ignored;
    // The key acts on the match with the cursor at its offset, or on the answer being typed if
    // nothing was found.
    default: take_match(); return edit(action, c);
  }
}

void LineEditor::search_from(size_t position) {
  for (; position <= history_.size(); ++position) {
    // Searching decoded characters rather than UTF-8 bytes makes the offset usable as a cursor.
    const size_t offset = recalled(position).find(search_->text);
    if (offset != std::u32string::npos) {
      search_->match = position;
      search_->offset = offset;
      search_->failed = false;
      return;
    }
  }
  search_->failed = true;  // the last match found stays
}

EditResult LineEditor::shorten_search() {
  if (search_->text.empty()) return EditResult::ignored;
  search_->text.pop_back();
  search_->match = 0;
  search_->failed = false;
  // Starts again from the newest answer, since a shorter text may occur in one that the longer
  // text passed over.
  if (!search_->text.empty()) search_from(1);
  return EditResult::edited;
}

void LineEditor::take_match() {
  const Search search = *search_;
  search_.reset();
  if (search.match == 0) return;
  kept_[position_] = line_;
  position_ = search.match;
  kept_.erase(search.match);
  // The text comes from the history and not from kept_, because the search looked there and its
  // offset fits only that text.
  line_ = recalled(search.match);
  cursor_ = search.offset;
}

}  // namespace splane
