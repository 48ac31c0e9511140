// The time response of Y(s): each term's inverse Laplace transform, shifted
// by the term's own delay, evaluated on the time grid and added to the
// running sum; after the last term the summed response y(t) goes to the
// plot display, whose end question decides whether a new run starts.
#pragma once

#include "common/console.h"
#include "common/plot_display.h"
#include "common/real.h"
#include "timeresp/partial_fractions.h"
#include "timeresp/run_state.h"
#include "timeresp/term.h"

namespace splane::timeresp {

// The grid of t0 to t1 in 100 steps; a final time of 0 stands for 1.
TimeGrid make_time_grid(Real t0, Real t1);

// The delay rounded down to a whole number of grid steps: INT(T/dt)*dt, the
// quotient formed in double from the stored values and floored directly.
// dt = 0 stops with "Division by zero", or "Overflow" when T is 0 too.
Real delay_in_steps(Real delay, Real step);

// The term's inverse transform at tau: 0 before the delay (tau < 0).
Real term_value(const Term& term, const PartialFractions& fractions, Real tau);

// The term on the grid, delayed by T: added to the sum, or at the last term
// added to it into the plot data (x = t, y = the whole response). The grid
// advances by repeated single-precision addition and stops after t1 or at
// kGridCapacity points, whichever comes first. Returns the points computed.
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
