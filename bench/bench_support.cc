#include "bench/bench_support.h"

#include <stdexcept>

#include "common/plot_cursor.h"
#include "machine/io/stream_display.h"
#include "machine/io/stream_keyboard.h"
#include "machine/machine.h"
#include "machine/testing/string_bytes.h"

namespace splane {
namespace {

// Keeps a copy of the screen at the first update shown in graphics mode:
// the plot's first wait for a key.
class FirstPlotRecorder : public Device {
 public:
  void present(const Model& model, std::span<const ScreenEvent>) override {
    if (first_plot || model.screen.mode() != ScreenMode::graphics) return;
    first_plot = model.screen;
    first_plot->forget_events();
  }
  std::optional<Screen> first_plot;
};

// The script's key and answer, never taken as already there: the console
// then shows the plot before its first key, as it does for a user.
class KeysOneAtATime : public StreamKeyboard {
 public:
  using StreamKeyboard::StreamKeyboard;
  bool line_waiting() override { return false; }
  bool key_waiting() override { return false; }
};

}  // namespace

PlotOnScreen plot_on_screen(const PlotRequest& request) {
  StringSource input("\x1b\nn\n");
  KeysOneAtATime keyboard(input);
  FirstPlotRecorder recorder;
  Machine machine(keyboard);
  machine.add_device(recorder);
  Console console(machine);
  PlotRequest shown = request;
  show_plot(console, shown);
  if (!recorder.first_plot) throw std::logic_error("the plot never waited for a key");
  return PlotOnScreen{*recorder.first_plot, scale_point(shown, find_ranges(shown))};
}

void show_readout(Console& console, const PlotRequest& request, int index) {
  if (request.readout) {
    request.readout(console, index);
  } else {
    framed_readout(console, request, index);
  }
}

int next_step(int index, int step, int count) {
  const int next = index + step;
  // At index 100 of 100 a step of +1 would reach 101, so -1 comes back.
  return next < 1 || next > count ? -step : step;
}

}  // namespace splane
