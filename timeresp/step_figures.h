// The figures an engineer reads off a time response y(t): the final
// value, the peak, the 10-90 % rise time, the 2 % settling time and the
// overshoot. They are worked out over all t >= 0 from the partial-fraction
// expansion of every term and its delay, in double precision, not from the
// plotted grid: y(t) is a sum of modes
//   c tau^e e^(-a tau) / e!             (a real pole of multiplicity > e)
//   2 |r| e^(-a tau) cos(w tau + arg r) (a complex pair)
// with tau = t - delay, each 0 before its delay. Times are found by
// bisection on the analytic y(t) and y'(t) inside brackets taken from a
// sampling finer than the fastest mode, between the delays at which a term
// starts.
#pragma once

#include <optional>
#include <vector>

#include "common/csv_file.h"
#include "timeresp/partial_fractions.h"
#include "timeresp/term.h"

namespace splane::timeresp {

struct ResponseMode {
  double delay = 0;        // the mode starts at t = delay
  double a = 0;            // e^(-a tau)
  double w = 0;            // 0 for a real pole
  int power = 0;           // e of tau^e / e!, for a real pole
  double coefficient = 0;  // c for a real pole; 2|r| for a pair
  double angle = 0;        // arg r for a pair, radians
};

using ResponseExpansion = std::vector<ResponseMode>;

// The modes of one term as timeresp computed its expansion, started at the
// delay the term was given on the time grid.
void add_term_modes(ResponseExpansion& expansion, const Term& term, const PartialFractions& fractions, double delay);

double response_value(const ResponseExpansion& expansion, double t);
double response_slope(const ResponseExpansion& expansion, double t);

struct TimedValue {
  double time = 0;
  double value = 0;
  bool beyondPlot = false;  // the time lies outside the plotted times
};

struct StepFigures {
  // None when a mode neither decays nor stays constant: the response does
  // not settle. Every other figure is then absent too.
  std::optional<double> finalValue;
  // The extreme beyond the final value (the largest |y| for a final value
  // of 0); none when y only approaches its final value. Where y comes up to
  // its extreme just before a term starting at a delay pulls it back, the
  // peak is given at that delay with the value y came up to.
  std::optional<TimedValue> peak;
  // Where the final value exists and is not 0:
  std::optional<TimedValue> riseStart;  // y first reaches 10 % of the final value
  std::optional<TimedValue> riseEnd;    // y first reaches 90 %
  std::optional<TimedValue> settling;   // y stays within 2 % of the final value from here on
  std::optional<double> overshootPercent;
};

// The plotted times run from `firstPlotted` to `lastPlotted` (either way).
StepFigures step_figures(const ResponseExpansion& expansion, double firstPlotted, double lastPlotted);

// The landmarks as a table (landmark, time, value, unit); a figure that does
// not exist has an empty time and value.
CsvTable step_figures_table(const StepFigures& figures);

}  // namespace splane::timeresp
