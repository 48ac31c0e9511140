// What timeresp exports, read back: the partial-fraction coefficients held
// against their print-out and against N(s)/D(s) itself, the time response
// against the read-out and against y(t) worked out in double.
#include "timeresp/csv_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "common/testing/csv_test_support.h"
#include "common/testing/scripted_session.h"
#include "common/testing/stage_console.h"
#include "common/testing/transcript_text.h"
#include "common/testing/typical_answers.h"
#include "timeresp/timeresp.h"

namespace splane::timeresp {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = 3.14159265358979;

// Two terms from 0 to 5 s: (s + 3)/((s + 1)^2 (s + 2)) at once, its
// coefficients printed, and (s + 2)/((s + 3)((s + 1)^2 + 4)) half a second
// later, its coefficients printed too; the cursor one point in.
const std::string kTwoTerms =
    "2\n"
    "3\n1\n999\n1,2\n2,1\n999,0\n999,0\n\ny\n0\n5\n0\n"
    "2\n1\n999\n3,1\n999,0\n1,2\n999,0\ny\n0.5\n"
    "Step\nt\ny\n" +
    kRightKey + kLeavePlot;

Complex first_term(Complex s) { return (s + 3.0) / ((s + 1.0) * (s + 1.0) * (s + 2.0)); }
Complex second_term(Complex s) { return (s + 2.0) / ((s + 3.0) * ((s + 1.0) * (s + 1.0) + 4.0)); }

double first_response(double t) { return 2 * t * std::exp(-t) - std::exp(-t) + std::exp(-2 * t); }
// Residue -1/8 at -3; 2|r| e^-t cos(2t + angle r) from the pair, r = (1 + 2j)/((2 + 2j) 4j).
double second_response(double tau) {
  if (tau < 0) return 0;
  const Complex r = Complex(1, 2) / (Complex(2, 2) * Complex(0, 4));
  return -0.125 * std::exp(-3 * tau) + 2 * std::abs(r) * std::exp(-tau) * std::cos(2 * tau + std::arg(r));
}

// The sum the coefficients stand for, at the point s: each real row
// value/(s + a)^power, each pair r/(s + a - jw) + conj(r)/(s + a + jw).
Complex expansion_at(const CsvTable& table, Complex s) {
  Complex sum = 0;
  for (const std::vector<std::string>& row : table.rows) {
    const double a = csv_float(row[3]);
    if (row[2] == "real") {
      sum += double(csv_float(row[7])) / std::pow(s + a, std::stoi(row[6]));
    } else {
      const double w = csv_float(row[4]);
      const Complex r = std::polar(double(csv_float(row[8])), csv_float(row[9]) * kPi / 180);
      sum += r / (s + a - Complex(0, w)) + std::conj(r) / (s + a + Complex(0, w));
    }
  }
  return sum;
}

// The print-out's line for a row: " K", the pole, j for a real pole, ": ",
// the coefficient or the magnitude and angle, each number in free form.
std::string printed_line(const std::vector<std::string>& row) {
  auto number = [](const std::string& field) { return free_form(Real(csv_float(field))) + " "; };
  if (row[2] == "real") return " K" + number(row[1]) + number(row[5]) + ": " + number(row[7]) + "\n";
  return " K" + number(row[1]) + ": " + number(row[8]) + number(row[9]) + "\n";
}

class TimerespExport : public ::testing::Test {
 protected:
  void run(const std::string& script) {
    session_ = std::make_unique<ScriptedSession>(script);
    session_->export_into("timeresp", folder_.path());
    ASSERT_EQ(session_->run(run_timeresp), 0) << session_->transcript();
  }
  CsvTable table(const std::string& name) const { return parse_csv(folder_.read(name)); }

