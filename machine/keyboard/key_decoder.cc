#include "machine/keyboard/key_decoder.h"

#include <algorithm>

namespace splane {
namespace {

// The second byte of the two kinds of sequence.
constexpr char kControlSequence = '[';   // CSI: ESC [
constexpr char kSingleShiftThree = 'O';  // SS3: ESC O
// The second bytes of the strings a terminal sends (DCS, SOS, OSC, PM and
// APC), each running to ST, which is ESC and a backslash.
constexpr std::string_view kStringIntroducers = "PX]^_";
constexpr char kStringTerminatorEnd = '\\';
// Ends a string too: terminals answer an OSC query so.
constexpr char kBell = 0x07;

bool is_final_byte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
bool is_parameter_or_intermediate(unsigned char b) { return b >= 0x20 && b <= 0x3F; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!is_digit(c)) return false;
  }
  return true;
}

// Cursor keys share their final letter in both CSI and SS3 form; rxvt
// sends the arrows with Shift (CSI) or Ctrl (SS3) in small letters.
KeyName key_of_letter(char final_byte) {
  switch (final_byte) {
    case 'A':
    case 'a': return KeyName::up;
    case 'B':
    case 'b': return KeyName::down;
    case 'C':
    case 'c': return KeyName::right;
    case 'D':
    case 'd': return KeyName::left;
    case 'H': return KeyName::home;
    case 'F': return KeyName::end;
    case 'Z': return KeyName::back_tab;
    default: return KeyName::unknown;
  }
}

// "ESC [ n ~": the editing and function keys by number (the VT220 and
// xterm codes), with or without modifiers after a semicolon. rxvt ends the
// same numbers with '$', '^' or '@' for Shift, Ctrl and both.
KeyName key_of_number(std::string_view parameters) {
  int number = 0;
  for (const char c : parameters) {
    if (!is_digit(c)) break;
    number = number * 10 + (c - '0');
    if (number > 99) return KeyName::unknown;
  }
  switch (number) {
    case 1:
    case 7: return KeyName::home;
    case 4:
    case 8: return KeyName::end;
    case 2: return KeyName::insert;
    case 3: return KeyName::delete_key;
    case 5: return KeyName::page_up;
    case 6: return KeyName::page_down;
    case 24: return KeyName::f12;
    default: return KeyName::unknown;
  }
}

bool is_numbered_key_end(char final_byte) {
  return final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@';
}

// The terminal's answers to our queries: the device attributes
// ("ESC [ ? 6 2 ; 4 c"), the window reports that end in 't', the graphics
// attributes ("ESC [ ? 2 ; 0 ; 1000 ; 1000 S"), a private mode's state
// ("ESC [ ? 2026 ; 2 $ y") and the theme's report ("ESC [ ? 997 ; 1 n").
bool is_answer(std::string_view parameters, char final_byte) {
  if (final_byte == 't') return true;
  if (parameters.empty() || (parameters[0] != '?' && parameters[0] != '>')) return false;
  if (final_byte == 'c') return true;
  if (parameters[0] != '?') return false;
  if (final_byte == 'S') return true;
  if (final_byte == 'y') return parameters.ends_with('$');
  return final_byte == 'n' && parameters.starts_with("?997;");
}

DecodedKey named(KeyName name, size_t length) { return {Key::named(name), length, false}; }
DecodedKey escape_alone() { return named(KeyName::escape, 1); }

// The first bytes of a sequence too long for any key, dropped.
DecodedKey cut_off() { return {Key{}, kLongestSequence, false, true}; }

// Where the parameters of a CSI sequence end: at the first byte that is
// not a parameter or intermediate byte, or at rxvt's '$' after a key number.
// The search stops at kLongestSequence, so a sequence still growing is
// never scanned past that however often it is looked at.
size_t end_of_parameters(std::string_view bytes) {
  const size_t end = std::min(bytes.size(), kLongestSequence);
  size_t i = 2;
  while (i < end && is_parameter_or_intermediate(static_cast<unsigned char>(bytes[i]))) {
    if (bytes[i] == '$' && all_digits(bytes.substr(2, i - 2))) break;
    ++i;
  }
  return i;
}

std::optional<DecodedKey> decode_csi(std::string_view bytes, bool complete) {
  // The Linux console's F1 to F5: "ESC [ [" and a letter.
  if (bytes.size() >= 3 && bytes[2] == kControlSequence) {
    if (bytes.size() == 3) return complete ? std::optional(named(KeyName::unknown, 3)) : std::nullopt;
    return named(KeyName::unknown, is_final_byte(static_cast<unsigned char>(bytes[3])) ? 4 : 3);
  }
  const size_t i = end_of_parameters(bytes);
  if (i == kLongestSequence) return cut_off();
  if (i == bytes.size()) return complete ? std::optional(named(KeyName::unknown, i)) : std::nullopt;
  const char final_byte = bytes[i];
  // A control byte inside the sequence ends it unfinished; the byte itself
  // is left for the next key.
  if (!is_final_byte(static_cast<unsigned char>(final_byte)) && final_byte != '$') return named(KeyName::unknown, i);
  const std::string_view parameters = bytes.substr(2, i - 2);
  if (is_answer(parameters, final_byte)) return DecodedKey{Key{}, i + 1, true};
  return named(is_numbered_key_end(final_byte) ? key_of_number(parameters) : key_of_letter(final_byte), i + 1);
}

