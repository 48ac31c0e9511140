// The answers a program has been given, newest first, for the line editor
// to step back through: this run's, and those of earlier runs of the same
// program, kept in a file of their own (one answer a line, UTF-8, oldest
// first, the last 1000). The file is shared by every run of the program at
// once: each answer is added under a lock, as read-merge-write to a
// temporary file renamed over the old one, so a reader always sees a whole
// file and no run's answers are lost. Whatever goes wrong with the file
// (missing, unreadable, a full disk, a directory in its place) leaves the
// history to this run's answers and says nothing: the dialogue goes on.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/keyboard/keyboard.h"

namespace splane {

// The answers a history keeps; older ones are dropped.
inline constexpr size_t kHistoryLength = 1000;

// A character an answer may hold: one the screen shows as itself, so that
// what is typed or recalled is what is read (never a control character, a
// surrogate, a value beyond Unicode, a line separator or a bidirectional
// control).
bool is_answer_character(char32_t c);

// The characters of an answer read from outside (the history file): nullopt
// unless the text is valid UTF-8 of 1 to kLongestAnswer answer characters.
std::optional<std::u32string> decode_answer(std::string_view utf8);

std::string encode_answer(std::u32string_view characters);

// Where the environment says the program's history is kept:
// $XDG_STATE_HOME/splane/PROGRAM.history, $XDG_STATE_HOME absolute and set,
// else ~/.local/state/splane/PROGRAM.history. nullopt when
// SPLANE_HISTORY=off, or when there is no home to keep it in.
std::optional<std::filesystem::path> history_file(std::string_view program);

class History {
 public:
  // This run's answers only; no file is read or written.
  History() = default;
  // Loads the answers kept in `file`; each answer added is written to it.
  explicit History(std::filesystem::path file);
  // The program's history where history_file puts it, or this run's only.
  static History for_program(std::string_view program);

  // Keeps a finished answer. An empty one, one equal to the newest, and one
  // that is not an answer's text (a line feed, a control character, too
  // long) are not kept.
  void add(std::string_view answer);

  size_t size() const { return answers_.size(); }
  // The answer `back` steps before the newest (0: the newest).
  const std::string& newest(size_t back) const { return answers_[answers_.size() - 1 - back]; }

 private:
  std::optional<std::filesystem::path> file_;
  std::vector<std::string> answers_;  // oldest first, as in the file
};

}  // namespace splane
