/*
 * Turns screen events into a transcript and input bytes into lines and keys. Events gather in
 * pending_, and flush hands them to the output before any input is read or waited for, so a prompt
 * is out before its answer is taken. mode_ follows the screen's mode, since the text events carry
 * no screen; they add nothing in graphics mode, whose picture is written whole by on_mode or
 * finish.
 */
#include "machine/stream_presenter.h"

#include "machine/cell_view.h"
#include "machine/key_decoder.h"

namespace splane {

std::optional<std::string> StreamPresenter::read_line(Screen& screen) {
  flush();
  // A line feed right after a key ends that key's line; without this it would be read as an empty
  // answer.
  if (skip_line_feed_ && input_.peek() == '\n') input_.get();
  skip_line_feed_ = false;
  if (input_.peek() < 0) return std::nullopt;
  std::string line;
  for (int byte = input_.get(); byte >= 0 && byte != '\n'; byte = input_.get()) {
    if (line.size() < kLongestLine) line.push_back(static_cast<char>(byte));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  for_each_character(line, [&](char32_t c) { screen.put_character(c); });
  return line;
}

std::optional<Key> StreamPresenter::poll_key() {
  flush();
  while (input_.ready() && input_.peek() == '\n') input_.get();
  if (!input_.ready()) return Key{};
  if (input_.peek() < 0) return std::nullopt;
  skip_line_feed_ = true;
  // The rest of an escape sequence is waited for: a script has it, or the
  // input ends.
  for (size_t wanted = 1;; ++wanted) {
    const std::string_view bytes = input_.look_ahead(wanted);
    // One more byte is asked for each time round, so ESC [ D is decoded at the third. Fewer bytes
    // than wanted mean the input has ended, and decode_key is told so in order to settle for what
    // there is.
    const std::optional<DecodedKey> decoded = decode_key(bytes, bytes.size() < wanted);
    if (!decoded) continue;
    input_.take(decoded->length);
    // A script holds no answers of a terminal: such a sequence is a key
    // without a name.
    return decoded->answer ? Key::named(KeyName::unknown) : decoded->key;
  }
}

void StreamPresenter::wait_for_key() {
  flush();
  input_.wait();
}

void StreamPresenter::present(const Screen&) { flush(); }

void StreamPresenter::finish(const Screen& screen) {
  // A graphics screen still showing was never left, so on_mode has not written it.
  if (screen.mode() == ScreenMode::graphics) write_graphics_screen(screen);
  flush();
}

void StreamPresenter::on_character(char32_t c) {
  if (mode_ != ScreenMode::text) return;
  append_utf8(pending_, c);
  at_line_start_ = false;
}

void StreamPresenter::on_line_end() {
  if (mode_ != ScreenMode::text) return;
  pending_.push_back('\n');
  at_line_start_ = true;
}

void StreamPresenter::on_wrap() { on_line_end(); }

void StreamPresenter::on_clear() {
  if (mode_ != ScreenMode::text) return;
  pending_.push_back('\f');
  at_line_start_ = true;
}

void StreamPresenter::on_mode(const Screen& screen, ScreenMode from, ScreenMode to) {
  // The screen must still hold the picture when this is called.
  if (from == ScreenMode::graphics) write_graphics_screen(screen);
  mode_ = to;
}

void StreamPresenter::write_graphics_screen(const Screen& screen) {
  // Ends an unfinished line of text, so that the first row of the picture starts a line of its
  // own.
  if (!at_line_start_) pending_.push_back('\n');
  for (int row = 1; row <= kTextRows; ++row) {
    pending_ += row_text(screen, row);
    pending_.push_back('\n');
  }
  at_line_start_ = true;
}

void StreamPresenter::flush() {
  if (pending_.empty()) return;
  output_.write(pending_);
  pending_.clear();
}

}  // namespace splane