  ScratchFolder folder_;
  std::unique_ptr<ScriptedSession> session_;
};

TEST_F(TimerespExport, EachTermsCoefficientsAreThoseOfItsPrintOutAndSumToTheTerm) {
  run(kTwoTerms);
  EXPECT_EQ(session_->errors(),
            "timeresp: partial fractions of term 1 saved as " + folder_.file("timeresp-1.csv") +
                "\ntimeresp: partial fractions of term 2 saved as " + folder_.file("timeresp-2.csv") +
                "\ntimeresp: time response saved as " + folder_.file("timeresp-3.csv") +
                "\ntimeresp: landmarks of the time response saved as " + folder_.file("timeresp-4.csv") + "\n");
  const CsvTable first = table("timeresp-1.csv");
  const CsvTable second = table("timeresp-2.csv");
  const std::vector<std::string> header = {"term", "pole",  "kind",  "a",         "w",
                                           "j",    "power", "value", "magnitude", "angle_deg"};
  EXPECT_EQ(first.header, header);
  EXPECT_EQ(second.header, header);
  EXPECT_EQ(first.rows, (std::vector<std::vector<std::string>>{{"1", "1", "real", "1", "", "1", "2", "2", "", ""},
                                                               {"1", "1", "real", "1", "", "2", "1", "-1", "", ""},
                                                               {"1", "2", "real", "2", "", "1", "1", "1", "", ""}}));
  ASSERT_EQ(second.rows.size(), 2u);
  EXPECT_EQ(second.rows[0][2], "real");
  EXPECT_EQ(second.rows[1][2], "complex");

  for (const Complex s : {Complex(0.7, 0), Complex(-0.4, 1.9), Complex(2.5, -3)}) {
    EXPECT_LE(std::abs(expansion_at(first, s) - first_term(s)), 1e-6 * std::abs(first_term(s))) << s;
    EXPECT_LE(std::abs(expansion_at(second, s) - second_term(s)), 1e-6 * std::abs(second_term(s))) << s;
  }
  std::string lines;
  for (const std::vector<std::string>& row : first.rows) lines += printed_line(row);
  const std::string& transcript = session_->transcript();
  EXPECT_NE(transcript.find(" * Coef. for Real Poles\n\n" + lines + "   \n"), std::string::npos) << lines;
  EXPECT_NE(transcript.find(" * Coef. for Real Poles\n\n" + printed_line(second.rows[0]) + "   \n"), std::string::npos)
      << printed_line(second.rows[0]);
  EXPECT_NE(transcript.find("   Coef. of (s+a-jw) :Mag. & Angle(deg.)\n\n" + printed_line(second.rows[1])),
            std::string::npos)
      << printed_line(second.rows[1]);
}

TEST_F(TimerespExport, TheResponseIsThePlottedPointsAsTheReadOutShowsThem) {
  run(kTwoTerms);
  const CsvTable response = table("timeresp-3.csv");
  EXPECT_EQ(response.header, (std::vector<std::string>{"t", "y"}));
  ASSERT_EQ(response.rows.size(), 100u);
  // The delay of 0.5 s is 10 whole grid steps of 0.05 s, although the step
  // stored in single precision makes the quotient fall just short of 10.
  const double step = double(5.0f / 100.0f);
  ASSERT_LT(0.5 / step, 10.0);
  const double delay = 10 * step;
  for (size_t n = 0; n < response.rows.size(); ++n) {
    const double t = csv_float(response.rows[n][0]);
    EXPECT_NEAR(t, double(n) * 0.05, 1e-5) << n;
    EXPECT_NEAR(csv_float(response.rows[n][1]), first_response(t) + second_response(t - delay), 1e-5) << t;
  }
  ASSERT_EQ(session_->graphics_screens().size(), 1u);
  const Screen& plot = session_->graphics_screens()[0];
  EXPECT_EQ(screen_text(plot, 15, 1, 15), "X =  " + format_picture("##.###^^^^", Real(csv_float(response.rows[1][0]))));
  EXPECT_EQ(screen_text(plot, 16, 1, 15), "Y =  " + format_picture("##.###^^^^", Real(csv_float(response.rows[1][1]))));
  EXPECT_EQ(screen_text(plot, 16, 1, 15), "Y =   4.873E-02");
}

// The coefficients are computed, and exported, also when their print-out
// is declined; a repeated run goes on numbering; the transcript is the one
// of the same session without the export.
TEST_F(TimerespExport, DeclinedPrintOutsAndRepeatedRunsExportTooAndTheTranscriptStays) {
  const std::string one_term = kTimerespOneLag + "N\n";
  const std::string script =
      one_term + "y\n0\n5\n0\nLag\nt\ny\n" + kEscKey + "y\n" + one_term + "y\n0\n2\n0\nLag\nt\ny\n" + kLeavePlot;
  ScriptedSession plain(script);
  ASSERT_EQ(plain.run(run_timeresp), 0);
  run(script);
  EXPECT_EQ(session_->transcript(), plain.transcript());
  EXPECT_EQ(session_->transcript().find("P-F Coefficients"), std::string::npos);
  // Each plot's landmarks follow its points (3 and 6).
  EXPECT_EQ(folder_.names(), (std::vector<std::string>{"timeresp-1.csv", "timeresp-2.csv", "timeresp-3.csv",
                                                       "timeresp-4.csv", "timeresp-5.csv", "timeresp-6.csv"}));
  EXPECT_EQ(folder_.read("timeresp-1.csv"), folder_.read("timeresp-4.csv"));
  EXPECT_EQ(table("timeresp-1.csv").rows,
            (std::vector<std::vector<std::string>>{{"1", "1", "real", "1", "", "1", "1", "1", "", ""}}));
  EXPECT_EQ(table("timeresp-3.csv").header, (std::vector<std::string>{"landmark", "time", "value", "unit"}));
  const CsvTable second = table("timeresp-5.csv");
  ASSERT_EQ(second.rows.size(), 100u);
  EXPECT_EQ(second.rows[99][0], csv_number(csv_float(second.rows[98][0]) + 2.0f / 100.0f));  // 0 to 2 s
  EXPECT_NEAR(csv_float(second.rows[99][1]), std::exp(-csv_float(second.rows[99][0])), 1e-6);
}

}  // namespace
}  // namespace splane::timeresp
