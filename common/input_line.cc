#include "common/input_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace splane {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The item from `pos` up to the next comma or the end of the line.
std::string_view take_item(std::string_view line, size_t& pos) {
  const size_t start = pos;
  while (pos < line.size() && line[pos] != ',') ++pos;
  return line.substr(start, pos - start);
}

// The text with its blanks taken out: the text itself where it holds none,
// as a value read from a data file never does, else a copy in `storage`.
std::string_view without_blanks(std::string_view text, std::string& storage) {
  if (std::none_of(text.begin(), text.end(), is_blank)) return text;
  storage.clear();
  for (char c : text) {
    if (!is_blank(c)) storage.push_back(c);
  }
  return storage;
}

// The length of the number at the start of a text without blanks: sign,
// digits, point and exponent; `digits` counts the digits before the exponent.
size_t scan_number(std::string_view packed, size_t& digits) {
  size_t i = 0;
  digits = 0;
  if (i < packed.size() && (packed[i] == '+' || packed[i] == '-')) ++i;
  while (i < packed.size() && is_digit(packed[i])) ++i, ++digits;
  if (i < packed.size() && packed[i] == '.') {
    ++i;
    while (i < packed.size() && is_digit(packed[i])) ++i, ++digits;
  }
  if (digits > 0 && i < packed.size() && (packed[i] == 'E' || packed[i] == 'e')) {
    ++i;
    if (i < packed.size() && (packed[i] == '+' || packed[i] == '-')) ++i;
    while (i < packed.size() && is_digit(packed[i])) ++i;
  }
  return i;
}

// The text of a scanned number: "0" when it has no digits; an exponent
// without digits ("1E", "1E+") reads as no exponent.
std::string_view number_text(std::string_view scanned, size_t digits) {
  if (digits == 0) return "0";
  while (!scanned.empty() &&
         (scanned.back() == 'E' || scanned.back() == 'e' || scanned.back() == '+' || scanned.back() == '-')) {
    scanned.remove_suffix(1);
  }
  return scanned;
}

// A number item: sign, digits, point and exponent, with blanks anywhere
// ignored; empty reads as 0. Gives the number's text, in `item` or in
// `storage`, or false when anything else is there.
bool read_number(std::string_view item, std::string& storage, std::string_view& number) {
  const std::string_view packed = without_blanks(item, storage);
  size_t digits = 0;
  const size_t length = scan_number(packed, digits);
  if (length != packed.size()) return false;
  number = number_text(packed, digits);
  return true;
}

// A number's text as std::from_chars reads it: without a plus sign.
std::string_view unsigned_or_negative(std::string_view number) {
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  return number;
}

// A text item: blanks trimmed, or the part between double quotes, which may
// hold commas; after a closing quote only blanks may stand before the comma.
bool read_text(std::string_view line, size_t& pos, std::string& text) {
  while (pos < line.size() && is_blank(line[pos])) ++pos;
  if (pos < line.size() && line[pos] == '"') {
    const size_t close = line.find('"', pos + 1);
    if (close == std::string_view::npos) {
      text = std::string(line.substr(pos + 1));
      pos = line.size();
      return true;
    }
    text = std::string(line.substr(pos + 1, close - pos - 1));
    pos = close + 1;
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    return pos == line.size() || line[pos] == ',';
  }
  std::string_view item = take_item(line, pos);
  while (!item.empty() && is_blank(item.front())) item.remove_prefix(1);
  while (!item.empty() && is_blank(item.back())) item.remove_suffix(1);
  text = std::string(item);
  return true;
}

}  // namespace

float single_of_text(std::string_view number) {
  const std::string_view text = unsigned_or_negative(number);
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size()) return value;
  return std::strtof(std::string(text).c_str(), nullptr);
}

double double_of_text(std::string_view number) {
  const std::string_view text = unsigned_or_negative(number);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size()) return value;
  return std::strtod(std::string(text).c_str(), nullptr);
}

ParsedLine parse_input_line(std::string_view line, std::span<const ValueKind> kinds) {
  ParsedLine parsed;
  size_t pos = 0;
  for (size_t k = 0; k < kinds.size(); ++k) {
    if (k > 0) {
      if (pos >= line.size()) return parsed;  // fewer items than asked
      ++pos;                                  // the comma
    }
    InputValue value;
    if (kinds[k] == ValueKind::text) {
      if (!read_text(line, pos, value.text)) return parsed;
    } else {
      std::string storage;
      std::string_view number;
      if (!read_number(take_item(line, pos), storage, number)) return parsed;
      // Rounded once, straight from the decimal text, to the stored kind.
      const double stored =
          kinds[k] == ValueKind::integer ? std::nearbyint(double_of_text(number)) : double(single_of_text(number));
      const bool fits =
          kinds[k] == ValueKind::integer ? (stored >= -32768.0 && stored <= 32767.0) : std::isfinite(stored);
      if (!fits) {
        parsed.verdict = LineVerdict::overflow;
        return parsed;
      }
      value.number = Real(stored);
    }
    parsed.values.push_back(std::move(value));
  }
  if (pos < line.size()) return parsed;  // more items than asked
  parsed.verdict = LineVerdict::accepted;
  return parsed;
}

Real leading_number(std::string_view text) {
  std::string storage;
  const std::string_view packed = without_blanks(text, storage);
  size_t digits = 0;
  const size_t length = scan_number(packed, digits);
  return Real(double(single_of_text(number_text(packed.substr(0, length), digits))));
}

}  // namespace splane
