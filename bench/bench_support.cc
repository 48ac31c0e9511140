#include "bench/bench_support.h"

#include <stdexcept>

#include "common/plot_cursor.h"
#include "machine/machine.h"
#include "machine/stream_presenter.h"

namespace splane {
namespace {

// A stream presenter that keeps a copy of the screen at the first update
// shown in graphics mode: the plot's first wait for a key.
class FirstPlotRecorder : public StreamPresenter {
 public:
  using StreamPresenter::StreamPresenter;
  void present(const Screen& screen) override {
    if (!first_plot && screen.mode() == ScreenMode::graphics) {
      first_plot = screen;
      first_plot->set_observer(nullptr);
    }
    StreamPresenter::present(screen);
  }
  std::optional<Screen> first_plot;
};

}  // namespace

PlotOnScreen plot_on_screen(const PlotRequest& request) {
  StringSource input("\x1b\nn\n");
  CountingSink output;
  FirstPlotRecorder presenter(input, output);
  Machine machine(presenter);
  Console console(machine);
  PlotRequest shown = request;
  show_plot(console, shown);
  if (!presenter.first_plot) throw std::logic_error("the plot never waited for a key");
  return PlotOnScreen{*presenter.first_plot, scale_point(shown, find_ranges(shown))};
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
  return next < 1 || next > count ? -step : step;
}

}  // namespace splane
