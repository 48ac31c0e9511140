// The keyboard of the machine: it hands over the lines typed at a prompt
// and the keys pressed, and is apart from every display. While a line is
// typed, the keyboard edits the answer and reports it as it stands through
// a LineEcho, which the console services implement: only they write the
// screen, so the answer reaches the screen, and the displays, from there.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "machine/keyboard/key.h"

namespace splane {

// The longest answer kept; the rest of a longer one is dropped.
inline constexpr size_t kLongestAnswer = 255;

class LineEcho {
 public:
  virtual ~LineEcho() = default;
  // The answer as it stands after a key: its text (UTF-8) and the cursor in
  // it (the bytes before it).
  virtual void show(std::string_view text, size_t cursor) = 0;
  // Brings what the user sees up to date; the keyboard calls it before it
  // waits for the next key.
  virtual void present() = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Reads one line up to Enter, without the line end. nullopt when input
  // has ended with nothing typed.
  virtual std::optional<std::string> read_line(LineEcho& echo) = 0;
  // The next key if one waits, else the empty key; nullopt when input has
  // ended. Returns at once.
  virtual std::optional<Key> poll_key() = 0;
  // Blocks, using no processor time, until a key can be read or input has
  // ended.
  virtual void wait_for_key() = 0;
  // True when read_line returns without waiting: the input already holds
  // the whole next line, or has ended. A keyboard that cannot tell says
  // false.
  virtual bool line_waiting() { return false; }
  // True when wait_for_key returns at once: a key, or the end of input, is
  // already here. A keyboard that cannot tell says false.
  virtual bool key_waiting() { return false; }
  // What the snapshot key (F12) does, where the keyboard has one: the
  // machine handles that key itself, and the program never sees it.
  // Taken by value: a keyboard that has the key keeps the action.
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  virtual void set_snapshot_key(std::function<void()> /*action*/) {}
  // Says on `errors`, once the dialogue has ended, what the keyboard could
  // not do for the program named: keep its history of answers.
  virtual void report(std::string_view /*program*/, std::ostream& /*errors*/) const {}
};

}  // namespace splane
