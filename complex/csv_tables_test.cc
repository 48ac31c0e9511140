// The locus complex exports at each plot, read back and held against the
// data list of the same session and against G(jw) worked out in double.
#include "complex/csv_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "common/testing/csv_test_support.h"
#include "common/testing/scripted_session.h"
#include "common/testing/stage_console.h"
#include "common/testing/transcript_text.h"
#include "common/testing/typical_answers.h"
#include "complex/complex.h"

namespace splane::complex {
namespace {

constexpr double kPi = 3.14159265358979;

// 10/(s^2 + 2s + 10) from 1 to 10 rad/s, with the gain K typed as given.
std::string resonance(const std::string& gain) { return "0\n2\n10\n10\n2\n1\ny\n" + gain + "\n1\n10\n"; }

std::complex<double> resonance_at(double gain, double w) {
  const std::complex<double> s(0, w);
  return gain * 10.0 / (s * s + 2.0 * s + 10.0);
}

TEST(ComplexExport, EachPlotExportsItsTwoHundredPointsAsTheDataListShowsThem) {
  ScratchFolder folder;
  // The first plot with K = 1, the cursor 57 points in; a redraw with K = -2.
  ScriptedSession session(resonance("1") + "First\n" + repeated(kRightKey, 57) + kEscKey + "y\n-2\n1\n10\nSecond\n" +
                          kLeavePlot);
  session.export_into("complex", folder.path());
  ASSERT_EQ(session.run(run_complex), 0) << session.transcript();
  EXPECT_EQ(session.errors(), "complex: locus saved as " + folder.file("complex-1.csv") +
                                  "\ncomplex: landmarks of the locus saved as " + folder.file("complex-2.csv") +
                                  "\ncomplex: locus saved as " + folder.file("complex-3.csv") +
                                  "\ncomplex: landmarks of the locus saved as " + folder.file("complex-4.csv") + "\n");
  // Each locus's landmarks follow it: with K = -2 the closed loop s^2 + 2s - 10
  // has one pole in the right half-plane.
  for (const auto& [name, verdict] :
       {std::pair{"complex-2.csv", "stable"}, std::pair{"complex-4.csv", "unstable: 1 pole in the right half-plane"}}) {
    const CsvTable landmarks = parse_csv(folder.read(name));
    EXPECT_EQ(landmarks.header, (std::vector<std::string>{"landmark", "frequency", "value", "unit"}));
    ASSERT_FALSE(landmarks.rows.empty());
    EXPECT_EQ(landmarks.rows.back(), (std::vector<std::string>{"closed loop", "", verdict, ""})) << name;
    const bool nearest = std::any_of(landmarks.rows.begin(), landmarks.rows.end(),
                                     [](const std::vector<std::string>& row) { return row[0] == "nearest to -1"; });
    EXPECT_TRUE(nearest) << name;
  }

  for (const auto& [name, gain] : {std::pair{"complex-1.csv", 1.0}, std::pair{"complex-3.csv", -2.0}}) {
    const CsvTable table = parse_csv(folder.read(name));
    EXPECT_EQ(table.header, (std::vector<std::string>{"w", "re", "im", "magnitude", "angle_deg"}));
    ASSERT_EQ(table.rows.size(), 200u) << name;
    for (size_t i = 0; i < table.rows.size(); ++i) {
      const std::vector<std::string>& row = table.rows[i];
      const double w = csv_float(row[0]);
      EXPECT_NEAR(w, std::pow(10.0, double(i) / 200), 2e-6 * w) << name << " row " << i + 1;
      const std::complex<double> g = resonance_at(gain, w);
      EXPECT_NEAR(csv_float(row[1]), g.real(), 2e-6 * std::abs(g)) << name << " row " << i + 1;
      EXPECT_NEAR(csv_float(row[2]), g.imag(), 2e-6 * std::abs(g)) << name << " row " << i + 1;
      EXPECT_NEAR(csv_float(row[3]), std::abs(g), 2e-6 * std::abs(g)) << name << " row " << i + 1;
      // The data list's angle runs from -90 to 270 degrees.
      double angle = std::arg(g) * 180 / kPi;
      if (angle < -90) angle += 360;
      EXPECT_NEAR(csv_float(row[4]), angle, 2e-4) << name << " row " << i + 1;
    }
  }

  // The data list of the first plot shows point 58.
  const std::vector<std::string> point = parse_csv(folder.read("complex-1.csv")).rows.at(57);
  ASSERT_EQ(session.graphics_screens().size(), 2u);
  const Screen& screen = session.graphics_screens()[0];
  EXPECT_EQ(screen_text(screen, 14, 1, 15), "w =  " + format_picture("##.###^^^^", Real(csv_float(point[0]))));
  EXPECT_EQ(screen_text(screen, 15, 1, 15), "R =  " + format_picture("##.###^^^^", Real(csv_float(point[3]))));
  EXPECT_EQ(screen_text(screen, 16, 1, 12), "A =  " + format_picture("####.##", Real(csv_float(point[4]))));
}

// 1e19/s at 0.01 rad/s is 1e21: its square passes single precision, so the
// magnitude there cannot be had, and the dialogue goes on as without the
// export.
TEST(ComplexExport, AMagnitudeBeyondSinglePrecisionIsLeftEmptyAndTheDialogueGoesOn) {
  ScratchFolder folder;
  const std::string script = "0\n1\n1\n0\n1\ny\n1e19\n0\n0\nBig\n" + kLeavePlot;
  ScriptedSession plain(script);
  ASSERT_EQ(plain.run(run_complex), 0) << plain.transcript();
  ScriptedSession session(script);
  session.export_into("complex", folder.path());
  ASSERT_EQ(session.run(run_complex), 0) << session.transcript();
  EXPECT_EQ(session.transcript(), plain.transcript());

  const CsvTable table = parse_csv(folder.read("complex-1.csv"));
  ASSERT_EQ(table.rows.size(), 200u);
  for (const std::vector<std::string>& row : table.rows) {
    const double re = csv_float(row[1]);
    const double im = csv_float(row[2]);
    const double square = re * re + im * im;
    if (square > 3.5e38) {
      EXPECT_EQ(row[3], "") << row[0];
    } else if (square < 3.3e38) {
      EXPECT_NEAR(csv_float(row[3]), std::sqrt(square), 1e-6 * std::sqrt(square)) << row[0];
    }
    // The data list's angle: atan(im/re), turned by 180 degrees for re < 0.
    const double angle = std::atan(im / re) * 180 / kPi + (re < 0 ? 180 : 0);
    EXPECT_NEAR(csv_float(row[4]), angle, 1e-4) << row[0];
  }
  EXPECT_EQ(table.rows.front()[3], "");
  EXPECT_NE(table.rows.back()[3], "");
}

}  // namespace
}  // namespace splane::complex
