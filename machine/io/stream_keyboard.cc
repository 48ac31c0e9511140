#include "machine/io/stream_keyboard.h"

#include "machine/keyboard/key_decoder.h"

namespace splane {
namespace {

// A script's bytes as the key decoder takes them: the rest of a sequence
// is waited for, as a script has it or the input ends.
class SourceBytes : public ArrivingBytes {
 public:
  explicit SourceBytes(ByteSource& source) : source_(source) {}
  std::string_view waiting() override { return source_.look_ahead(0); }
  void take(size_t count) override { source_.take(count); }
  bool wait_for_more() override {
    const size_t had = source_.look_ahead(0).size();
    return source_.look_ahead(had + 1).size() > had;
  }

 private:
  ByteSource& source_;
};

}  // namespace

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

bool StreamKeyboard::holds_line() const {
  if (input_.all_received()) return true;
  std::string_view waiting = input_.received();
  // The line feed that ends a key's line is not the end of the next line.
  if (skip_line_feed_ && waiting.starts_with('\n')) waiting.remove_prefix(1);
  return waiting.find('\n') != std::string_view::npos;
}

bool StreamKeyboard::line_waiting() {
  if (holds_line()) return true;
  input_.take_in_arrived();
  return holds_line();
}

std::optional<Key> StreamKeyboard::poll_key() {
  while (input_.ready() && input_.peek() == '\n') input_.get();
  if (!input_.ready()) return Key{};
  if (input_.peek() < 0) return std::nullopt;
  skip_line_feed_ = true;
  SourceBytes bytes(input_);
  const DecodedKey decoded = take_decoded_key(bytes);
  if (decoded.cut) return Key{};
  // A script holds no answers of a terminal and no mouse: such a sequence
  // is a key without a name.
  return decoded.answer || decoded.mouse ? Key::named(KeyName::unknown) : decoded.key;
}

}  // namespace splane
