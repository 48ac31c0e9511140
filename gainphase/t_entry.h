// The entry of T(s) = K*N(s)/D(s) and of its frequency sweep: the title,
// the two polynomials, the sweep kind, the gain, the frequency range and
// the last check of the input.
#pragma once

#include <string>

#include "common/console.h"
#include "common/real.h"
#include "common/transfer_function.h"

namespace splane::gainphase {

struct GainPhaseSetup {
  // Kept across redraws.
  Polynomial CN;  // of the order typed for N(s)
  Polynomial CD;  // of the order typed for D(s)
  // Entered again on every pass.
  std::string sweepAnswer;  // "B", "N" or the text as typed
  Real gainK;
  Real wMin;  // rad/s
  Real wMax;  // rad/s
  Real step;  // of w, or of log10 w in a Bode sweep
};

// A logarithmic sweep: the grid advances in equal steps of log10 w.
bool is_bode(const GainPhaseSetup& setup);

// Clears the screen, shows the title box and returns pi as 4*atan(1) in
// single precision.
Real show_title(Console& console);

void enter_polynomials(Console& console, GainPhaseSetup& setup);

// The grid step of the sweep over wMin to wMax in 100 steps: of log10 w in
// a Bode sweep, of w otherwise.
Real sweep_step(const GainPhaseSetup& setup);

// The sweep questions and the grid step. False when the check is answered
// "N": the polynomials are to be entered again.
bool enter_sweep(Console& console, GainPhaseSetup& setup);

// log10 x as ln(x)/ln(10) with ln(10) in double; "Illegal function call"
// for x <= 0.
Real common_log(Real x);

}  // namespace splane::gainphase
