#include "common/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace splane {
namespace {

// The magnitude rounded to `digits` significant digits as a digit string and
// the decimal exponent of its first digit.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The decimal expansions below are exact and rounded as printf rounds them
// ("%.*e", "%.*f"); std::to_chars makes them without the cost of parsing
// a format.
Decimal significant_digits(double magnitude, int digits) {
  char buffer[64];
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, digits - 1).ptr;
  const char* p = buffer;
  Decimal d;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') d.digits.push_back(*p);
  }
  d.exponent = (p != end) ? std::atoi(std::string(p + 1, end).c_str()) : 0;
  return d;
}

std::string two_digit_exponent(int e) {
  std::string s = e < 0 ? "-" : "+";
  const int magnitude = std::abs(e);
  if (magnitude < 10) s.push_back('0');
  s += std::to_string(magnitude);
  return s;
}

}  // namespace

std::string free_form(Real value) {
  const double v = value.value();
  std::string text = v < 0 ? "-" : " ";
  if (v == 0.0) return text + "0";
  Decimal d = significant_digits(std::fabs(v), 7);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent - (n - 1);  // value = D * 10^e
  if (std::abs(e) <= 7 && n + e <= 7) {
    if (e >= 0) return text + d.digits + std::string(e, '0');
    if (n + e > 0) return text + d.digits.substr(0, n + e) + "." + d.digits.substr(n + e);
    return text + "." + std::string(-(n + e), '0') + d.digits;
  }
  text.push_back(d.digits[0]);
  if (n > 1) text.append(".").append(d.digits, 1);
  return text + "E" + two_digit_exponent(e + n - 1);
}

std::string format_picture(std::string_view picture, Real value) {
  const double v = value.value();
  const size_t point = picture.find('.');
  const bool with_exponent = picture.find("^^^^") != std::string_view::npos;
  const std::string_view before = picture.substr(0, point == std::string_view::npos ? picture.find('^') : point);
  int decimals = 0;
  if (point != std::string_view::npos) {
    for (size_t i = point + 1; i < picture.size() && picture[i] == '#'; ++i) ++decimals;
  }
  const int width_before = static_cast<int>(before.size());

  if (with_exponent) {
    // The first position holds the sign; the rest hold the digits before the point.
    const int lead = width_before - 1 > 0 ? width_before - 1 : 1;
    std::string mantissa;
    int exponent = 0;
    if (v != 0.0) {
      const Decimal d = significant_digits(std::fabs(v), lead + decimals);
      mantissa = d.digits;
      exponent = d.exponent - (lead - 1);
    } else {
      mantissa = std::string(lead + decimals, '0');
    }
    std::string text(1, v < 0 ? '-' : ' ');
    text.append(mantissa, 0, lead);
    if (point != std::string_view::npos) text.append(".").append(mantissa, lead);
    return text + "E" + two_digit_exponent(exponent);
  }

  // Room for every digit of the largest double and the picture's decimals.
  char buffer[512];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::fixed, decimals).ptr;
  std::string digits(static_cast<const char*>(buffer), end);
  if (point != std::string_view::npos && decimals == 0) digits += ".";
  const bool is_zero = digits.find_first_not_of("0.") == std::string::npos;
  std::string text = (v < 0 && !is_zero ? "-" : "") + digits;
  const size_t width = picture.size();
  if (text.size() > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace splane
