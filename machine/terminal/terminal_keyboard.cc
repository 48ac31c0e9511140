#include "machine/terminal/terminal_keyboard.h"

#include "machine/keyboard/key_decoder.h"
#include "machine/model/utf8.h"

namespace splane {
namespace {

// The rest of an escape sequence, or of a UTF-8 sequence, arrives within
// this time; after it, an ESC on its own is the ESC key.
constexpr int kEscapeWaitMs = 50;

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

// The editor's view, as the echo takes it: UTF-8, and the cursor as the
// bytes before it.
void show_view(LineEcho& echo, const EditorView& view) {
  const std::string text = encode_answer(view.text);
  const std::string before = encode_answer(std::u32string_view(view.text).substr(0, view.cursor));
  echo.show(text, before.size());
}

// The answer as it is handed over, shown as it is (not a search's view)
// with the cursor after it, so the screen ends it as the program reads it.
std::string finished(LineEcho& echo, const std::string& answer) {
  echo.show(answer, answer.size());
  return answer;
}

}  // namespace

Key TerminalKeyboard::take_key() {
  std::string& input = session_.input();
  std::optional<DecodedKey> decoded;
  while (!decoded) {
    decoded = decode_key(input, false);
    if (!decoded && (session_.input_ended() || !session_.fill(kEscapeWaitMs))) decoded = decode_key(input, true);
  }
  input.erase(0, decoded->length);
  if (decoded->cut) {
    drop_rest_of_sequence(decoded->string);
    return Key{};
  }
  if (decoded->answer) return Key{};
  if (decoded->key.name == KeyName::f12) {
    if (snapshot_key_) snapshot_key_();
    return Key{};
  }
  return decoded->key;
}

void TerminalKeyboard::drop_rest_of_sequence(bool string) {
  std::string& input = session_.input();
  // Each byte is looked at once: what is dropped leaves the input before
  // more is read.
  for (;;) {
    const SequenceRest rest = string ? rest_of_cut_string(input) : rest_of_cut_sequence(input);
    input.erase(0, rest.length);
    if (rest.ended || session_.input_ended() || !session_.fill(kEscapeWaitMs)) return;
  }
}

std::optional<Key> TerminalKeyboard::poll_key() {
  if (session_.input().empty() && !session_.input_ended()) session_.fill(0);
  while (!session_.input().empty()) {
    const Key key = take_key();
    if (!key.empty()) return key;
  }
  return session_.input_ended() ? std::nullopt : std::optional<Key>(Key{});
}

std::string TerminalKeyboard::take_character() {
  std::string& input = session_.input();
  const unsigned char lead = static_cast<unsigned char>(input[0]);
  input.erase(0, 1);
  const size_t wanted = utf8_sequence_length(lead);
  while (input.size() + 1 < wanted && !session_.input_ended() && session_.fill(kEscapeWaitMs)) {
  }
  std::string character(1, static_cast<char>(lead));
  if (wanted == 1 || input.size() + 1 < wanted) return character;
  std::string sequence = character;
  sequence.append(input, 0, wanted - 1);
  if (decode_character(sequence).length != wanted) return character;
  input.erase(0, wanted - 1);
  return sequence;
}

Key TerminalKeyboard::take_line_key() {
  std::string& input = session_.input();
  const char byte = input[0];
  if (byte == kEscape) return take_key();
  if (byte == kCarriageReturn || byte == kLineFeed) {
    input.erase(0, 1);
    // Pasted text with CR LF line ends gives one line end per line.
    if (byte == kCarriageReturn && !input.empty() && input[0] == kLineFeed) input.erase(0, 1);
    return Key::of(U'\r');
  }
  return Key::of(decode_character(take_character()).character);
}

std::optional<std::string> TerminalKeyboard::read_line(LineEcho& echo) {
  std::string& input = session_.input();
  LineEditor editor(history_);
  for (;;) {
    if (input.empty()) {
      echo.present();
      if (!session_.wait_for_byte()) {  // the terminal hung up
        const std::string answer = editor.answer();
        if (answer.empty()) return std::nullopt;
        return finished(echo, answer);
      }
    }
    const Key key = take_line_key();
    if (key.empty()) continue;
    switch (editor.apply(key)) {
      case EditResult::edited:
      case EditResult::moved: show_view(echo, editor.view()); break;
      case EditResult::accepted: return finished(echo, editor.answer());
      case EditResult::end_of_input: return std::nullopt;
      case EditResult::ignored: break;
    }
  }
}

}  // namespace splane
