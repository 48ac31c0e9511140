// The coefficients factmul exports, read back and held against the
// product on the screen, against the product worked out independently,
// and, through the built program, against the example transcript.
#include "factmul/csv_tables.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/csv_test_support.h"
#include "common/number_format.h"
#include "common/program_pipe.h"
#include "common/scripted_session.h"
#include "factmul/factmul.h"

namespace splane::factmul {
namespace {

std::string source_file(const std::string& path) {
  const char* source = std::getenv("SPLANE_SOURCE");
  std::ifstream file(std::string(source ? source : ".") + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string example(const std::string& name) { return source_file("factmul/testdata/" + name); }

// The example of the tables in README.md: the first indented block after
// its marker holds the commands, the second what they print.
struct ReadmeExample {
  std::string commands;
  std::string output;
};

ReadmeExample readme_example() {
  std::istringstream readme(source_file("README.md"));
  std::string line;
  while (std::getline(readme, line) && !line.starts_with("<!-- csv-example")) {
  }
  std::string blocks[2];
  int block = 0;
  bool inside = false;
  while (block < 2 && std::getline(readme, line)) {
    if (line.starts_with("    ")) {
      blocks[block] += line.substr(4) + "\n";
      inside = true;
    } else if (inside) {
      ++block;
      inside = false;
    }
  }
  return {blocks[0], blocks[1]};
}

// (s + 0.7)^3 (s^2 + 1.3s + 1.1): coefficients that take more digits to
// read back exactly than the screen's seven.
constexpr const char* kScript = "0.7,3\n999,0\n1.3,1.1\n999,0\n";

TEST(FactmulExport, TheCoefficientsAreThoseOnTheScreenHighestPowerFirst) {
  TempFolder folder;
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
  TempFolder folder;
  ScriptedSession session(example("factmul-input.txt"));
  session.export_into("factmul", folder.path());
  ASSERT_EQ(session.run(run_factmul), 0);
  EXPECT_EQ(session.transcript(), example("factmul-output.txt"));
  EXPECT_EQ(folder.read("factmul-1.csv"), "power,coefficient\n2,1\n1,5\n0,6\n");
}

// The built program with SPLANE_EXPORT_DIR set: the transcript is the
// example's byte for byte, two runs into one directory make -1 and -2, and
// a directory that cannot be written costs one line on standard error and
// nothing else.
TEST(FactmulExportBinary, ExportsBesideAnUnchangedTranscript) {
  TempFolder folder;
  const std::string input = example("factmul-input.txt");
  const std::string transcript = example("factmul-output.txt");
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

// The commands of the README, run as they stand, with ./run starting the
// program just built and mktemp making its folder inside the test's own.
TEST(FactmulExportBinary, TheReadmeExampleRunsAsWritten) {
  const ReadmeExample readme = readme_example();
  ASSERT_NE(readme.commands, "");
  ASSERT_NE(readme.output, "");
  TempFolder folder;
  std::ofstream(folder.file("run")) << "#!/bin/sh\nexec \"$SPLANE_BIN/$1\"\n";
  std::filesystem::permissions(folder.file("run"), std::filesystem::perms::owner_all);
  std::ofstream(folder.file("example.sh")) << readme.commands;
  const std::string command =
      "cd '" + folder.path() + "' && TMPDIR='" + folder.path() + "' sh example.sh > out.txt 2> errors.txt";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(folder.read("out.txt"), readme.output);
  const std::string errors = folder.read("errors.txt");
  EXPECT_TRUE(errors.starts_with("factmul: coefficients saved as " + folder.path() + "/")) << errors;
  EXPECT_TRUE(errors.ends_with("/factmul-1.csv\n")) << errors;
}

}  // namespace
}  // namespace splane::factmul
