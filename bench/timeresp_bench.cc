// timeresp: the partial fractions of a term with ten poles, repeated and
// complex among them, its time response on the grid, and the plot of y(t).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/plot_kernels.h"
#include "timeresp/partial_fractions.h"
#include "timeresp/time_response.h"
#include "timeresp/y_entry.h"

namespace splane::timeresp {
namespace {

const Real kPi = single_precision_pi();

// Y(s) = (s^2 + 2s + 1) / ((s + 1)^3 (s + 2)^2 (s + 4) ((s + 0.5)^2 + 1) ((s + 1)^2 + 9)):
// ten poles, two of them repeated, two complex pairs.
Term ten_pole_term() {
  Term term;
  term.numerator = make_poly({Real(1.0), Real(2.0), Real(1.0)});
  term.realPoles[1] = RealPole{Real(1.0), Real(3.0)};
  term.realPoles[2] = RealPole{Real(2.0), Real(2.0)};
  term.realPoles[3] = RealPole{Real(4.0), Real(1.0)};
  term.realCount = 3;
  term.complexPairs[1] = ComplexPair{Real(0.5), Real(1.0)};
  term.complexPairs[2] = ComplexPair{Real(1.0), Real(3.0)};
  term.pairCount = 2;
  return term;
}

void BM_PartialFractionsTenPoles(benchmark::State& state) {
  const Term term = ten_pole_term();
  if (largest_work_count(term) > kWorkCapacity) state.SkipWithError("the term does not fit the work polynomials");
  for (auto _ : state) {
    PartialFractions fractions = compute_partial_fractions(term, kPi);
    benchmark::DoNotOptimize(fractions);
  }
}
BENCHMARK(BM_PartialFractionsTenPoles);

// The whole of Y(s) as one term on the grid 0 to 10 s: 101 times.
RunState ten_pole_run() {
  RunState run;
  run.pi = kPi;
  run.grid = make_time_grid(Real(0.0), Real(10.0));
  const Term term = ten_pole_term();
  run.plotCount =
      add_term_response(run.grid, Real(0.0), term, compute_partial_fractions(term, kPi), true, run.sum, run.plot);
  return run;
}

void BM_TimeResponseTenPoles(benchmark::State& state) {
  const Term term = ten_pole_term();
  const PartialFractions fractions = compute_partial_fractions(term, kPi);
  const TimeGrid grid = make_time_grid(Real(0.0), Real(10.0));
  int points = 0;
  for (auto _ : state) {
    ResponseSum sum;
    PlotData plot;
    points = add_term_response(grid, Real(0.0), term, fractions, true, sum, plot);
    benchmark::DoNotOptimize(plot);
  }
  state.counters["points"] = points;
}
BENCHMARK(BM_TimeResponseTenPoles);

// The plot of y(t) over the first 100 grid times, with the titles given
// rather than asked.
PlotRequest response_request() {
  PlotRequest request = response_plot_request(ten_pole_run());
  request.askTitles = false;
  request.title = std::string("Ten poles");
  request.xLabel = std::string("t");
  request.yLabel = std::string("y");
  return request;
}

void BM_ShowPlotResponse(benchmark::State& state) { show_plot_kernel(state, response_request()); }
BENCHMARK(BM_ShowPlotResponse);

void BM_CursorStepResponse(benchmark::State& state) { cursor_step_kernel(state, response_request()); }
BENCHMARK(BM_CursorStepResponse);

void BM_TerminalStepResponse(benchmark::State& state) { terminal_step_kernel(state, response_request()); }
BENCHMARK(BM_TerminalStepResponse)->Apply(window_sizes);

void BM_TerminalPlotResponse(benchmark::State& state) { terminal_plot_kernel(state, response_request()); }
BENCHMARK(BM_TerminalPlotResponse)->Apply(window_sizes);

}  // namespace
}  // namespace splane::timeresp
