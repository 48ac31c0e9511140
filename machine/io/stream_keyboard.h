// The keyboard for pipes and files: lines and keys are read from the input
// bytes. A line ends at a line feed (a carriage return before it is
// dropped). Keys are decoded as a terminal's are, so ESC [ C or ESC O C is
// the right arrow, ESC [ D or ESC O D the left arrow and a lone ESC the
// escape key, and any other byte is a one-character key, except the line
// feed: a line feed where a key is awaited, or right after a key, is
// skipped, so a script puts keys on lines of their own. A sequence longer
// than any key sends is dropped whole.
#pragma once

#include "machine/io/byte_io.h"
#include "machine/keyboard/keyboard.h"

namespace splane {

class StreamKeyboard : public Keyboard {
 public:
  explicit StreamKeyboard(ByteSource& input) : input_(input) {}

  std::optional<std::string> read_line(LineEcho& echo) override;
  std::optional<Key> poll_key() override;
  void wait_for_key() override { input_.wait(); }
  bool line_waiting() override;
  bool key_waiting() override { return input_.ready(); }

 private:
  // Whether the bytes already taken in hold the next line, or the input
  // has ended.
  bool holds_line() const;

  ByteSource& input_;
  bool skip_line_feed_ = false;
};

}  // namespace splane
