/*
 * Passes run_rootfind and a fixed description to the shared runner, whose result becomes the exit
 * status.
 */
#include "common/program_runner.h"
#include "rootfind/rootfind.h"

namespace {

// Designated initialisers must keep the order in which ProgramAbout declares its fields.
constexpr splane::ProgramAbout kAbout{
    .name = "rootfind",
    .summary =
        "Finds all real and complex roots of a polynomial of order 1 to 20 with real\n"
        "coefficients, by Newton's method with deflation, and prints them as a table\n"
        "of real and imaginary parts.\n",
    .plots = false,
    .exports = true};

}  // namespace

int main(int argc, char** argv) { return splane::run_on_standard_io(kAbout, splane::run_rootfind, argc, argv); }
