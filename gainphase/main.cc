/*
 * Hands the program's name, summary text and run function to the shared runner for standard input
 * and output, and leaves all calculation to them.
 */
#include "common/program_runner.h"
#include "gainphase/gainphase.h"

namespace {

// The designated initialisers must keep the order in which ProgramAbout declares its members.
constexpr splane::ProgramAbout kAbout{.name = "gainphase",
                                      .summary =
                                          "Plots the frequency response of T(s) = K*N(s)/D(s): the gain (plain or in\n"
                                          "dB) or the phase in degrees of T(jw) at 101 frequencies, spaced evenly or\n"
                                          "logarithmically (a Bode sweep), with a cursor that reads values off the\n"
                                          "curve.\n",
                                      .plots = true,
                                      .exports = true};

}  // namespace

// Whatever the runner returns becomes the exit status.
int main(int argc, char** argv) { return splane::run_on_standard_io(kAbout, splane::run_gainphase, argc, argv); }
