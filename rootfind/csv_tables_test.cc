// The roots rootfind exports, read back and held against the table on the
// screen of the same session and against the polynomial they belong to.
#include "rootfind/csv_tables.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "common/testing/csv_test_support.h"
#include "common/testing/scripted_session.h"
#include "rootfind/rootfind.h"

namespace splane::rootfind {
namespace {

// One row of the table on the screen: the real part, the next print zone,
// the imaginary part.
std::string screen_row(float real, float imag) {
  std::string line = "   " + free_form(Real(real)) + " ";
  line.resize(14, ' ');
  return line + free_form(Real(imag)) + " \n";
}

struct Case {
  const char* what;
  const char* script;
  std::vector<double> coefficients;  // from the constant term, as entered
  size_t roots;                      // rows of the table
};

TEST(RootfindExport, TheRootsAreThoseOfTheTableOnTheScreenInTheOrderFound) {
  const std::vector<Case> cases = {
      {"a complex pair", "2\n5\n2\n1\n", {5, 2, 1}, 2},
      {"a real root and a pair", "3\n10\n9\n3\n2\n", {10, 9, 3, 2}, 3},
      {"the root at zero first", "3\n0\n1\n0\n1\n", {0, 1, 0, 1}, 3},
      {"a leading coefficient 0: the root of the lower order", "2\n2\n-4\n0\n", {2, -4}, 1},
      {"a constant has no roots", "1\n7\n0\n", {7}, 0},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    ScriptedSession session(c.script);
    session.export_into("rootfind", folder.path());
    ASSERT_EQ(session.run(run_rootfind), 0) << c.what;
    EXPECT_EQ(session.errors(), "rootfind: roots saved as " + folder.file("rootfind-1.csv") + "\n") << c.what;
    const CsvTable table = parse_csv(folder.read("rootfind-1.csv"));
    EXPECT_EQ(table.header, (std::vector<std::string>{"real", "imag"})) << c.what;
    ASSERT_EQ(table.rows.size(), c.roots) << c.what;
    std::string rows;
    for (const std::vector<std::string>& row : table.rows) {
      const std::complex<double> z(csv_float(row.at(0)), csv_float(row.at(1)));
      rows += screen_row(float(z.real()), float(z.imag()));
      // The polynomial, worked out in double, all but vanishes there.
      std::complex<double> value = 0;
      double size = 0;
      for (size_t i = c.coefficients.size(); i-- > 0;) {
        value = value * z + c.coefficients[i];
        size = size * std::abs(z) + std::abs(c.coefficients[i]);
      }
      EXPECT_LE(std::abs(value), 1e-6 * size) << c.what << ": " << row[0] << "," << row[1];
    }
    if (c.roots > 0) {
      EXPECT_NE(session.transcript().find("      REAL       IMAG.\n   \n" + rows + "   \n"), std::string::npos)
          << c.what << "\n"
          << rows << session.transcript();
    }
  }
}

TEST(RootfindExport, AFailedSearchExportsNothing) {
  // (s - 1)(s^2 - 1.7e5 s + 1.5e10): 1 is found, the pair is not.
  ScratchFolder folder;
  ScriptedSession session("3\n-1.5e10\n1.500017e10\n-170001\n1\n");
  session.export_into("rootfind", folder.path());
  ASSERT_EQ(session.run(run_rootfind), 0);
  EXPECT_EQ(session.errors(), "");
  EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace splane::rootfind
