// gainphase: the 101-point sweep of T(jw), Bode and evenly spaced, and the
// framed plot of the Bode gain with its cursor.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/plot_kernels.h"
#include "gainphase/plot_choice.h"
#include "gainphase/response.h"
#include "machine/machine.h"

namespace splane::gainphase {
namespace {

const Real kPi = single_precision_pi();

// T(s) = 100 (s + 10) / (s^4 + 6s^3 + 21s^2 + 46s + 100), K = 2, over 0.01 to
// 100 rad/s; sweep "B" for Bode (log10 grid, gain in dB), "N" for even spacing.
GainPhaseSetup fourth_order_setup(const char* sweep) {
  GainPhaseSetup setup;
  setup.CN = make_poly({1000.0, 100.0});
  setup.CD = make_poly({100.0, 46.0, 21.0, 6.0, 1.0});
  setup.sweepAnswer = sweep;
  setup.gainK = Real(2.0);
  setup.wMin = Real(0.01);
  setup.wMax = Real(100.0);
  setup.step = sweep_step(setup);
  return setup;
}

// compute_response announces itself and sounds a tone: the console it
// prints on shows nothing.
void sweep_kernel(benchmark::State& state, const GainPhaseSetup& setup) {
  QuietKeyboard keyboard;
  Machine machine(keyboard);
  Console console(machine);
  for (auto _ : state) {
    ResponseTable table = compute_response(console, setup, kPi);
    benchmark::DoNotOptimize(table);
  }
  state.counters["rows"] = kResponseRows;
}

void BM_SweepBode(benchmark::State& state) { sweep_kernel(state, fourth_order_setup("B")); }
BENCHMARK(BM_SweepBode);

void BM_SweepNormal(benchmark::State& state) { sweep_kernel(state, fourth_order_setup("N")); }
BENCHMARK(BM_SweepNormal);

PlotRequest bode_gain_request() {
  QuietKeyboard keyboard;
  Machine machine(keyboard);
  Console console(machine);
  const GainPhaseSetup setup = fourth_order_setup("B");
  const ResponseTable table = compute_response(console, setup, kPi);
  PlotChoice choice;
  choice.quantityAnswer = "G";
  choice.title = "Fourth order";
  return make_plot_request(setup, choice, plot_data(setup, table, choice));
}

void BM_ShowPlotBodeGain(benchmark::State& state) { show_plot_kernel(state, bode_gain_request()); }
BENCHMARK(BM_ShowPlotBodeGain);

void BM_CursorStepBodeGain(benchmark::State& state) { cursor_step_kernel(state, bode_gain_request()); }
BENCHMARK(BM_CursorStepBodeGain);

void BM_TerminalStepBodeGain(benchmark::State& state) { terminal_step_kernel(state, bode_gain_request()); }
BENCHMARK(BM_TerminalStepBodeGain)->Apply(window_sizes);

void BM_PictureStepBodeGain(benchmark::State& state) { picture_step_kernel(state, bode_gain_request()); }
BENCHMARK(BM_PictureStepBodeGain)->Apply(picture_windows);

void BM_PictureUnchangedBodeGain(benchmark::State& state) { picture_unchanged_kernel(state, bode_gain_request()); }
BENCHMARK(BM_PictureUnchangedBodeGain)->Apply(picture_windows);

void BM_TerminalPlotBodeGain(benchmark::State& state) { terminal_plot_kernel(state, bode_gain_request()); }
BENCHMARK(BM_TerminalPlotBodeGain)->Apply(window_sizes);

}  // namespace
}  // namespace splane::gainphase
