#include "machine/terminal/terminal_answers.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "machine/keyboard/key_decoder.h"
#include "machine/pictures/kitty.h"
#include "machine/terminal/escape_sequences.h"

namespace splane {
namespace {

constexpr int kSixelAttribute = 4;
constexpr int kCellSizeReport = 6;
constexpr int kTextAreaReport = 4;
// The graphics attributes' item of the sixel image's largest size, and
// their status of success.
constexpr int kSixelGeometryItem = 2;
constexpr int kGraphicsAttributeDone = 0;
// A private mode's report: set (1) or reset (2) means the terminal knows it.
constexpr int kSynchronizedOutputMode = 2026;
constexpr int kThemeReportsMode = 2031;
constexpr int kModeSet = 1;
constexpr int kModeReset = 2;
// The colour reports: OSC 10 the foreground, OSC 11 the background.
constexpr std::string_view kForegroundReport = "\x1b]10;";
constexpr std::string_view kBackgroundReport = "\x1b]11;";
// Larger pictures than this are taken for a garbled answer.
constexpr int kLargestArea = 100000;
// Larger cells than this are taken for a garbled answer.
constexpr int kLargestCell = 1000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The numbers of a parameter list "n;n;...", an empty field read as 0;
// nullopt if anything but digits and semicolons is in it.
std::optional<std::vector<int>> numbers_of(std::string_view parameters) {
  std::vector<int> numbers(1, 0);
  for (const char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (is_digit(c) && numbers.back() <= 9999) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    } else if (!is_digit(c)) {
      return std::nullopt;
    }
  }
  return numbers;
}

int hex_digit(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One component of an X colour, 1 to 4 hex digits, scaled to 8 bits.
std::optional<std::uint8_t> colour_component(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  unsigned value = 0;
  for (const char c : digits) {
    const int digit = hex_digit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  const unsigned largest = (1u << (4 * digits.size())) - 1;
  return static_cast<std::uint8_t>((value * 255 + largest / 2) / largest);
}

// "rgb:RRRR/GGGG/BBBB", as terminals report a colour.
std::optional<Colour> colour_of(std::string_view text) {
  if (!text.starts_with("rgb:")) return std::nullopt;
  text.remove_prefix(4);
  std::uint8_t levels[3] = {};
  for (int k = 0; k < 3; ++k) {
    const size_t slash = k < 2 ? text.find('/') : text.size();
    if (slash == std::string_view::npos) return std::nullopt;
    const std::optional<std::uint8_t> level = colour_component(text.substr(0, slash));
    if (!level) return std::nullopt;
    levels[k] = *level;
    text.remove_prefix(k < 2 ? slash + 1 : slash);
  }
  return Colour{levels[0], levels[1], levels[2]};
}

// A colour report: OSC 10 or 11, the colour, and ST or BEL.
void note_colour_report(std::string_view sequence, TerminalAnswers& answers) {
  const bool foreground = sequence.starts_with(kForegroundReport);
  if (!foreground && !sequence.starts_with(kBackgroundReport)) return;
  sequence.remove_prefix(kForegroundReport.size());
  if (sequence.ends_with(kStringTerminator)) {
    sequence.remove_suffix(kStringTerminator.size());
  } else if (sequence.ends_with('\a')) {
    sequence.remove_suffix(1);
  } else {
    return;  // broken off
  }
  const std::optional<Colour> colour = colour_of(sequence);
  if (!colour) return;
  (foreground ? answers.foreground : answers.background) = colour;
}

// A string answer: ESC _, its text, and ESC \ where it came whole. The
// kitty graphics protocol's answers start with G.
void note_string_answer(std::string_view sequence, TerminalAnswers& answers) {
  if (sequence.starts_with("\x1b]")) {
    note_colour_report(sequence, answers);
    return;
  }
  // Broken off, or not of the kitty graphics protocol: nothing to read in it.
  if (!sequence.starts_with(kKittyCommandStart) || !sequence.ends_with(kStringTerminator)) return;
  // One after the device attributes came too late: the choice is made.
  if (answers.device_attributes) return;
  const std::string_view text = sequence.substr(kKittyCommandStart.size(),
                                                sequence.size() - kKittyCommandStart.size() - kStringTerminator.size());
  if (is_kitty_query_ok(text)) answers.kitty = true;
}

// One whole answer: ESC [, its parameters, its final byte; or a string.
void note_answer(std::string_view sequence, TerminalAnswers& answers) {
  if (!sequence.starts_with(kControlSequenceIntroducer)) {
    note_string_answer(sequence, answers);
    return;
  }
  const char final_byte = sequence.back();
  const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  if (final_byte == 'c' && parameters[0] == '?') {
    const std::optional<std::vector<int>> attributes = numbers_of(parameters.substr(1));
    if (!attributes) return;
    answers.device_attributes = true;
    // The first number is the terminal's class; the attributes follow it.
    for (size_t k = 1; k < attributes->size(); ++k) {
      if ((*attributes)[k] == kSixelAttribute) answers.sixel = true;
    }
    return;
  }
  if (final_byte == 'S' && parameters[0] == '?') {
    const std::optional<std::vector<int>> report = numbers_of(parameters.substr(1));
    if (!report || report->size() != 4 || (*report)[0] != kSixelGeometryItem ||
        (*report)[1] != kGraphicsAttributeDone) {
      return;
    }
    const int width = (*report)[2];
    const int height = (*report)[3];
    if (width < 1 || height < 1 || width > kLargestArea || height > kLargestArea) return;
    answers.sixel_limit = PixelSize{width, height};
    return;
  }
  if (final_byte == 'y' && parameters[0] == '?' && parameters.ends_with('$')) {
    const std::optional<std::vector<int>> report = numbers_of(parameters.substr(1, parameters.size() - 2));
    if (!report || report->size() != 2) return;
    const bool known = (*report)[1] == kModeSet || (*report)[1] == kModeReset;
    if ((*report)[0] == kSynchronizedOutputMode) answers.synchronized_output = known;
    if ((*report)[0] == kThemeReportsMode) answers.theme_reports = known;
    return;
  }
  if (final_byte != 't') return;
  const std::optional<std::vector<int>> report = numbers_of(parameters);
  if (!report || report->size() != 3) return;
  const int height = (*report)[1];
  const int width = (*report)[2];
  if ((*report)[0] == kTextAreaReport) {
    if (height < 1 || width < 1 || height > kLargestArea || width > kLargestArea) return;
    answers.text_area = PixelSize{width, height};
    return;
  }
  if ((*report)[0] != kCellSizeReport) return;
  if (height < 1 || width < 1 || height > kLargestCell || width > kLargestCell) return;
  answers.cell = CellSize{width, height};
}

}  // namespace

void take_terminal_answers(std::string& bytes, TerminalAnswers& answers) {
  size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != kEscape) {
      ++i;
      continue;
    }
    const std::optional<DecodedKey> decoded = decode_key(std::string_view(bytes).substr(i), false);
    if (!decoded) return;  // the rest is still on its way
    // A report of a change of theme is the keyboard's to hand on, like a key.
    if (!decoded->answer || decoded->theme_changed) {
      i += decoded->length;
      continue;
    }
    note_answer(std::string_view(bytes).substr(i, decoded->length), answers);
    bytes.erase(i, decoded->length);
  }
}

}  // namespace splane