// SS3 keys may carry a modifier digit before the final letter ("ESC O 5 C").
std::optional<DecodedKey> decode_ss3(std::string_view bytes, bool complete) {
  const size_t end = std::min(bytes.size(), kLongestSequence);
  size_t i = 2;
  while (i < end && (is_digit(bytes[i]) || bytes[i] == ';')) ++i;
  if (i == kLongestSequence) return cut_off();
  if (i == bytes.size()) return complete ? std::optional(named(KeyName::unknown, i)) : std::nullopt;
  if (!is_final_byte(static_cast<unsigned char>(bytes[i]))) return named(KeyName::unknown, i);
  return named(key_of_letter(bytes[i]), i + 1);
}

// Where a string's text ends: at the first ESC or BEL, or at the end of
// the bytes.
size_t end_of_string_text(std::string_view bytes, size_t from) {
  const size_t end = bytes.find_first_of("\x1b\x07", from);
  return end == std::string_view::npos ? bytes.size() : end;
}

// The terminal's answer as a string (the kitty graphics protocol and the
// colour reports answer so), taken whole to its terminator, garbled or not. A string broken off
// by another ESC ends before it, so the keys after it are not lost; one
// whose end has not come within the wait is taken as far as it came. The
// search stops at kLongestString, so a string still growing is never
// scanned past that however often it is looked at.
std::optional<DecodedKey> decode_string_answer(std::string_view bytes, bool complete) {
  const std::string_view scanned = bytes.substr(0, std::min(bytes.size(), kLongestString));
  const size_t i = end_of_string_text(scanned, 2);
  if (i == kLongestString) return DecodedKey{Key{}, kLongestString, false, true, true};
  if (i == bytes.size()) return complete ? std::optional(DecodedKey{Key{}, i, true}) : std::nullopt;
  if (bytes[i] == kBell) return DecodedKey{Key{}, i + 1, true};
  if (i + 1 == bytes.size()) return complete ? std::optional(DecodedKey{Key{}, i, true}) : std::nullopt;
  return DecodedKey{Key{}, bytes[i + 1] == kStringTerminatorEnd ? i + 2 : i, true};
}

}  // namespace

std::optional<DecodedKey> decode_key(std::string_view bytes, bool complete) {
  if (bytes[0] != kEscape) return DecodedKey{Key::of(static_cast<unsigned char>(bytes[0])), 1, false};
  if (bytes.size() == 1) return complete ? std::optional(escape_alone()) : std::nullopt;
  if (bytes[1] == kControlSequence) return decode_csi(bytes, complete);
  if (bytes[1] == kSingleShiftThree) return decode_ss3(bytes, complete);
  if (kStringIntroducers.find(bytes[1]) != std::string_view::npos) return decode_string_answer(bytes, complete);
  return escape_alone();
}

SequenceRest rest_of_cut_string(std::string_view bytes) {
  const size_t i = end_of_string_text(bytes, 0);
  if (i == bytes.size()) return {i, false};
  if (bytes[i] == kBell) return {i + 1, true};
  // Whether this ESC is the terminator shows only with the byte after it.
  if (i + 1 == bytes.size()) return {i, false};
  return {bytes[i + 1] == kStringTerminatorEnd ? i + 2 : i, true};
}

namespace {

// Each byte is looked at once: what is dropped is taken before more is
// waited for.
void drop_rest_of_cut_sequence(ArrivingBytes& input, bool string) {
  for (;;) {
    const SequenceRest rest = string ? rest_of_cut_string(input.waiting()) : rest_of_cut_sequence(input.waiting());
    input.take(rest.length);
    if (rest.ended || !input.wait_for_more()) return;
  }
}

}  // namespace

DecodedKey take_decoded_key(ArrivingBytes& input) {
  std::optional<DecodedKey> decoded = decode_key(input.waiting(), false);
  while (!decoded) {
    const bool complete = !input.wait_for_more();
    decoded = decode_key(input.waiting(), complete);
  }
  input.take(decoded->length);
  if (decoded->cut) drop_rest_of_cut_sequence(input, decoded->string);
  return *decoded;
}

SequenceRest rest_of_cut_sequence(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size() && is_parameter_or_intermediate(static_cast<unsigned char>(bytes[i]))) ++i;
  if (i == bytes.size()) return {i, false};
  return {is_final_byte(static_cast<unsigned char>(bytes[i])) ? i + 1 : i, true};
}

}  // namespace splane
