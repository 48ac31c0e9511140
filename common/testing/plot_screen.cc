#include "common/testing/plot_screen.h"

#include <cmath>
#include <span>
#include <stdexcept>
#include <utility>

#include "common/console.h"
#include "common/plot_display.h"
#include "machine/device.h"
#include "machine/keyboard/keyboard.h"
#include "machine/machine.h"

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

// The presses, then ESC and "n" at the end question, one at a time as a
// user gives them: no key is ever waiting, so the console shows the screen
// before each.
class PressesOneByOne : public Keyboard {
 public:
  std::optional<std::string> read_line(LineEcho& /*echo*/) override { return std::string("n"); }
  std::optional<Key> poll_key() override {
    ++pressed_;
    if (pressed_ <= kPresses) return Key::named(KeyName::right);
    if (pressed_ == kPresses + 1) return Key::named(KeyName::escape);
    return std::nullopt;
  }
  void wait_for_key() override {}

 private:
  int pressed_ = 0;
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
  PressesOneByOne keyboard;
  Machine machine(keyboard);
  GraphicsRecorder recorder;
  machine.add_device(recorder);
  Console console(machine);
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
