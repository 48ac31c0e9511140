/*
 * Checks the angle by direct calls, then the printed list by reading screen cells back from a
 * scripted console. The console tests fill single rows of an otherwise zero table and print them
 * by index, so reading the wrong row would show as zeros or stale values. No input is scripted,
 * because the list only prints.
 */
#include "complex/data_list.h"

#include <gtest/gtest.h>

#include "common/testing/stage_console.h"

namespace splane::complex {
namespace {

const Real kPi = single_precision_pi();

// The cases cover the four quadrants, the axes and the origin. The last point lies just below the
// negative real axis: it must read about 180, the same as a point on the axis, and not jump to
// -180.
TEST(DataList, AngleRunsFromMinus90To270Degrees) {
  const struct {
    double x, y, degrees;
  } cases[] = {
      {0.5, -0.5, -45}, {1, 1, 45},  {-1, -1, 225}, {-1, 1, 135}, {0, 1, 90},
      {0, -1, -90},     {0, 0, -90}, {-2, 0, 180},  {3, 0, 0},    {-1, -1e-7, 180},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(data_list_angle(Real(c.x), Real(c.y), kPi).value(), c.degrees, 1e-4) << c.x << "," << c.y;
  }
}

TEST(DataList, PrintsGainFrequencyMagnitudeAndAngleInTheirPictures) {
  const struct {
    double gainK, re, im, w;
    const char *k, *wText, *r, *a;
  } cases[] = {
      {1, 0.5, -0.5, 1, " 1 ", " 1.000E+00", " 7.071E-01", " -45.00"},
      {1, -1, -1, 0.01, " 1 ", " 1.000E-02", " 1.414E+00", " 225.00"},
      {2, 0, 3, 123.4, " 2 ", " 1.234E+02", " 3.000E+00", "  90.00"},
      {-0.5, 0, -3, 95.5, "-.5 ", " 9.550E+01", " 3.000E+00", " -90.00"},
      {0, 0, 0, 7, " 0 ", " 7.000E+00", " 0.000E+00", " -90.00"},
      {1, -2, 0, 7, " 1 ", " 7.000E+00", " 2.000E+00", " 180.00"},
  };
  for (const auto& c : cases) {
    StageConsole stage("");
    stage.console().set_screen_mode(ScreenMode::graphics);
    LocusSetup setup;
    setup.gainK = Real(c.gainK);
    LocusTable table;
    // Only row 2 is filled, and the call below asks for index 2.
    table.rows[2] = LocusRow{Real(c.re), Real(c.im), Real(c.w)};
    data_list(stage.console(), setup, table, 2, kPi);
    EXPECT_EQ(stage.cells(11, 1, 10), "* Data :: ");
    EXPECT_EQ(stage.cells(13, 1, 5), "K =  ");
    // The gain is padded with blanks to five cells, so " 1 " is followed by two more. A text in
    // the cases may have at most five characters, or the count of blanks would wrap around.
    EXPECT_EQ(stage.cells(13, 6, 5), std::string(c.k) + std::string(5 - std::string(c.k).size(), ' ')) << c.k;
    EXPECT_EQ(stage.cells(14, 1, 16), std::string("w =  ") + c.wText + " ");
    EXPECT_EQ(stage.cells(15, 1, 16), std::string("R =  ") + c.r + " ");
    EXPECT_EQ(stage.cells(16, 1, 13), std::string("A =  ") + c.a + " ");
  }
}

TEST(DataList, EachCallOverwritesThePreviousValuesInPlace) {
  StageConsole stage("");
  stage.console().set_screen_mode(ScreenMode::graphics);
  LocusSetup setup;
  setup.gainK = Real(1.0);
  LocusTable table;
  table.rows[1] = LocusRow{Real(-1.0), Real(-1.0), Real(0.01)};
  table.rows[2] = LocusRow{Real(0.5), Real(-0.5), Real(1.0)};
  // Row 1 prints 1.000E-02 and 225.00 first. The second call must replace them without clearing
  // the screen, so a leftover digit would show in the cells compared below.
  data_list(stage.console(), setup, table, 1, kPi);
  data_list(stage.console(), setup, table, 2, kPi);
  EXPECT_EQ(stage.cells(14, 1, 16), "w =   1.000E+00 ");
  EXPECT_EQ(stage.cells(16, 1, 13), "A =   -45.00 ");
  // Nothing but the list is written: the rows between and after it stay empty.
  EXPECT_EQ(stage.cells(12, 1, 20), std::string(20, ' '));
  EXPECT_EQ(stage.cells(17, 1, 20), std::string(20, ' '));
}

}  // namespace
}  // namespace splane::complex
