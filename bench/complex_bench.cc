// complex: the 200-point locus of G(jw) and its plot in the complex plane,
// with the data list as the cursor's read-out.
#include <benchmark/benchmark.h>

#include "bench/plot_kernels.h"
#include "complex/g_entry.h"
#include "complex/locus.h"
#include "complex/plot_locus.h"

namespace splane::complex {
namespace {

const Real kPi = single_precision_pi();

// G(s) = 1 / (s^3 + 2s^2 + 2s + 1), K = 1, over 0.01 to 100 rad/s.
LocusSetup third_order_setup() {
  LocusSetup setup;
  setup.CN = make_poly({1.0});
  setup.CD = make_poly({1.0, 2.0, 2.0, 1.0});
  setup.gainK = Real(1.0);
  setup.wMin = Real(0.01);
  setup.wMax = Real(100.0);
  setup.step = grid_step(setup.wMin, setup.wMax);
  return setup;
}

void BM_Locus(benchmark::State& state) {
  const LocusSetup setup = third_order_setup();
  for (auto _ : state) {
    LocusTable table = compute_locus(setup, kPi);
    benchmark::DoNotOptimize(table);
  }
  state.counters["points"] = kLocusRows;
}
BENCHMARK(BM_Locus);

PlotRequest locus_request() {
  const LocusSetup setup = third_order_setup();
  return locus_plot_request(setup, compute_locus(setup, kPi), "Third order", kPi);
}

void BM_ShowPlotLocus(benchmark::State& state) { show_plot_kernel(state, locus_request()); }
BENCHMARK(BM_ShowPlotLocus);

void BM_CursorStepLocus(benchmark::State& state) { cursor_step_kernel(state, locus_request()); }
BENCHMARK(BM_CursorStepLocus);

void BM_TerminalStepLocus(benchmark::State& state) { terminal_step_kernel(state, locus_request()); }
BENCHMARK(BM_TerminalStepLocus)->Apply(window_sizes);

void BM_TerminalPlotLocus(benchmark::State& state) { terminal_plot_kernel(state, locus_request()); }
BENCHMARK(BM_TerminalPlotLocus)->Apply(window_sizes);

}  // namespace
}  // namespace splane::complex
