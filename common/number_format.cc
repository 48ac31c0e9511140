#include "common/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace splane {
namespace {

// The magnitude rounded to `digits` significant digits as a digit string and
// the decimal exponent of its first digit.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The decimal expansions below are exact and rounded as printf rounds them
// ("%.*e", "%.*f"): to nearest, a tie to the even digit.
Decimal significant_digits_by_library(double magnitude, int digits) {
  char buffer[64];
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, digits - 1).ptr;
  // "d.ddde+XX", or "de+XX" for a single digit.
  const char* const start = buffer;
  const char* const e = std::find(start, end, 'e');
  // The first digit and those after the point, without the point.
  char shown[sizeof buffer];
  char* last = shown;
  *last++ = *start;
  if (e - start > 2) last = std::copy(start + 2, e, last);
  Decimal d;
  d.digits.assign(shown, last);
  if (e != end) std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, d.exponent);
  return d;
}

// Wide enough for the exact value of a float scaled by a power of ten over
// most of the float range.
__extension__ using Wide = unsigned __int128;

// The integers below stay under 2^126, so twice a remainder still fits.
constexpr int kMostBits = 126;
constexpr int kMostPowerOfTen = 38;

constexpr std::array<Wide, kMostPowerOfTen + 1> kPowersOfTen = [] {
  std::array<Wide, kMostPowerOfTen + 1> powers{};
  Wide p = 1;
  for (Wide& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

int bit_length(Wide value) {
  const auto upper = static_cast<std::uint64_t>(value >> 64);
  if (upper != 0) return 128 - std::countl_zero(upper);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// value * factor when the product stays under 2^kMostBits.
bool scale_by(Wide& value, Wide factor) {
  if (bit_length(value) + bit_length(factor) > kMostBits) return false;
  value *= factor;
  return true;
}

// The same digits from integers: the magnitude is m * 2^e exactly, and
// scaled to `digits` digits before the point it is the quotient of two
// integers, whose remainder decides the rounding exactly. Several times
// cheaper than the library's general expansion. Empty where an integer
// would not fit: at seven digits, values below about 1e-22, or a double
// with more bits than a float at the far ends of its range.
std::optional<Decimal> significant_digits_exact(double magnitude, int digits) {
  if (digits < 1 || digits > 18 || !(magnitude > 0) || !std::isfinite(magnitude)) return std::nullopt;
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>(bits >> 52);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e = -1074;
  if (biased != 0) {
    m |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  const int zeros = std::countr_zero(m);
  m >>= zeros;
  e += zeros;
  // floor(log10 2^k) for k = floor(log2 magnitude): the decimal exponent of
  // the first digit, or one less.
  const int binary_exponent = e + 63 - std::countl_zero(m);
  int exponent = (binary_exponent * 78913) >> 18;
  const auto low = static_cast<std::uint64_t>(kPowersOfTen[static_cast<size_t>(digits - 1)]);
  const std::uint64_t high = low * 10;
  for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
    // magnitude / 10^q has `digits` digits before the point.
    const int q = exponent - (digits - 1);
    if (std::abs(q) > kMostPowerOfTen || e > kMostBits || -e > kMostBits) return std::nullopt;
    Wide numerator = m;
    Wide denominator = 1;
    if (e >= 0 && !scale_by(numerator, Wide{1} << e)) return std::nullopt;
    if (e < 0) denominator <<= -e;
    if (q >= 0 && !scale_by(denominator, kPowersOfTen[static_cast<size_t>(q)])) return std::nullopt;
    if (q < 0 && !scale_by(numerator, kPowersOfTen[static_cast<size_t>(-q)])) return std::nullopt;
    // Where the denominator is a power of two, the division is a shift.
    const Wide quotient = q <= 0 ? numerator >> (e < 0 ? -e : 0) : numerator / denominator;
    if (quotient >= high) continue;
    const Wide twice_remainder = 2 * (numerator - quotient * denominator);
    auto scaled = static_cast<std::uint64_t>(quotient);
    if (twice_remainder > denominator || (twice_remainder == denominator && scaled % 2 == 1)) ++scaled;
    Decimal d;
    d.exponent = exponent;
    if (scaled == high) {
      scaled = low;
      ++d.exponent;
    }
    // Exactly `digits` of them, the last first.
    d.digits.resize(static_cast<size_t>(digits));
    for (size_t i = d.digits.size(); i-- > 0; scaled /= 10) d.digits[i] = static_cast<char>('0' + scaled % 10);
    return d;
  }
  return std::nullopt;
}

Decimal significant_digits(double magnitude, int digits) {
  if (std::optional<Decimal> d = significant_digits_exact(magnitude, digits)) return std::move(*d);
  return significant_digits_by_library(magnitude, digits);
}

// The exponent as the screen shows it: its sign and at least two digits,
// written at `out`; returns the end.
char* put_exponent(char* out, int e) {
  *out++ = e < 0 ? '-' : '+';
  const int magnitude = std::abs(e);
  if (magnitude < 10) *out++ = '0';
  return std::to_chars(out, out + 8, magnitude).ptr;
}

}  // namespace

std::string free_form(Real value) {
  const double v = value.value();
  // The text is put together here and copied into its string once. At most
  // a sign, a point, seven digits and their leading zeros, or a sign, seven
  // digits, a point, "E" and a signed exponent of up to three digits.
  char text[24];
  char* out = text;
  *out++ = v < 0 ? '-' : ' ';
  if (v == 0.0) {
    *out++ = '0';
    return std::string(text, out);
  }
  Decimal d = significant_digits(std::fabs(v), 7);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent - (n - 1);  // value = D * 10^e
  const char* const digits = d.digits.data();
  if (std::abs(e) <= 7 && n + e <= 7) {
    if (e >= 0) {
      out = std::copy_n(digits, n, out);
      out = std::fill_n(out, e, '0');
    } else if (n + e > 0) {
      out = std::copy_n(digits, n + e, out);
      *out++ = '.';
      out = std::copy(digits + n + e, digits + n, out);
    } else {
      *out++ = '.';
      out = std::fill_n(out, -(n + e), '0');
      out = std::copy_n(digits, n, out);
    }
    return std::string(text, out);
  }
  *out++ = digits[0];
  if (n > 1) {
    *out++ = '.';
    out = std::copy(digits + 1, digits + n, out);
  }
  *out++ = 'E';
  return std::string(text, put_exponent(out, e + n - 1));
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
    // The first position holds the sign; the rest hold the digits before the
    // point. The read-out at each cursor step takes this path, so the text is
    // put together in one string.
    const int lead = width_before - 1 > 0 ? width_before - 1 : 1;
    Decimal d;
    int exponent = 0;
    if (v != 0.0) {
      d = significant_digits(std::fabs(v), lead + decimals);
      exponent = d.exponent - (lead - 1);
    } else {
      d.digits.assign(static_cast<size_t>(lead) + static_cast<size_t>(decimals), '0');
    }
    std::string text;
    text.reserve(d.digits.size() + 8);
    text.push_back(v < 0 ? '-' : ' ');
    text.append(d.digits, 0, static_cast<size_t>(lead));
    if (point != std::string_view::npos) text.append(".").append(d.digits, static_cast<size_t>(lead));
    char e[16];
    e[0] = 'E';
    return text.append(e, put_exponent(e + 1, exponent));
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
