/*
 * Starts the program by handing run_complex and its description to the shared runner, whose result
 * becomes the exit status.
 */
#include "common/program_runner.h"
#include "complex/complex.h"

namespace {

// Both flags are set because the last stage of a pass shows a plot and also passes its table on
// for export.
constexpr splane::ProgramAbout kAbout{.name = "complex",
                                      .summary =
                                          "Plots the locus of G(jw) for G(s) = K*N(s)/D(s) in the complex plane: 200\n"
                                          "frequencies spaced evenly on a log scale, with a cursor whose data list\n"
                                          "shows the frequency, the magnitude and the angle of each point.\n",
                                      .plots = true,
                                      .exports = true};

}  // namespace

int main(int argc, char** argv) { return splane::run_on_standard_io(kAbout, splane::run_complex, argc, argv); }
