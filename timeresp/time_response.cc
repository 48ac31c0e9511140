#include "timeresp/time_response.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/csv_file.h"
#include "common/polynomial.h"
#include "timeresp/csv_tables.h"
#include "timeresp/step_figures.h"
#include "timeresp/step_landmarks.h"

namespace splane::timeresp {
namespace {

// A downward grid ends below its start, so the test turns round; a zero step counts as upward.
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

// The whole number a quotient of two stored reals stands for, when it lies
// within four units in the last place of single precision of one. The step
// is the single-precision value nearest (t1 - t0)/100, usually a little
// above or below it, and a delay or an initial time typed in decimals is
// rounded too; together these move the quotient by up to about three units.
// A delay of 1 on a grid of step 0.1 gives 9.99999985, which is 10 steps.
std::optional<double> whole_within_rounding(double quotient) {
  const double whole = std::nearbyint(quotient);
  if (quotient == whole) return whole;
  const double tolerance = std::ldexp(4.0, std::ilogb(quotient) - 23);
  if (std::fabs(quotient - whole) <= tolerance) return whole;
  return std::nullopt;
}

// The number of the grid point whose time is the delay, or 0 where no grid
// point has that time: the initial time is not a whole number of steps, or
// the delay lies beyond the grid's points either way.
int delay_point(const TimeGrid& grid, Real delay) {
  if (grid.step == Real(0.0)) return 0;
  const std::optional<double> start = whole_within_rounding(checked_quotient(grid.t0.value(), grid.step.value()));
  const std::optional<double> steps = whole_within_rounding(checked_quotient(delay.value(), grid.step.value()));
  if (!start || !steps) return 0;
  const double point = *steps - *start + 1;
  return point >= 1 && point <= kGridCapacity ? int(point) : 0;
}

}  // namespace

TimeGrid make_time_grid(Real t0, Real t1) {
  TimeGrid grid;
  grid.t0 = t0;
  // The replacement happens before the step is formed: 10 to 0 becomes 10 to 1 with step -0.09.
  grid.t1 = t1 == Real(0.0) ? Real(1.0) : t1;
  grid.step = (grid.t1 - grid.t0) / Real(100.0);
  return grid;
}

Real delay_in_steps(Real delay, Real step) {
  const double quotient = checked_quotient(delay.value(), step.value());
  const double steps = whole_within_rounding(quotient).value_or(std::floor(quotient));
  return Real(steps * double(step.value()));
}

TermFactors term_factors(const Term& term) {
  TermFactors factors;
  int highest = 0;
  for (int k = 1; k <= term.realCount; ++k) {
    factors.multiplicity[k] = term.multiplicity(k);
    highest = std::max(highest, factors.multiplicity[k]);
  }
  // A multiplicity is at most 10: 9! lies far inside single precision.
  for (int e = 0; e < highest; ++e) factors.factorial[e] = factorial(Real(double(e)));
  return factors;
}

Real term_value(const Term& term, const PartialFractions& fractions, const TermFactors& factors, Real tau) {
  Real y(0.0);
  if (tau < Real(0.0)) return y;
  for (int k = 1; k <= term.realCount; ++k) {
    const Real a = term.realPoles[k].a;
    const int m = factors.multiplicity[k];
    if (m < 1) continue;
    // Every power of the pole decays alike; its failure, past single
    // precision, is the same "Overflow" as any of the products'.
    const Real decay = exp(-a * tau);
    for (int j = 1; j <= m; ++j) {
      // realCoef(k, j) / (s + a)^(e + 1) transforms to tau^e e^(-a tau) / e!.
      const int e = m - j;
      y = power(tau, Real(double(e))) * fractions.realCoef[k][j] * decay / factors.factorial[e] + y;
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
  // The sum of single-precision steps drifts from the delay by a few units
  // in the last place: at the point whose time is the delay the term starts
  // with tau = 0, neither skipped nor begun a little past 0.
  const int start = delay_point(grid, delay);
  const TermFactors factors = term_factors(term);
  Real t = grid.t0;
  int n = 0;
  while (n < kGridCapacity && within_grid(grid, t)) {
    ++n;
    const Real tau = n == start ? Real(0.0) : t - delay;
    const Real y = term_value(term, fractions, factors, tau);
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
  add_term_modes(run.expansion, term, fractions, delay.value());
  if (lastTerm) run.plotCount = points;
  return true;
}

PlotRequest response_plot_request(const RunState& run) {
  PlotRequest request;
  request.style = PlotStyle::framed;
  request.data = run.plot;
  // A full grid of 101 points is cut to 100, while a shorter one keeps its own count.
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
  // From the expansion and the delays over all t >= 0, not from the grid.
  PlottedAxis times;
  for (int i = 1; i <= request.count; ++i) times.values.push_back(request.data.x[i].value());
  // A plot of no points is refused by the display itself.
  if (!times.values.empty()) {
    const auto figures = [expansion = run.expansion, times] {
      return step_figures(expansion, times.values.front(), times.values.back());
    };
    request.landmarks = [figures, times] { return step_landmarks(figures(), times); };
    console.export_plot_landmarks("landmarks of the time response",
                                  [figures] { return step_figures_table(figures()); });
  }
  return show_plot(console, request);
}

}  // namespace splane::timeresp
