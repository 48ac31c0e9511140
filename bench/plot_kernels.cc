/*
 * Measures what a plot costs at several depths: a whole show_plot run, one cursor step on the
 * screen model, and a terminal view's update that shows it. Kernels that step the cursor build a
 * CursorOnPlot before timing starts; it takes its screen from plot_on_screen and paints it once,
 * so later updates have a picture to differ from. They then call step() and, where a terminal is
 * measured, update_terminal() after it. The functions that register window sizes fix an argument
 * order which the kernels read back by index, so both sides must change together.
 */
#include "bench/plot_kernels.h"

#include <algorithm>
#include <string>
#include <utility>

#include "bench/bench_support.h"
#include "common/plot_cursor.h"
#include "machine/io/stream_display.h"
#include "machine/io/stream_keyboard.h"
#include "machine/machine.h"
#include "machine/terminal/braille_view.h"
#include "machine/terminal/kitty_view.h"
#include "machine/terminal/sixel_or_braille_view.h"
#include "machine/testing/string_bytes.h"

namespace splane {
namespace {

// The plot on the screen model with the cursor on point 1, as the key loop
// finds it, and the terminal's copy of the screen brought up to it.
struct CursorOnPlot {
  CursorOnPlot(const PlotRequest& plot_request, TerminalSize size, PictureKind kind = PictureKind::braille,
               CellSize cell = {9, 18})
      : request(plot_request), plot(plot_on_screen(request)), machine(keyboard), console(machine), view(view_of(kind)) {
    machine.screen() = plot.screen;
    cursor.marker = make_marker(console.graphics());
    view->resize(size, cell);
    view->reset();
    std::string painted;
    // The bytes of this first painting are thrown away, so the first measured step is not charged
    // for the whole plot.
    view->update(machine.screen(), std::nullopt, painted);
  }

  static std::unique_ptr<GraphicsView> view_of(PictureKind kind) {
    switch (kind) {
      case PictureKind::sixel: return std::make_unique<SixelOrBrailleView>();
      case PictureKind::kitty: return std::make_unique<KittyView>();
      case PictureKind::braille: break;
    }
    // Braille leaves the switch to arrive here, which also gives a value outside the enumerators a
    // view.
    return std::make_unique<BrailleView>();
  }

  void step() {
    // With 200 points, index 200 and direction +1 the next index would be 201, so the direction
    // becomes -1 and the cursor heads for 199. This needs at least two points: with one, the
    // reversed step runs past the other end.
    direction = next_step(cursor.index, direction, request.count);
    move_cursor(console, cursor, plot.points, request.count, direction);
    show_readout(console, request, cursor.index);
  }

  // The bytes that bring the terminal up to the screen model.
  void update_terminal(std::string& out) {
    // Emptied first, so that the callers can take out.size() as the bytes of this update alone.
    out.clear();
    view->update(machine.screen(), std::nullopt, out);
    // As a present drops the log once every device has seen it.
    machine.screen().forget_events();
  }

  // Members are built in the order declared here: plot is made from request, machine from
  // keyboard, and console from machine, so they must keep this order.
  PlotRequest request;
  PlotOnScreen plot;
  QuietKeyboard keyboard;
  Machine machine;
  Console console;
  PlotCursor cursor;
  std::unique_ptr<GraphicsView> view;
  int direction = +1;
};

// The window of a terminal kernel's arguments.
TerminalSize window_of(const benchmark::State& state) {
  // The rows go first in TerminalSize but second in the arguments: 160 columns by 50 rows arrives
  // as range(0) = 160, range(1) = 50 and becomes {50, 160}.
  return {static_cast<int>(state.range(1)), static_cast<int>(state.range(0))};
}

}  // namespace

void picture_windows(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"picture", "columns", "rows", "cell_width", "cell_height"});
  for (const PictureKind kind : {PictureKind::braille, PictureKind::sixel, PictureKind::kitty}) {
    // Cells of the common terminal fonts at 80 x 25, and larger windows.
    for (const auto& [width, height] : {std::pair{8, 16}, {9, 18}, {9, 19}, {10, 22}}) {
      // Benchmark arguments are integers, so the kind travels as its enumerator's value (braille
      // 0, sixel 1, kitty 2) and the kernels cast it back.
      benchmark->Args({static_cast<int>(kind), 80, 25, width, height});
    }
    benchmark->Args({static_cast<int>(kind), 160, 50, 9, 18});
    benchmark->Args({static_cast<int>(kind), 330, 100, 9, 18});
  }
}

