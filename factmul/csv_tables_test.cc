// The coefficients factmul exports, read back and held against the
// product on the screen, against the product worked out independently,
// and, through the built program, against the example transcript.
#include "factmul/csv_tables.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "common/testing/csv_test_support.h"
#include "common/testing/program_pipe.h"
#include "common/testing/scripted_session.h"
#include "factmul/factmul.h"

namespace splane::factmul {
namespace {

// (s + 0.7)^3 (s^2 + 1.3s + 1.1): coefficients that take more digits to
// read back exactly than the screen's seven.
constexpr const char* kScript = "0.7,3\n999,0\n1.3,1.1\n999,0\n";

TEST(FactmulExport, TheCoefficientsAreThoseOnTheScreenHighestPowerFirst) {
  ScratchFolder folder;
  ScriptedSession session(kScript);
  session.export_into("factmul", folder.path());
  ASSERT_EQ(session.run(run_factmul), 0);
  EXPECT_EQ(session.errors(), "factmul: coefficients saved as " + folder.file("factmul-1.csv") + "\n");
  const CsvTable table = parse_csv(folder.read("factmul-1.csv"));
  EXPECT_EQ(table.header, (std::vector<std::string>{"power", "coefficient"}));
  ASSERT_EQ(table.rows.size(), 6u);

  // The product as printed, its lines joined again where an item did not fit.
  std::string printed = session.transcript().substr(session.transcript().find("* Order of Polynomial"));
  std::erase(printed, '\n');
  // (s^3 + 2.1s^2 + 1.47s + 0.343)(s^2 + 1.3s + 1.1), in double.
  const std::vector<double> expected = {1, 3.4, 5.3, 4.564, 2.0629, 0.3773};
  for (size_t r = 0; r < table.rows.size(); ++r) {
    const int power = 5 - static_cast<int>(r);
    EXPECT_EQ(table.rows[r][0], std::to_string(power));
    const float coefficient = csv_float(table.rows[r][1]);
    EXPECT_NEAR(coefficient, expected[r], 2e-6) << "s^" << power;
    const std::string term = free_form(Real(coefficient)) + " *s^ " + std::to_string(power) + " ";
    EXPECT_NE(printed.find(term), std::string::npos) << term << "\n" << printed;
  }
  EXPECT_EQ(table.rows[1][1], "3.3999999");  // on the screen: 3.4
}

TEST(FactmulExport, TheTranscriptStaysTheExampleWithTheExportOn) {
  ScratchFolder folder;
  const GoldenSession golden = golden_session("factmul");
  ScriptedSession session(golden.input);
  session.export_into("factmul", folder.path());
  ASSERT_EQ(session.run(run_factmul), 0);
  EXPECT_EQ(session.transcript(), golden.output);
  EXPECT_EQ(folder.read("factmul-1.csv"), "power,coefficient\n2,1\n1,5\n0,6\n");
}

// The built program with SPLANE_EXPORT_DIR set: the transcript is the
// example's byte for byte, two runs into one directory make -1 and -2, and
// a directory that cannot be written costs one line on standard error and
// nothing else.
TEST(FactmulExportBinary, ExportsBesideAnUnchangedTranscript) {
  ScratchFolder folder;
  const GoldenSession golden = golden_session("factmul");
  const std::string& input = golden.input;
  const std::string& transcript = golden.output;
  ::setenv("SPLANE_EXPORT_DIR", folder.path().c_str(), 1);
  const ProgramRun first = run_program_binary("factmul", input);
  const ProgramRun second = run_program_binary("factmul", input);
  const std::string unwritable = folder.file("factmul-1.csv/inside");
  ::setenv("SPLANE_EXPORT_DIR", unwritable.c_str(), 1);
  const ProgramRun failed = run_program_binary("factmul", input);
  ::unsetenv("SPLANE_EXPORT_DIR");

  for (const ProgramRun* run : {&first, &second, &failed}) {
    EXPECT_EQ(run->status, 0) << run->errors;
    EXPECT_EQ(run->output, transcript);
  }
  EXPECT_EQ(first.errors, "factmul: coefficients saved as " + folder.file("factmul-1.csv") + "\n");
  EXPECT_EQ(second.errors, "factmul: coefficients saved as " + folder.file("factmul-2.csv") + "\n");
  EXPECT_EQ(failed.errors, "factmul: coefficients not saved as " + unwritable + "/factmul-1.csv: Not a directory\n");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"factmul-1.csv", "factmul-2.csv"}));
  EXPECT_EQ(folder.read("factmul-1.csv"), "power,coefficient\n2,1\n1,5\n0,6\n");
  EXPECT_EQ(folder.read("factmul-2.csv"), folder.read("factmul-1.csv"));
}

}  // namespace
}  // namespace splane::factmul
