// The sweep gainphase exports at each plot, read back and held against
// the read-out of the same session and against T(jw) worked out in double.
#include "gainphase/csv_tables.h"

#include <gtest/gtest.h>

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
#include "gainphase/gainphase.h"

namespace splane::gainphase {
namespace {

constexpr double kPi = 3.14159265358979;

// The row of the plot screen that begins with `start`.
std::string row_from(const Screen& screen, const std::string& start, size_t length) {
  for (int row = 1; row <= kTextRows; ++row) {
    const std::string text = screen_text(screen, row, 1, kTextColumns);
    if (text.starts_with(start)) return text.substr(0, length);
  }
  return "no row begins with " + start;
}

struct Expected {
  double gain, phase_deg;
};

// 10/(s + 1) with the gain K.
Expected lag_at(double gain, double w) {
  const std::complex<double> t = gain * 10.0 / std::complex<double>(1, w);
  return {std::abs(t) * (gain < 0 ? -1 : 1), -std::atan(w) * 180 / kPi};
}

void expect_lag_rows(const CsvTable& table, double gain, bool bode, double wMin, double wMax) {
  EXPECT_EQ(table.header, (std::vector<std::string>{"w", "gain", "gain_db", "phase_deg"}));
  ASSERT_EQ(table.rows.size(), 101u);
  for (size_t i = 0; i < table.rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const std::vector<std::string>& row = table.rows[i];
    const double w = csv_float(row[0]);
    const double grid = bode ? wMin * std::pow(wMax / wMin, double(i) / 100) : wMin + (wMax - wMin) * double(i) / 100;
    EXPECT_NEAR(w, grid, 1e-5 * grid);
    const Expected expected = lag_at(gain, w);
    EXPECT_NEAR(csv_float(row[1]), expected.gain, 2e-6 * std::fabs(expected.gain));
    if (expected.gain > 0) {
      EXPECT_NEAR(csv_float(row[2]), 20 * std::log10(expected.gain), 2e-5);
    } else {
      EXPECT_EQ(row[2], "");
    }
    EXPECT_NEAR(csv_float(row[3]), expected.phase_deg, 1e-4);
  }
}

// The example of 10/(s + 1) as a Bode gain from 0.1 to 1000 rad/s, the
// cursor 40 points in.
TEST(GainPhaseExport, ABodeSweepExportsItsRowsAsTheReadOutShowsThem) {
  ScratchFolder folder;
  ScriptedSession session("0\n1\n10\n1\n1\nb\n1\n0.1\n1000\n\nG\n10/(s+1)\n" + repeated(kRightKey, 40) + kLeavePlot);
  session.export_into("gainphase", folder.path());
  ASSERT_EQ(session.run(run_gainphase), 0) << session.transcript();
  EXPECT_EQ(session.errors(), "gainphase: frequency response saved as " + folder.file("gainphase-1.csv") +
                                  "\ngainphase: landmarks of the frequency response saved as " +
                                  folder.file("gainphase-2.csv") + "\n");
  const CsvTable table = parse_csv(folder.read("gainphase-1.csv"));
  expect_lag_rows(table, 1, true, 0.1, 1000);
  // |10/(1 + jw)| = 1 at w = sqrt(99), where the phase is -atan(sqrt(99)).
  const CsvTable landmarks = parse_csv(folder.read("gainphase-2.csv"));
  EXPECT_EQ(landmarks.header, (std::vector<std::string>{"landmark", "frequency", "value", "unit"}));
  ASSERT_GE(landmarks.rows.size(), 1u);
  EXPECT_EQ(landmarks.rows[0][0], "phase margin");
  EXPECT_NEAR(std::stod(landmarks.rows[0][1]), std::sqrt(99.0), 1e-9);
  EXPECT_NEAR(std::stod(landmarks.rows[0][2]), 180 - std::atan(std::sqrt(99.0)) * 180 / kPi, 1e-9);
  EXPECT_EQ(landmarks.rows.back(), (std::vector<std::string>{"closed loop", "", "stable", ""}));

  ASSERT_EQ(session.graphics_screens().size(), 1u);
  const Screen& plot = session.graphics_screens()[0];
  const std::vector<std::string>& point = table.rows.at(40);
  EXPECT_EQ(row_from(plot, "w = ", 15), "w =  " + format_picture("##.###^^^^", Real(csv_float(point[0]))));
  EXPECT_EQ(row_from(plot, "Y = ", 15), "Y =  " + format_picture("##.###^^^^", Real(csv_float(point[2]))));
  EXPECT_EQ(row_from(plot, "w = ", 15), "w =   3.981E+00");
}

// An evenly spaced sweep: the plain gain, its dB where the gain is above
// 0, whichever column is plotted; each redraw makes a file of its own.
TEST(GainPhaseExport, AnEvenSweepHasItsDbWhereTheGainIsAboveZeroAndEachPlotItsFile) {
  ScratchFolder folder;
  ScriptedSession session("0\n1\n10\n1\n1\nN\n2\n1\n11\n\nP\nPhase\n" + repeated(kRightKey, 100) + kEscKey + "y\n" +
                          "N\n-0.5\n1\n11\n\nG\nN\nNegative\n" + repeated(kRightKey, 30) + kLeavePlot);
  session.export_into("gainphase", folder.path());
  ASSERT_EQ(session.run(run_gainphase), 0) << session.transcript();
  // Each plot's landmarks follow its rows (2 and 4).
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"gainphase-1.csv", "gainphase-2.csv", "gainphase-3.csv", "gainphase-4.csv"}));
  const CsvTable phase = parse_csv(folder.read("gainphase-1.csv"));
  const CsvTable negative = parse_csv(folder.read("gainphase-3.csv"));
  expect_lag_rows(phase, 2, false, 1, 11);
  expect_lag_rows(negative, -0.5, false, 1, 11);

  ASSERT_EQ(session.graphics_screens().size(), 2u);
  EXPECT_EQ(row_from(session.graphics_screens()[0], "Y = ", 15),
            "Y =  " + format_picture("##.###^^^^", Real(csv_float(phase.rows.at(100)[3]))));
  EXPECT_EQ(row_from(session.graphics_screens()[1], "Y = ", 15),
            "Y =  " + format_picture("##.###^^^^", Real(csv_float(negative.rows.at(30)[1]))));
}

}  // namespace
}  // namespace splane::gainphase
