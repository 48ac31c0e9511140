/*
 * Asks for the input file and the number of variables, reads the table, and only then asks for the
 * two columns and the output name. Each file step runs inside a named stage, and that name ends
 * the message a failure shows. Answers outside the limits are asked again, so they never end the
 * run.
 */
#include "colpick/colpick.h"

#include <string>
#include <string_view>

#include "colpick/data_file.h"
#include "colpick/data_table.h"
#include "common/program_runner.h"

namespace splane::colpick {
namespace {

void group_tone(Console& console) { console.tone(350, Real(7.0)); }

// The table has room for 6 variables a row.
long ask_var_count(Console& console) {
  for (;;) {
    const long varCount = console.input_integer("  ** Num. of Var.  : ");
    // A count of 0 passes, while 7 is refused and asked again.
    if (varCount <= kMaxVarCount) return varCount;
    console.print_text("  Num. of Var. is at most 6");
  }
}

long ask_column(Console& console, std::string_view prompt) {
  for (;;) {
    const long column = console.input_integer(prompt);
    // The limit is the table's width, not the count entered: with 3 variables, column 5 is still
    // accepted. Column 0 is valid too.
    if (column >= 0 && column <= kMaxVarCount) return column;
    console.print_text("  Column is 0 to 6");
  }
}

}  // namespace
}  // namespace splane::colpick

namespace splane {

int run_colpick(Console& console) {
  using namespace colpick;
  console.clear_screen();
  group_tone(console);
  console.blank_lines(2);
  const std::string inputName = console.input_text(" * Input Data File : ");
  console.blank_lines(1);
  const long varCount = ask_var_count(console);
  console.blank_lines(1);
  const DataTable table = in_stage("input data file", [&] { return read_data_file(inputName, varCount); });

  group_tone(console);
  console.blank_lines(1);
  const long indepColumn = ask_column(console, "  ** independ. var. ");
  console.blank_lines(1);
  const long depColumn = ask_column(console, "  ** depend. var.   ");

  group_tone(console);
  console.blank_lines(1);
  const std::string outputName = console.input_text(" ** Output Data File ");
  console.blank_lines(2);
  console.print_text("   ** Making Data File **");
  console.blank_lines(1);
  // The text is built in full before write_data_file is called.
  in_stage("output data file", [&] { write_data_file(outputName, output_text(table, indepColumn, depColumn)); });

  console.blank_lines(1);
  console.print_text(" Output Data File is ", LineEnding::none);
  console.print_text(outputName);
  console.blank_lines(1);
  return kExitNormal;
}

}  // namespace splane
