/*
 * Compares free_form and format_picture with exact expected texts, blanks and signs included. The
 * values are chosen near the points where the form changes, such as the switch to an exponent or a
 * result too wide for its picture.
 */
#include "common/number_format.h"

#include <gtest/gtest.h>

namespace splane {
namespace {

struct FormCase {
  float value;
  const char* text;
};

TEST(FreeForm, MatchesTheScreenForm) {
  // 9999999 is the last whole number shown plain; 16777216 needs 8 digits, so it is rounded to 7
  // and gets an exponent.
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
  };
  for (const auto& c : cases) EXPECT_EQ(free_form(Real(double(c.value))), c.text) << c.value;
}

struct PictureCase {
  const char* picture;
  float value;
  const char* text;
};

TEST(Picture, FillsItsFixedWidth) {
  // Rounding can change the width: 9999.996 becomes 10000.00, 8 characters for 7 places, and gets
  // the "%". -999.99 fills its 7 places exactly and still fits.
  const PictureCase cases[] = {
      {"##.###^^^^", 123.4f, " 1.234E+02"},  {"##.###^^^^", -0.000123456f, "-1.235E-04"},
      {"##.###^^^^", 0.0f, " 0.000E+00"},    {"##.###^^^^", 0.70710678f, " 7.071E-01"},
      {"##.###^^^^", 1000.0f, " 1.000E+03"}, {"##.###^^^^", 9.9996f, " 1.000E+01"},
      {"####.##", -45.0f, " -45.00"},        {"####.##", 90.0f, "  90.00"},
      {"####.##", 225.0f, " 225.00"},        {"####.##", 12345.678f, "%12345.68"},
      {"####.##", 0.5f, "   0.50"},          {"####.##", -90.0f, " -90.00"},
      {"####.##", 9999.996f, "%10000.00"},   {"####.##", -999.99f, "-999.99"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_picture(c.picture, Real(double(c.value))), c.text) << c.value;
}

}  // namespace
}  // namespace splane
