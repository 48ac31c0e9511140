#include "common/testing/plot_screen.h"

#include <cmath>
#include <span>
#include <stdexcept>
#include <utility>

#include "common/console.h"
#include "common/plot_display.h"
#include "common/testing/scripted_session.h"
#include "common/testing/transcript_text.h"
#include "common/testing/typical_answers.h"
#include "machine/device.h"

namespace splane {
namespace {

// The presses of the right arrow the plot is shown after, one a point but
// the last.
constexpr int kPresses = 99;

// The graphics screen at each step of the cursor, as it waits for the next
// key: the console presents more than once before a key (the last present
// is kept), and each step writes a new x in the read-out, row 15.
class GraphicsRecorder : public Device {
 public:
  void present(const Model& model, std::span<const ScreenEvent> /*events*/) override {
    if (model.screen.mode() != ScreenMode::graphics) return;
    if (!screens.empty() && same_row(screens.back(), model.screen, kReadoutRow)) {
      screens.back() = model.screen;
    } else {
      screens.push_back(model.screen);
    }
  }
  std::vector<Screen> screens;

 private:
  static constexpr int kReadoutRow = 15;
  static bool same_row(const Screen& a, const Screen& b, int row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      if (a.cell(row, column) != b.cell(row, column)) return false;
    }
    return true;
  }
};

PlotRequest damped_sine() {
  PlotRequest request;
  request.count = 100;
  for (int i = 1; i <= request.count; ++i) {
    request.data.x[i] = Real(0.05 * (i - 1));
    request.data.y[i] = Real(std::sin(i / 9.0) * std::exp(-i / 60.0));
  }
  request.title = "Step response é";
  request.xLabel = "time";
  request.yLabel = "y(t)";
  request.xReadLabel = "X = ";
  return request;
}

// The screens of one run of the display, made once for all the tests of a
// process: the run under the sanitizers takes longer than most tests.
std::vector<Screen> shown_steps() {
  ScriptedSession session(repeated(kRightKey, kPresses) + kLeavePlot);
  GraphicsRecorder recorder;
  session.machine().add_device(recorder);
  Console console(session.machine());
  PlotRequest request = damped_sine();
  show_plot(console, request);
  if (recorder.screens.size() != kPresses + 1) throw std::logic_error("the plot was shown other than once a key");
  return std::move(recorder.screens);
}

const std::vector<Screen>& steps() {
  static const std::vector<Screen> screens = shown_steps();
  return screens;
}

}  // namespace

PlotScreen::PlotScreen() : screen(steps().front()) {}

void PlotScreen::step_right(int from) { screen = steps().at(static_cast<size_t>(from)); }

}  // namespace splane
