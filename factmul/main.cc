/*
 * Hands run_factmul and the program's name, summary and options to the shared runner, whose result
 * becomes the exit status of the process.
 */
#include "common/program_runner.h"
#include "factmul/factmul.h"

namespace {

constexpr splane::ProgramAbout kAbout{
    .name = "factmul",
    .summary =
        "Multiplies factors (s + a)^m and s^2 + a*s + b out into the coefficients of\n"
        "one polynomial and prints them from the highest power down.\n",
    .plots = false,
    .exports = true};

}  // namespace

int main(int argc, char** argv) { return splane::run_on_standard_io(kAbout, splane::run_factmul, argc, argv); }
