// The rules by which input_values reads one line of values: items split at
// commas, numbers with blanks ignored inside them, texts trimmed or quoted,
// 16-bit integers rounded halves to even.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/real.h"

namespace splane {

enum class ValueKind { real, integer, text };

struct InputValue {
  Real number;       // real and integer kinds
  std::string text;  // text kind
};

enum class LineVerdict { accepted, redo, overflow };

struct ParsedLine {
  LineVerdict verdict = LineVerdict::redo;
  std::vector<InputValue> values;  // filled when accepted
};

ParsedLine parse_input_line(std::string_view line, std::span<const ValueKind> kinds);

// A number's text as the reader has scanned it (an optional sign, digits
// with at most one point, an optional exponent with digits) rounded once to
// single precision, or to double, exactly as strtof and strtod round it.
// std::from_chars reads it with the same rounding and far more cheaply; it
// takes no plus sign, and for a value beyond range or one that rounds to
// 0 it gives no value but reports it out of range, so strtof and strtod read
// those few (giving infinity, or 0).
float single_of_text(std::string_view number);
double double_of_text(std::string_view number);

// The number at the start of a text by the same rules (sign, digits, point,
// exponent, blanks ignored), whatever follows it; 0 when the text starts
// with no number. Stops with "Overflow" beyond single precision.
Real leading_number(std::string_view text);

}  // namespace splane
