#include "common/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace splane {
namespace {

struct FormCase {
  float value;
  const char* text;
};

TEST(FreeForm, MatchesTheScreenForm) {
  const FormCase cases[] = {
      {0.0f, " 0"},
      {1e7f, " 1E+07"},
      {1e-7f, " .0000001"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {12345678.0f, " 1.234568E+07"},
      {1234567.0f, " 1234567"},
      {123456.7f, " 123456.7"},
      {0.1f, " .1"},
      {1.0f / 3.0f, " .3333333"},
      {-2.0f, "-2"},
      {100.0f, " 100"},
      {1e-8f, " 1E-08"},
      {0.00001234f, " 1.234E-05"},
      {1.5e-7f, " 1.5E-07"},
      {3.4028235e38f, " 3.402823E+38"},
      {-1234.5f, "-1234.5"},
      {2.0f / 3.0f, " .6666667"},
      {9999999.0f, " 9999999"},
      {1e8f, " 1E+08"},
      {0.25f, " .25"},
      {-1e-10f, "-1E-10"},
      {1.1f, " 1.1"},
      {16777216.0f, " 1.677722E+07"},
      // Exactly halfway between two seven-digit roundings: to the even digit.
      {12345675.0f, " 1.234568E+07"},
      {12345665.0f, " 1.234566E+07"},
      {-9999999.5f, "-1E+07"},
      {9999998.5f, " 9999998"},
  };
  for (const auto& c : cases) EXPECT_EQ(free_form(Real(double(c.value))), c.text) << c.value;
}

// The free form by its rules from printf's "%.6e", the exact decimal
// expansion rounded to seven significant digits, with the text joined a
// piece at a time: what free_form must give for every value.
std::string free_form_by_printf(float value) {
  const double v = value;
  const std::string sign = v < 0 ? "-" : " ";
  if (v == 0.0) return sign + "0";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(v));
  std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 6);
  const int exponent = std::atoi(buffer + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  const int e = exponent - (n - 1);
  if (std::abs(e) <= 7 && n + e <= 7) {
    if (e >= 0) return sign + digits + std::string(e, '0');
    if (n + e > 0) return sign + digits.substr(0, n + e) + "." + digits.substr(n + e);
    return sign + "." + std::string(-(n + e), '0') + digits;
  }
  const int shown = e + n - 1;
  std::string text = sign + digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + "E" + (shown < 0 ? "-" : "+");
  if (std::abs(shown) < 10) text += "0";
  return text + std::to_string(std::abs(shown));
}

// Every kind of float: the ends of the range, subnormals, each power of ten
// and its neighbours, random bit patterns over the whole range and random
// values of the sizes a plot reads out.
std::vector<float> many_floats() {
  std::vector<float> values = {FLT_MAX,    -FLT_MAX,    FLT_MIN,     1e-45f,   -1e-45f,  1e-40f,
                               9999999.5f, 99999.995f,  0.99999995f, 1e7f - 1, 1e7f + 1, 1.0000001f,
                               1e-7f,      9.99999e-8f, 1e-38f,      0.05f,    1e-22f,   1e-23f};
  for (int p = -45; p <= 38; ++p) {
    const float power = std::pow(10.0f, float(p));
    for (const float f : {power, std::nextafter(power, 0.0f), std::nextafter(power, FLT_MAX), 5 * power}) {
      if (std::isfinite(f)) values.push_back(f);
    }
  }
  std::mt19937 random(1234);
  for (int i = 0; i < 50000; ++i) {
    const std::uint32_t bits = static_cast<std::uint32_t>(random());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f)) values.push_back(f);
  }
  for (int i = 0; i < 20000; ++i) values.push_back(std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(random));
  // Integers of eight digits ending in 5 lie exactly halfway between two
  // seven-digit roundings.
  for (int i = 0; i < 2000; ++i) {
    values.push_back(float(10 * std::uniform_int_distribution<int>(1000000, 1677720)(random) + 5));
  }
  return values;
}

TEST(FreeForm, EveryValueIsWrittenAsItsRulesSay) {
  for (const float value : many_floats()) {
    ASSERT_EQ(free_form(Real(double(value))), free_form_by_printf(value)) << std::hexfloat << value;
  }
}

// The exponent picture by its rules from printf's "%.3e": the sign's
// position, one digit, the point, three decimals, "E", the exponent's sign
// and at least two digits.
std::string exponent_picture_by_printf(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3e", std::fabs(double(value)));
  const std::string_view text(buffer);
  const size_t e = text.find('e');
  std::string exponent(text.substr(e + 2));
  while (exponent.size() > 2 && exponent.front() == '0') exponent.erase(0, 1);
  return std::string(value < 0 ? "-" : " ") + std::string(text.substr(0, e)) + "E" + text[e + 1] + exponent;
}

TEST(Picture, EveryValueIsWrittenAsTheExponentPictureSays) {
  for (const float value : many_floats()) {
    if (value == 0.0f) continue;
    ASSERT_EQ(format_picture("##.###^^^^", Real(double(value))), exponent_picture_by_printf(value))
        << std::hexfloat << value;
  }
}

struct PictureCase {
  const char* picture;
  float value;
  const char* text;
};

TEST(Picture, FillsItsFixedWidth) {
  const PictureCase cases[] = {
      {"##.###^^^^", 123.4f, " 1.234E+02"},
      {"##.###^^^^", -0.000123456f, "-1.235E-04"},
      {"##.###^^^^", 0.0f, " 0.000E+00"},
      {"##.###^^^^", 0.70710678f, " 7.071E-01"},
      {"##.###^^^^", 1000.0f, " 1.000E+03"},
      {"##.###^^^^", 9.9996f, " 1.000E+01"},
      {"####.##", -45.0f, " -45.00"},
      {"####.##", 90.0f, "  90.00"},
      {"####.##", 225.0f, " 225.00"},
      {"####.##", 12345.678f, "%12345.68"},
      {"####.##", 0.5f, "   0.50"},
      {"####.##", -90.0f, " -90.00"},
      {"####.##", 9999.996f, "%10000.00"},
      {"####.##", -999.99f, "-999.99"},
      // Exactly halfway: to the even digit, as printf rounds.
      {"##.###^^^^", 1.0625f, " 1.062E+00"},
      {"##.###^^^^", 1.1875f, " 1.188E+00"},
      {"##.###^^^^", 12345.0f, " 1.234E+04"},
      {"##.###^^^^", -12355.0f, "-1.236E+04"},
      {"##.###^^^^", 99995.0f, " 1.000E+05"},
      {"##.###^^^^", 1e-30f, " 1.000E-30"},
      {"##.###^^^^", FLT_MAX, " 3.403E+38"},
      {"##.###^^^^", 1e-45f, " 1.401E-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_picture(c.picture, Real(double(c.value))), c.text) << c.value;
}

}  // namespace
}  // namespace splane
