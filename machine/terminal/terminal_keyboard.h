// The keyboard of an interactive terminal, in raw mode. Keys are decoded
// from the terminal's escape sequences; F12 goes to the snapshot key's
// action and never to the program, and the terminal's answers to the
// display's queries are no keys either. Lines are read with our own small
// line editor: typed characters, backspace, Enter, and Ctrl-D at an empty
// line for the end of input; each state of the answer goes to the echo.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "machine/keyboard/keyboard.h"
#include "machine/terminal/terminal_session.h"

namespace splane {

class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(TerminalSession& session) : session_(session) {}

  std::optional<std::string> read_line(LineEcho& echo) override;
  std::optional<Key> poll_key() override;
  void wait_for_key() override { session_.wait_for_byte(); }
  void set_snapshot_key(std::function<void()> action) override { snapshot_key_ = std::move(action); }

 private:
  // The answer being typed, with the bytes of each character for backspace.
  struct TypedLine {
    std::string text;
    std::vector<size_t> lengths;
  };

  // Takes one key off the input, waiting a short time for the rest of an
  // escape sequence. The snapshot key and the terminal's answers are dealt
  // with here and give the empty key.
  Key take_key();
  // After the first bytes of a sequence too long for any key: drops its
  // rest as it arrives, up to its final byte.
  void drop_rest_of_sequence();
  // One typed character off the input: a whole UTF-8 sequence, or a single
  // byte that starts none (shown as the replacement character).
  std::string take_character();
  void add_character(LineEcho& echo, TypedLine& line, const std::string& character);
  void erase_last_character(LineEcho& echo, TypedLine& line);

  TerminalSession& session_;
  std::function<void()> snapshot_key_;
};

}  // namespace splane
