// The keyboard of an interactive terminal, in raw mode. Keys are decoded
// from the terminal's escape sequences; F12 goes to the snapshot key's
// action and never to the program, and the terminal's answers to the
// display's queries are no keys either. Lines are typed on the line
// editor, which steps through the program's history of answers; after
// each key the editor's view goes to the echo, and only the finished
// answer is handed over.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "machine/keyboard/history.h"
#include "machine/keyboard/keyboard.h"
#include "machine/keyboard/line_editor.h"
#include "machine/terminal/terminal_session.h"

namespace splane {

class TerminalKeyboard : public Keyboard {
 public:
  // The history is the program's own (History::for_program).
  TerminalKeyboard(TerminalSession& session, History history) : session_(session), history_(std::move(history)) {}

  std::optional<std::string> read_line(LineEcho& echo) override;
  std::optional<Key> poll_key() override;
  void wait_for_key() override { session_.wait_for_byte(); }
  void set_snapshot_key(std::function<void()> action) override { snapshot_key_ = std::move(action); }
  void report(std::string_view program, std::ostream& errors) const override { history_.report(program, errors); }

 private:
  // Takes one sequence or byte off the input, waiting a short time for the
  // rest of an escape sequence; the terminal's answer about the mouse
  // reports in pixels, and its reports of a change of colour theme, are
  // noted in the session.
  DecodedKey take_decoded();
  // One key off the input: a report of the mouse as the cursor takes it
  // (a click where it falls on the graphics screen, the wheel), else as
  // line_key_of.
  Key take_key();
  // The key of what was taken, as a typed line takes it: the snapshot key,
  // the terminal's answers and the mouse are dealt with here and give the
  // empty key.
  Key line_key_of(const DecodedKey& decoded);
  // The next key of a line being typed: a whole character (UTF-8
  // assembled; a byte that starts none is the replacement character),
  // Enter for a line end (CR LF pasted counts once), or a decoded key.
  Key take_line_key();
  // One typed character off the input: a whole UTF-8 sequence, or a single
  // byte that starts none.
  std::string take_character();

  TerminalSession& session_;
  History history_;
  std::function<void()> snapshot_key_;
};

}  // namespace splane
