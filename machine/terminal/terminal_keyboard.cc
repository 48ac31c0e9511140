#include "machine/terminal/terminal_keyboard.h"

#include "machine/keyboard/key_decoder.h"
#include "machine/model/utf8.h"

namespace splane {
namespace {

// The rest of an escape sequence, or of a UTF-8 sequence, arrives within
// this time; after it, an ESC on its own is the ESC key.
constexpr int kEscapeWaitMs = 50;

constexpr unsigned char kEndOfTransmission = 4;  // Ctrl-D
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kDelete = 127;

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
    drop_rest_of_sequence();
    return Key{};
  }
  if (decoded->answer) return Key{};
  if (decoded->key.name == KeyName::f12) {
    if (snapshot_key_) snapshot_key_();
    return Key{};
  }
  return decoded->key;
}

void TerminalKeyboard::drop_rest_of_sequence() {
  std::string& input = session_.input();
  // Each byte is looked at once: what is dropped leaves the input before
  // more is read.
  for (;;) {
    const SequenceRest rest = rest_of_cut_sequence(input);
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

void TerminalKeyboard::erase_last_character(LineEcho& echo, TypedLine& line) {
  if (line.lengths.empty()) return;
  const std::string shorter = line.text.substr(0, line.text.size() - line.lengths.back());
  if (!echo.show(shorter, shorter.size())) return;
  line.text = shorter;
  line.lengths.pop_back();
}

void TerminalKeyboard::add_character(LineEcho& echo, TypedLine& line, const std::string& character) {
  if (line.lengths.size() >= kLongestAnswer) return;
  const std::string longer = line.text + character;
  if (!echo.show(longer, longer.size())) return;
  line.text = longer;
  line.lengths.push_back(character.size());
}

std::optional<std::string> TerminalKeyboard::read_line(LineEcho& echo) {
  std::string& input = session_.input();
  TypedLine line;
  for (;;) {
    if (input.empty()) {
      echo.present();
      if (!session_.wait_for_byte()) {  // the terminal hung up
        if (line.text.empty()) return std::nullopt;
        return line.text;
      }
    }
    const unsigned char byte = static_cast<unsigned char>(input[0]);
    if (byte == '\r' || byte == '\n') {
      input.erase(0, 1);
      // Pasted text with CR LF line ends gives one line end per line.
      if (byte == '\r' && !input.empty() && input[0] == '\n') input.erase(0, 1);
      return line.text;
    }
    if (byte == kEscape) {
      take_key();  // cursor and function keys do not edit the line
    } else if (byte == kEndOfTransmission && line.text.empty()) {
      input.erase(0, 1);
      return std::nullopt;
    } else if (byte == kBackspace || byte == kDelete) {
      input.erase(0, 1);
      erase_last_character(echo, line);
    } else if (byte < 0x20) {
      input.erase(0, 1);  // other control keys are not part of an answer
    } else {
      add_character(echo, line, take_character());
    }
  }
}

}  // namespace splane
