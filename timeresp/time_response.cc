#include "timeresp/time_response.h"

#include <algorithm>
#include <cmath>

#include "common/csv_file.h"
#include "common/polynomial.h"
#include "timeresp/csv_tables.h"

namespace splane::timeresp {
namespace {

bool within_grid(const TimeGrid& grid, Real t) { return grid.step >= Real(0.0) ? t <= grid.t1 : t >= grid.t1; }

bool asks_times(Console& console, RunState& run) {
  console.print_text("");
  const std::string answer = console.input_text(" Time Response ? : Type N if no ");
  if (answer == "N" || answer == "n") return false;
  console.print_text("");
  const Real t0 = console.input_real(" Initial Time : ");
  console.print_text("");
  const Real t1 = console.input_real(" Final Time   : ");
  run.grid = make_time_grid(t0, t1);
  return true;
}

Real ask_delay(Console& console) {
  console.print_text("");
  const Real delay = console.input_real(" Delay Time   : ");
  console.print_text("");
  return delay;
}

}  // namespace

TimeGrid make_time_grid(Real t0, Real t1) {
  TimeGrid grid;
  grid.t0 = t0;
  grid.t1 = t1 == Real(0.0) ? Real(1.0) : t1;
  grid.step = (grid.t1 - grid.t0) / Real(100.0);
  return grid;
}

Real delay_in_steps(Real delay, Real step) {
  const double steps = std::floor(checked_quotient(delay.value(), step.value()));
  return Real(steps * double(step.value()));
}

Real term_value(const Term& term, const PartialFractions& fractions, Real tau) {
  Real y(0.0);
  if (tau < Real(0.0)) return y;
  for (int k = 1; k <= term.realCount; ++k) {
    const Real a = term.realPoles[k].a;
    const int m = term.multiplicity(k);
    for (int j = 1; j <= m; ++j) {
      // realCoef(k, j) / (s + a)^(e + 1) transforms to tau^e e^(-a tau) / e!.
      const Real e(double(m - j));
      y = power(tau, e) * fractions.realCoef[k][j] * exp(-a * tau) / factorial(e) + y;
    }
  }
  for (int c = 1; c <= term.pairCount; ++c) {
    const ComplexPair& pair = term.complexPairs[c];
    // r/(s + a - jw) + conj(r)/(s + a + jw) transforms to 2|r| e^(-a tau) cos(w tau + angle r).
    y = fractions.complexMag[c] * exp(-pair.a * tau) * cos(pair.w * tau + fractions.complexAngle[c]) * Real(2.0) + y;
  }
  return y;
}

int add_term_response(const TimeGrid& grid, Real delay, const Term& term, const PartialFractions& fractions,
                      bool lastTerm, ResponseSum& sum, PlotData& plot) {
  Real t = grid.t0;
  int n = 0;
  while (n < kGridCapacity && within_grid(grid, t)) {
    ++n;
    const Real y = term_value(term, fractions, t - delay);
    if (lastTerm) {
      plot.x[n] = t;
      plot.y[n] = sum.y[n] + y;
    } else {
      sum.y[n] = sum.y[n] + y;
    }
    t = t + grid.step;
  }
  return n;
}

bool time_stage(Console& console, RunState& run, const Term& term, const PartialFractions& fractions) {
  if (run.termNumber == Real(1.0) && !asks_times(console, run)) return false;
  const Real delay = delay_in_steps(ask_delay(console), run.grid.step);
  const bool lastTerm = run.termNumber == run.termCount;
  const int points = add_term_response(run.grid, delay, term, fractions, lastTerm, run.sum, run.plot);
  if (lastTerm) run.plotCount = points;
  return true;
}

PlotRequest response_plot_request(const RunState& run) {
  PlotRequest request;
  request.style = PlotStyle::framed;
  request.data = run.plot;
  request.count = std::min(run.plotCount, kPlotPoints);
  request.askTitles = true;
  request.xGiven = false;
  request.xReadLabel = "X = ";
  request.endQuestion = EndQuestion::repeat;
  return request;
}

bool plot_stage(Console& console, RunState& run) {
  console.blank_lines(4);
  PlotRequest request = response_plot_request(run);
  console.export_plot_table("time response", [request] { return time_response_table(request); });
  return show_plot(console, request);
}

}  // namespace splane::timeresp
