// The time response of Y(s): each term's inverse Laplace transform, shifted
// by the term's own delay, evaluated on the time grid and added to the
// running sum; after the last term the summed response y(t) goes to the
// plot display, whose end question decides whether a new run starts.
#pragma once

#include <array>

#include "common/console.h"
#include "common/plot_display.h"
#include "common/real.h"
#include "timeresp/partial_fractions.h"
#include "timeresp/run_state.h"
#include "timeresp/term.h"

namespace splane::timeresp {

// The grid of t0 to t1 in 100 steps; a final time of 0 stands for 1.
TimeGrid make_time_grid(Real t0, Real t1);

// The delay as a whole number of grid steps times dt. The quotient T/dt is
// formed in double from the stored values; within four units in the last
// place of single precision of a whole number it is that number of steps,
// otherwise it is rounded down (0.25 on a step of 0.1 is 2 steps, -0.25 is
// -3). dt = 0 stops with "Division by zero", or "Overflow" when T is 0 too.
Real delay_in_steps(Real delay, Real step);

// What the term's inverse transform takes at every point of the grid but
// does not depend on time: each real pole's multiplicity m and the
// factorials e! of the powers tau^e, e = 0 to m - 1, that its terms give.
struct TermFactors {
  std::array<int, kListCapacity + 1> multiplicity{};  // element 0 is never used
  std::array<Real, kListCapacity> factorial{};
};

TermFactors term_factors(const Term& term);

// The term's inverse transform at tau: 0 before the delay (tau < 0).
Real term_value(const Term& term, const PartialFractions& fractions, const TermFactors& factors, Real tau);

// The term on the grid, delayed by T: added to the sum, or at the last term
// added to it into the plot data (x = t, y = the whole response). The grid
// advances by repeated single-precision addition and stops after t1 or at
// kGridCapacity points, whichever comes first. Where the initial time and
// the delay are both whole numbers of steps, the term takes tau = 0 at the
// grid point whose time is the delay, however the sum of steps rounded.
// Returns the points computed.
int add_term_response(const TimeGrid& grid, Real delay, const Term& term, const PartialFractions& fractions,
                      bool lastTerm, ResponseSum& sum, PlotData& plot);

// Per term: at term 1 the time-response question and the times, then the
// delay, then the term's response added. False when the time response is
// declined: the program ends.
bool time_stage(Console& console, RunState& run, const Term& term, const PartialFractions& fractions);

// After the last term: the plot of y(t) and the repeat question; true for
// a new run.
bool plot_stage(Console& console, RunState& run);

// What plot_stage hands to the display: framed, titles asked, x range
// searched, "X = " in the read-out, the repeat question at the end.
PlotRequest response_plot_request(const RunState& run);

}  // namespace splane::timeresp
