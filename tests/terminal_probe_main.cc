/*
 * Hands the probe to the shared standard-input and output runner, whose result becomes the exit
 * status of the process.
 */
#include "common/program_runner.h"
#include "tests/terminal_probe.h"

namespace {

constexpr splane::ProgramAbout kAbout{.name = "terminal_probe",
                                      .summary = "Shows the terminal presenter's screens for the terminal tests.\n"};

}  // namespace

int main(int argc, char** argv) { return splane::run_on_standard_io(kAbout, splane::run_terminal_probe, argc, argv); }
