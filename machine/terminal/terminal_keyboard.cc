#include "machine/terminal/terminal_keyboard.h"

#include "machine/keyboard/key_decoder.h"
#include "machine/model/utf8.h"

namespace splane {
namespace {

// The rest of an escape sequence, or of a UTF-8 sequence, arrives within
// this time; after it, an ESC on its own is the ESC key.
constexpr int kEscapeWaitMs = 50;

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

// The terminal's input as the key decoder takes it.
class SessionBytes : public ArrivingBytes {
 public:
  explicit SessionBytes(TerminalSession& session) : session_(session) {}
  std::string_view waiting() override { return session_.input(); }
  void take(size_t count) override { session_.input().erase(0, count); }
  bool wait_for_more() override { return !session_.input_ended() && session_.fill(kEscapeWaitMs); }

 private:
  TerminalSession& session_;
};

// The mode of the mouse reports in pixels, as the terminal answers for it.
constexpr int kSgrPixelMouseMode = 1016;

// What a report of the mouse does, where it falls on the graphics screen:
// a press of the left button, or a move with it held, is a click; the
// wheel steps. Releases, the other buttons, and reports off the graphics
// screen do nothing.
Key key_of_mouse(const MouseReport& report, std::optional<ScreenPoint> point) {
  constexpr int kModifierBits = 4 | 8 | 16;
  constexpr int kLeftButton = 0, kLeftButtonDragged = 32, kWheelUp = 64, kWheelDown = 65;
  if (!point || report.release) return Key{};
  switch (report.button & ~kModifierBits) {
    case kLeftButton:
    case kLeftButtonDragged: return Key::click_at(*point);
    case kWheelUp: return Key::named(KeyName::wheel_up);
    case kWheelDown: return Key::named(KeyName::wheel_down);
    default: return Key{};
  }
}

}  // namespace

DecodedKey TerminalKeyboard::take_decoded() {
  SessionBytes input(session_);
  const DecodedKey decoded = take_decoded_key(input);
  if (decoded.mode && decoded.mode->mode == kSgrPixelMouseMode) {
    session_.set_pixel_mouse_reports(decoded.mode->state == 1 || decoded.mode->state == 3);
  }
  if (decoded.theme_changed) session_.note_theme_change();
  return decoded;
}

Key TerminalKeyboard::take_key() {
  const DecodedKey decoded = take_decoded();
  if (decoded.mouse) return key_of_mouse(*decoded.mouse, session_.point_of(*decoded.mouse));
  return line_key_of(decoded);
}

Key TerminalKeyboard::line_key_of(const DecodedKey& decoded) {
  if (decoded.cut || decoded.answer || decoded.mouse) return Key{};
  if (decoded.key.name == KeyName::f12) {
    if (snapshot_key_) snapshot_key_();
    return Key{};
  }
  return decoded.key;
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
  // No report of the mouse reaches a typed answer.
  if (byte == kEscape) return line_key_of(take_decoded());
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
