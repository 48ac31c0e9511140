#include "machine/terminal/terminal_answers.h"

#include <string_view>
#include <vector>

#include "machine/keyboard/key_decoder.h"
#include "machine/pictures/kitty.h"
#include "machine/terminal/escape_sequences.h"

namespace splane {
namespace {

constexpr int kSixelAttribute = 4;
constexpr int kCellSizeReport = 6;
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

// A string answer: ESC _, its text, and ESC \ where it came whole. The
// kitty graphics protocol's answers start with G.
void note_string_answer(std::string_view sequence, TerminalAnswers& answers) {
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
  if (final_byte != 't') return;
  const std::optional<std::vector<int>> report = numbers_of(parameters);
  if (!report || report->size() != 3 || (*report)[0] != kCellSizeReport) return;
  const int height = (*report)[1];
  const int width = (*report)[2];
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
    if (!decoded->answer) {
      i += decoded->length;
      continue;
    }
    note_answer(std::string_view(bytes).substr(i, decoded->length), answers);
    bytes.erase(i, decoded->length);
  }
}

}  // namespace splane
