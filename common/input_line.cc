#include "common/input_line.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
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
// else a copy in `storage`.
std::string_view without_blanks(std::string_view text, std::string& storage) {
  if (std::none_of(text.begin(), text.end(), is_blank)) return text;
  storage.clear();
  for (char c : text) {
    if (!is_blank(c)) storage.push_back(c);
  }
  return storage;
}

// A number at the start of a text, scanned once with blanks anywhere in it
// skipped: an optional sign, digits with at most one point, an optional
// exponent with digits. Up to 19 digits are also gathered as one whole
// number with the power of ten that scales it, so that the short numbers of
// answers and data files need no second pass over their text.
struct ScannedNumber {
  size_t end = 0;     // just past the number's last character
  size_t digits = 0;  // the digits before the exponent
  bool negative = false;
  std::uint64_t significand = 0;  // the digits as one whole number, while at most 19
  long power = 0;                 // value = significand * 10^power
};

constexpr size_t kDigitsOfSignificand = 19;  // 10^19 - 1 still fits in 64 bits
// An exponent this large leaves the value to be read from its text, so it is
// only kept from growing further.
constexpr long kLargestExponent = 1'000'000;

// Where the next character other than a blank stands, from `pos` on.
size_t past_blanks(std::string_view text, size_t pos) {
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  return pos;
}

// Moves `pos` on over a run of digits with blanks among them, adding them
// to the number; the number ends after the last digit, not after blanks.
void take_digits(std::string_view text, size_t& pos, ScannedNumber& n) {
  std::uint64_t significand = n.significand;
  size_t digits = n.digits;
  size_t end = n.end;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (is_digit(c)) {
      if (digits < kDigitsOfSignificand) significand = significand * 10 + static_cast<unsigned>(c - '0');
      ++digits;
      end = pos + 1;
    } else if (!is_blank(c)) {
      break;
    }
  }
  n.significand = significand;
  n.digits = digits;
  n.end = end;
}

ScannedNumber scan_number(std::string_view text) {
  ScannedNumber n;
  size_t i = past_blanks(text, 0);
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    n.negative = text[i] == '-';
    n.end = ++i;
  }
  take_digits(text, i, n);
  const size_t whole_digits = n.digits;
  if ((i = past_blanks(text, i)) < text.size() && text[i] == '.') {
    n.end = ++i;
    take_digits(text, i, n);
  }
  n.power = -static_cast<long>(n.digits - whole_digits);
  if (n.digits > 0 && (i = past_blanks(text, i)) < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    n.end = ++i;
    bool exponent_negative = false;
    if ((i = past_blanks(text, i)) < text.size() && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      n.end = ++i;
    }
    long exponent = 0;
    for (; i < text.size(); ++i) {
      if (is_digit(text[i])) {
        exponent = std::min(exponent * 10 + (text[i] - '0'), kLargestExponent);
        n.end = i + 1;
      } else if (!is_blank(text[i])) {
        break;
      }
    }
    n.power += exponent_negative ? -exponent : exponent;
  }
  return n;
}

// The text of a scanned number without its blanks, in `storage`: "0" when it
// has no digits; an exponent without digits ("1E", "1E+") reads as no
// exponent.
std::string_view number_text(std::string_view text, const ScannedNumber& n, std::string& storage) {
  if (n.digits == 0) return "0";
  std::string_view scanned = without_blanks(text.substr(0, n.end), storage);
  while (!scanned.empty() &&
         (scanned.back() == 'E' || scanned.back() == 'e' || scanned.back() == '+' || scanned.back() == '-')) {
    scanned.remove_suffix(1);
  }
  return scanned;
}

// A significand up to 2^24 and a power of ten up to 10^10 are both exact in
// single precision, so one multiplication or division there rounds the
// exact value once, to nearest with ties to even, as strtof rounds it.
static_assert(FLT_EVAL_METHOD == 0, "single-precision operations must round to single precision");
constexpr std::uint64_t kExactSingleSignificand = std::uint64_t{1} << 24;
constexpr float kExactPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr long kLargestExactPower = 10;

// The scanned number rounded once to single precision; no digits read as 0.
float single_of_number(std::string_view text, const ScannedNumber& n) {
  if (n.digits == 0) return 0.0f;
  if (n.digits <= kDigitsOfSignificand && n.significand <= kExactSingleSignificand &&
      std::abs(n.power) <= kLargestExactPower) {
    const float significand = static_cast<float>(n.significand);
    const float scale = kExactPowersOfTen[std::abs(n.power)];
    const float magnitude = n.power < 0 ? significand / scale : significand * scale;
    return n.negative ? -magnitude : magnitude;
  }
  std::string storage;
  return single_of_text(number_text(text, n, storage));
}

// A number item: sign, digits, point and exponent, with blanks anywhere
// ignored; empty reads as 0. False when anything else is there.
bool read_number(std::string_view item, ScannedNumber& number) {
  number = scan_number(item);
  return std::all_of(item.begin() + static_cast<std::ptrdiff_t>(number.end), item.end(), is_blank);
}

// A number's text as std::from_chars reads it: without a plus sign.
std::string_view unsigned_or_negative(std::string_view number) {
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  return number;
}

// The whole text read by std::from_chars; none where it reads only part of
// it, or reports the value out of range.
template <typename Number>
std::optional<Number> whole_from_chars(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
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
  if (const std::optional<float> value = whole_from_chars<float>(text)) return *value;
  return std::strtof(std::string(text).c_str(), nullptr);
}

double double_of_text(std::string_view number) {
  const std::string_view text = unsigned_or_negative(number);
  if (const std::optional<double> value = whole_from_chars<double>(text)) return *value;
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
      const std::string_view item = take_item(line, pos);
      ScannedNumber number;
      if (!read_number(item, number)) return parsed;
      // Rounded once, straight from the decimal text, to the stored kind.
      std::string storage;
      const double stored = kinds[k] == ValueKind::integer
                                ? std::nearbyint(double_of_text(number_text(item, number, storage)))
                                : double(single_of_number(item, number));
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

Real leading_number(std::string_view text) { return Real(double(single_of_number(text, scan_number(text)))); }

}  // namespace splane