void picture_step_kernel(benchmark::State& state, const PlotRequest& request) {
  const auto kind = static_cast<PictureKind>(state.range(0));
  const TerminalSize size{static_cast<int>(state.range(2)), static_cast<int>(state.range(1))};
  const CellSize cell{static_cast<int>(state.range(3)), static_cast<int>(state.range(4))};
  CursorOnPlot on_plot(request, size, kind, cell);
  std::string out;
  // The bytes over one walk to the last point and back, the same walk
  // however long the timing runs.
  size_t walk = 0;
  size_t most = 0;
  // From point 1, 2 * (count - 1) steps return to point 1, so this covers the walk with two steps
  // over: 202 steps for 101 points, of which 200 make the round trip.
  for (int i = 0; i < 2 * request.count; ++i) {
    on_plot.step();
    on_plot.update_terminal(out);
    walk += out.size();
    most = std::max(most, out.size());
  }
  size_t unchanged = 0;
  // The time of an iteration covers the step and both updates, but the byte count takes in the
  // second update alone, since it overwrites out.
  for (auto _ : state) {
    on_plot.step();
    on_plot.update_terminal(out);
    // A key that changes nothing, as the keyboard presents again before it
    // waits: it must cost next to nothing and send nothing.
    on_plot.update_terminal(out);
    unchanged += out.size();
  }
  state.counters["bytes_per_step"] = double(walk) / (2 * request.count);
  state.counters["max_bytes_per_step"] = double(most);
  state.counters["bytes_unchanged"] = double(unchanged);
}

void picture_unchanged_kernel(benchmark::State& state, const PlotRequest& request) {
  const auto kind = static_cast<PictureKind>(state.range(0));
  const TerminalSize size{static_cast<int>(state.range(2)), static_cast<int>(state.range(1))};
  const CellSize cell{static_cast<int>(state.range(3)), static_cast<int>(state.range(4))};
  CursorOnPlot on_plot(request, size, kind, cell);
  std::string out;
  // One real step is shown before timing, so the updates timed below follow a change that has
  // already been sent.
  on_plot.step();
  on_plot.update_terminal(out);
  size_t sent = 0;
  for (auto _ : state) {
    on_plot.update_terminal(out);
    sent += out.size();
  }
  state.counters["bytes"] = double(sent);
}

void window_sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"columns", "rows"});
  for (const auto& [columns, rows] : {std::pair{80, 25}, {80, 24}, {160, 25}, {80, 50}, {160, 50}, {330, 100}}) {
    benchmark->Args({columns, rows});
  }
}

void show_plot_kernel(benchmark::State& state, const PlotRequest& request) {
  size_t bytes = 0;
  for (auto _ : state) {
    // A run uses up its script, so the input is made afresh in each iteration, inside the timing.
    StringSource input("\x1b\nn\n");
    CountingSink output;
    StreamKeyboard keyboard(input);
    StreamDisplay display(output);
    Machine machine(keyboard);
    machine.add_device(display);
    Console console(machine);
    PlotRequest shown = request;
    benchmark::DoNotOptimize(show_plot(console, shown));
    // Finishing comes before the count is read, so that whatever the display writes at the end of
    // the run is included.
    machine.finish(RunEnding::normal);
    bytes = output.count();
  }
  state.counters["points"] = request.count;
  state.counters["stream_bytes"] = double(bytes);
}

void cursor_step_kernel(benchmark::State& state, const PlotRequest& request) {
  // The window size has no bearing here, because step() does not touch the view.
  CursorOnPlot on_plot(request, TerminalSize{});
  for (auto _ : state) on_plot.step();
}

void terminal_step_kernel(benchmark::State& state, const PlotRequest& request) {
  CursorOnPlot on_plot(request, window_of(state));
  std::string out;
  size_t most = 0;
  // The maximum comes from this untimed walk and so does not depend on the iteration count; the
  // mean below is taken over the timed steps.
  for (int i = 0; i < 2 * request.count; ++i) {
    on_plot.step();
    on_plot.update_terminal(out);
    most = std::max(most, out.size());
  }
  size_t sent = 0;
  for (auto _ : state) {
    on_plot.step();
    on_plot.update_terminal(out);
    sent += out.size();
  }
  state.counters["bytes_per_step"] = benchmark::Counter(double(sent), benchmark::Counter::kAvgIterations);
  state.counters["max_bytes_per_step"] = double(most);
}

void terminal_plot_kernel(benchmark::State& state, const PlotRequest& request) {
  const PlotOnScreen plot = plot_on_screen(request);
  std::string out;
  for (auto _ : state) {
    // A new view remembers no earlier pass, so each iteration paints the whole plot instead of
    // finding it already shown.
    BrailleView view;
    view.reset();
    view.resize(window_of(state));
    out.clear();
    view.redraw(out);
    view.update(plot.screen, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(out.size());
}

}  // namespace splane
