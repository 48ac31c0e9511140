// The tables timeresp exports: each term's partial-fraction coefficients
// as soon as they are computed, and the summed time response at the plot.
//
// Partial fractions, one row per coefficient, real poles first in pole
// order, then the complex pairs (term, pole, kind, a, w, j, power, value,
// magnitude, angle_deg):
//   real pole k, j = 1..m: realCoef(k, j), the coefficient of
//     1/(s + a)^power with power = m - j + 1; w, magnitude and angle empty;
//   complex pair: the coefficient r of 1/(s + a - jw) as its magnitude and
//     its angle in degrees, j empty and power 1; value empty.
// Time response: the plotted points (t, y).
#pragma once

#include "common/console.h"
#include "common/csv_file.h"
#include "common/plot_display.h"
#include "common/real.h"
#include "timeresp/partial_fractions.h"
#include "timeresp/run_state.h"
#include "timeresp/term.h"

namespace splane::timeresp {

CsvTable partial_fraction_table(int termNumber, const Term& term, const PartialFractions& fractions, Real pi);

// "partial fractions of term N" for the term now entered.
void export_partial_fractions(Console& console, const RunState& run, const Term& term,
                              const PartialFractions& fractions);

// The points the request hands to the plot display.
CsvTable time_response_table(const PlotRequest& request);

}  // namespace splane::timeresp
