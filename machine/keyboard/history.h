// The answers a program has been given, newest first, for the line editor
// to step back through: this run's, and those of earlier runs of the same
// program, kept in a file of their own (one answer a line, UTF-8, oldest
// first; the last 1000 are read). The file is shared by every run of the
// program at once: each answer is appended under a lock, and once the file
// holds well over 1000 lines it is cut back to its last 1000, written to a
// temporary file renamed over the old one, so a reader always sees a whole
// file and no run's answers are lost. Lines that are no answer (written by
// another tool, say) are kept as they are and never offered.
//
// The file is used only in a folder no one but the user can change (see
// unsafe_folders in the source), and neither it nor its lock is ever
// reached through a link. Whatever goes wrong with it (an unsafe folder,
// a full disk, a directory in its place) leaves the history to this run's
// answers and the dialogue undisturbed; report() says it once, at the end.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <iosfwd>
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
  // Finds the answers kept in `file`; each answer added is written to it.
  explicit History(std::filesystem::path file);
  History(History&& other) noexcept;
  History& operator=(History&& other) noexcept;
  History(const History&) = delete;
  History& operator=(const History&) = delete;
  ~History();
  // The program's history where history_file puts it, or this run's only.
  static History for_program(std::string_view program);

  // Keeps a finished answer. An empty one, one equal to the newest, and one
  // that is not an answer's text (a line feed, a control character, too
  // long) are not kept.
  void add(std::string_view answer);

  size_t size() const { return kept_.size() + answers_.size(); }
  // The answer `back` steps before the newest (0: the newest). An answer
  // of the file that no longer reads back as one (the file was rewritten
  // in place by another tool) is empty.
  std::string newest(size_t back) const;

  // One line on `errors`, for the program named, where the file was not
  // used or an answer could not be written to it, and why; nothing else.
  void report(std::string_view program, std::ostream& errors) const;

 private:
  bool store(std::string_view answer, std::string& why);
  bool trim_if_long(int fd, std::string& why);

  // Where an answer of the file stands in it.
  struct KeptAnswer {
    off_t offset = 0;
    size_t length = 0;
  };
  void keep_newest();

  std::optional<std::filesystem::path> file_;
  // The file as it was found at the start, open for reading, and where its
  // answers stand in it, oldest first. They are read back when recalled
  // instead of being held: a full history of long answers is a megabyte.
  // Every run only appends to the file, and one that cuts it back renames
  // a new file over it, so what was found stays as it was.
  int kept_file_ = -1;
  std::vector<KeptAnswer> kept_;
  std::vector<std::string> answers_;  // this run's, oldest first
  // The first thing that kept the file from being used, for report().
  std::string trouble_;
  // Stale temporary files are looked for at the first answer a run stores.
  bool cleaned_up_ = false;
  // The file is looked at for trimming only once it is larger than this
  // (and than a first size below which it never is).
  off_t next_trim_check_ = 0;
};

}  // namespace splane
