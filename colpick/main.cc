/*
 * Starts colpick by passing its description, the function that does its work and the command line
 * to run_on_standard_io, and returns that call's result as the exit status of the process.
 */
#include "colpick/colpick.h"
#include "common/program_runner.h"

namespace {

constexpr splane::ProgramAbout kAbout{.name = "colpick",
                                      .summary =
                                          "Reads a text file of numbers as 100 rows of up to 6 columns and writes two\n"
                                          "chosen columns of it, the independent variable first, to a new file.\n",
                                      .plots = false,
                                      .exports = false};

}  // namespace

int main(int argc, char** argv) { return splane::run_on_standard_io(kAbout, splane::run_colpick, argc, argv); }
