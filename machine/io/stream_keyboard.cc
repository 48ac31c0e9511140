#include "machine/io/stream_keyboard.h"

#include "machine/keyboard/key_decoder.h"

namespace splane {

std::optional<std::string> StreamKeyboard::read_line(LineEcho& echo) {
  if (skip_line_feed_ && input_.peek() == '\n') input_.get();
  skip_line_feed_ = false;
  if (input_.peek() < 0) return std::nullopt;
  std::string line;
  for (int byte = input_.get(); byte >= 0 && byte != '\n'; byte = input_.get()) {
    if (line.size() < kLongestAnswer) line.push_back(static_cast<char>(byte));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  echo.show(line, line.size());
  return line;
}

std::optional<Key> StreamKeyboard::poll_key() {
  while (input_.ready() && input_.peek() == '\n') input_.get();
  if (!input_.ready()) return Key{};
  if (input_.peek() < 0) return std::nullopt;
  skip_line_feed_ = true;
  // The rest of an escape sequence is waited for: a script has it, or the
  // input ends.
  // Each wait asks for one byte more than has come, so a sequence is looked
  // at once for each arrival, not once for each of its bytes.
  for (size_t wanted = 1;;) {
    const std::string_view bytes = input_.look_ahead(wanted);
    const std::optional<DecodedKey> decoded = decode_key(bytes, bytes.size() < wanted);
    if (!decoded) {
      wanted = bytes.size() + 1;
      continue;
    }
    input_.take(decoded->length);
    if (decoded->cut) {
      drop_rest_of_sequence(decoded->string);
      return Key{};
    }
    // A script holds no answers of a terminal: such a sequence is a key
    // without a name.
    return decoded->answer ? Key::named(KeyName::unknown) : decoded->key;
  }
}

void StreamKeyboard::drop_rest_of_sequence(bool string) {
  for (;;) {
    const std::string_view bytes = input_.look_ahead(kLongestSequence);
    const SequenceRest rest = string ? rest_of_cut_string(bytes) : rest_of_cut_sequence(bytes);
    input_.take(rest.length);
    if (rest.ended || bytes.size() < kLongestSequence) return;
  }
}

}  // namespace splane
