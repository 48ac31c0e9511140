/*
 * Passes the program's description, with its plot and export switches on, and the time-response
 * run function to the shared standard-input/output runner, along with the command line; the
 * runner's return value becomes the exit status.
 */
#include "common/program_runner.h"
#include "timeresp/timeresp.h"

namespace {

constexpr splane::ProgramAbout kAbout{
    .name = "timeresp",
    .summary =
        "Finds the inverse Laplace transform of Y(s) = N1(s)/D1(s) + N2(s)/D2(s) + ...\n"
        "term by term: each numerator as coefficients, each denominator as real poles\n"
        "(s + a)^m and complex pole pairs (s + a)^2 + w^2. It prints each term's\n"
        "partial-fraction coefficients and plots the summed, delayed time response\n"
        "y(t), with a cursor that reads values off the curve.\n",
    .plots = true,
    .exports = true};

}  // namespace

int main(int argc, char** argv) { return splane::run_on_standard_io(kAbout, splane::run_timeresp, argc, argv); }
