// The entry of G(s) = K*N(s)/D(s): the title, the two polynomials with the
// check that leads back to the orders, and the gain and frequency range of
// each pass.
#pragma once

#include "common/console.h"
#include "common/real.h"
#include "complex/locus.h"

namespace splane::complex {

// Clears the screen, shows the title box and returns pi as 4*atan(1) in
// single precision.
Real show_title(Console& console);

// The orders and the coefficients of N(s) and D(s).
void enter_polynomials(Console& console, LocusSetup& setup);

// The check of the polynomials: false when it is answered "N" or "n".
bool input_confirmed(Console& console);

// A lowest frequency not above 0.001 (0 and negative values included)
// becomes 0.01.
Real lowest_frequency(Real typed);
// A highest frequency of exactly 0 becomes 100.
Real highest_frequency(Real typed);
// ln(wMax/wMin)/200, with the ratio stored first; "Illegal function call"
// when the ratio is not positive.
Real grid_step(Real wMin, Real wMax);

// The gain, the frequency range and the grid step, then the notice that
// the locus is being computed.
void enter_range(Console& console, LocusSetup& setup);

}  // namespace splane::complex
