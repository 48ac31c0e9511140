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

// The arrows with Ctrl held: xterm's modifier parameter ("ESC [ 1 ; 5 C",
// 1 + the sum of 1 Shift, 2 Alt, 4 Ctrl), early xterm's digit in SS3 form
// ("ESC O 5 C"), and rxvt's small letters after SS3 ("ESC O d").
KeyName with_ctrl(KeyName name) {
  if (name == KeyName::left) return KeyName::ctrl_left;
  if (name == KeyName::right) return KeyName::ctrl_right;
  return name;
}

bool modifier_has_ctrl(std::string_view digits) {
  int modifier = 0;
  for (const char c : digits) {
    if (!is_digit(c) || modifier > 99) return false;
    modifier = modifier * 10 + (c - '0');
  }
  return modifier >= 1 && ((modifier - 1) & 4) != 0;
}

// The modifier is the last parameter, after a ';' in CSI form; SS3 form
// carries it alone.
bool ctrl_held(std::string_view parameters) {
  const size_t semicolon = parameters.rfind(';');
  return modifier_has_ctrl(semicolon == std::string_view::npos ? parameters : parameters.substr(semicolon + 1));
}

// A number of a mouse report, at most five digits.
std::optional<int> report_number(std::string_view text) {
  if (text.empty() || text.size() > 5 || !all_digits(text)) return std::nullopt;
  int number = 0;
  for (const char c : text) number = number * 10 + (c - '0');
  return number;
}

// "ESC [ < button ; x ; y" then M or m; nullopt where the parameters are
// not three numbers.
std::optional<MouseReport> mouse_report(std::string_view parameters, char final_byte) {
  if (parameters.empty() || parameters[0] != '<' || (final_byte != 'M' && final_byte != 'm')) return std::nullopt;
  const std::string_view numbers = parameters.substr(1);
  const size_t first = numbers.find(';');
  const size_t second = first == std::string_view::npos ? first : numbers.find(';', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::optional<int> button = report_number(numbers.substr(0, first));
  const std::optional<int> x = report_number(numbers.substr(first + 1, second - first - 1));
  const std::optional<int> y = report_number(numbers.substr(second + 1));
  if (!button || !x || !y) return std::nullopt;
  return MouseReport{*button, *x, *y, final_byte == 'm'};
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

// The state of a private mode, "ESC [ ? mode ; state $ y" (DECRPM).
std::optional<ModeReport> mode_report(std::string_view parameters, char final_byte) {
  if (final_byte != 'y' || parameters.size() < 4 || parameters[0] != '?' || parameters.back() != '$') {
    return std::nullopt;
  }
  const std::string_view numbers = parameters.substr(1, parameters.size() - 2);
  const size_t semicolon = numbers.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  const std::optional<int> mode = report_number(numbers.substr(0, semicolon));
  const std::optional<int> state = report_number(numbers.substr(semicolon + 1));
  if (!mode || !state) return std::nullopt;
  return ModeReport{*mode, *state};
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

// The report of a change of the colour theme: dark (1) or light (2).
bool is_theme_report(std::string_view parameters, char final_byte) {
  return final_byte == 'n' && (parameters == "?997;1" || parameters == "?997;2");
}

// Each kind of result sets only its own fields; the rest keep their
// defaults.
DecodedKey key_of(Key key, size_t length) {
  DecodedKey decoded;
  decoded.key = key;
  decoded.length = length;
  return decoded;
}
DecodedKey named(KeyName name, size_t length) { return key_of(Key::named(name), length); }
DecodedKey answer_of(size_t length) {
  DecodedKey decoded;
  decoded.length = length;
  decoded.answer = true;
  return decoded;
}
DecodedKey escape_alone() { return named(KeyName::escape, 1); }

// The first bytes of a sequence (or of a string) too long for any key or
// answer, dropped.
DecodedKey cut_off(size_t length, bool string) {
  DecodedKey decoded;
  decoded.length = length;
  decoded.cut = true;
  decoded.string = string;
  return decoded;
}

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
  if (i == kLongestSequence) return cut_off(kLongestSequence, false);
  if (i == bytes.size()) return complete ? std::optional(named(KeyName::unknown, i)) : std::nullopt;
  const char final_byte = bytes[i];
  // A control byte inside the sequence ends it unfinished; the byte itself
  // is left for the next key.
  if (!is_final_byte(static_cast<unsigned char>(final_byte)) && final_byte != '$') return named(KeyName::unknown, i);
  const std::string_view parameters = bytes.substr(2, i - 2);
  if (is_answer(parameters, final_byte)) {
    DecodedKey answer = answer_of(i + 1);
    answer.mode = mode_report(parameters, final_byte);
    answer.theme_changed = is_theme_report(parameters, final_byte);
    return answer;
  }
  if (const std::optional<MouseReport> mouse = mouse_report(parameters, final_byte)) {
    DecodedKey report;
    report.length = i + 1;
    report.mouse = mouse;
    return report;
  }
  if (is_numbered_key_end(final_byte)) return named(key_of_number(parameters), i + 1);
  const KeyName name = key_of_letter(final_byte);
  return named(ctrl_held(parameters) ? with_ctrl(name) : name, i + 1);
}

// SS3 keys may carry a modifier digit before the final letter ("ESC O 5 C").
std::optional<DecodedKey> decode_ss3(std::string_view bytes, bool complete) {
  const size_t end = std::min(bytes.size(), kLongestSequence);
  size_t i = 2;
  while (i < end && (is_digit(bytes[i]) || bytes[i] == ';')) ++i;
  if (i == kLongestSequence) return cut_off(kLongestSequence, false);
  if (i == bytes.size()) return complete ? std::optional(named(KeyName::unknown, i)) : std::nullopt;
  if (!is_final_byte(static_cast<unsigned char>(bytes[i]))) return named(KeyName::unknown, i);
  const bool rxvt_ctrl = bytes[i] == 'c' || bytes[i] == 'd';
  const KeyName name = key_of_letter(bytes[i]);
  return named(rxvt_ctrl || ctrl_held(bytes.substr(2, i - 2)) ? with_ctrl(name) : name, i + 1);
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
  if (i == kLongestString) return cut_off(kLongestString, true);
  if (i == bytes.size()) return complete ? std::optional(answer_of(i)) : std::nullopt;
  if (bytes[i] == kBell) return answer_of(i + 1);
  if (i + 1 == bytes.size()) return complete ? std::optional(answer_of(i)) : std::nullopt;
  return answer_of(bytes[i + 1] == kStringTerminatorEnd ? i + 2 : i);
}

}  // namespace

std::optional<DecodedKey> decode_key(std::string_view bytes, bool complete) {
  if (bytes[0] != kEscape) return key_of(Key::of(static_cast<unsigned char>(bytes[0])), 1);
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
