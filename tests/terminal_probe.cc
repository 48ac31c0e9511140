/*
 * Runs a short dialogue, turns the entered number into a sampled sine curve, and lets the arrow
 * keys step a marker along it. The curve is computed before the switch to graphics mode, so a
 * count that cannot be divided by stops the run while the text screen is still up. Drawing and
 * marker then share that one curve, whose points are numbered from 1.
 */
#include "tests/terminal_probe.h"

#include <algorithm>
#include <cmath>

#include "common/plot_cursor.h"
#include "common/program_runner.h"

namespace splane {
namespace {

constexpr int kMostPoints = 100;

struct Curve {
  int count = 0;
  double sx[kMostPoints + 1]{};
  double sy[kMostPoints + 1]{};
};

Curve make_curve(Real count) {
  // Divides before the count is clamped, so zero fails here instead of becoming 2. A count of 100
  // gives 4.8, putting the last point at -160 + 99 * 4.8 = 315.2, inside the frame's right edge at
  // 320.
  const Real spacing = in_stage("probe spacing", [&] { return Real(480) / count; });
  Curve curve;
  curve.count = static_cast<int>(std::clamp(round_half_even(count), 2L, long(kMostPoints)));
  for (int i = 1; i <= curve.count; ++i) {
    curve.sx[i] = -160 + (i - 1) * double(spacing.value());
    curve.sy[i] = 21 - 150 * std::sin(i / 5.0);
  }
  return curve;
}

void draw_picture(Console& console, const Curve& curve, const std::string& title) {
  Bitmap& graphics = console.graphics();
  graphics.set_window(-399, -299, 400, 300);
  graphics.draw_line({-160, -159}, {320, -159});
  graphics.draw_line_to({320, 201});
  graphics.draw_line_to({-160, 201});
  graphics.draw_line_to({-160, -159});
  // Moves the pen to the curve's start; otherwise the first segment would run from the frame
  // corner drawn last.
  graphics.plot_point({curve.sx[1], curve.sy[1]});
  for (int i = 1; i <= curve.count; ++i) graphics.draw_line_to({curve.sx[i], curve.sy[i]});
  console.locate(4, 40);
  console.print_text(title);
  console.locate(23, 40);
  console.print_text(": Move cursor Right or Left");
  console.locate(24, 40);
  console.print_text(": Press ESC to exit");
}

std::string next_key(Console& console) {
  for (;;) {
    console.wait_for_key();
    std::string key = console.read_key();
    if (!key.empty()) return key;
  }
}

void run_marker(Console& console, const Curve& curve) {
  const PointBlock marker = make_marker(console.graphics());
  int index = 1;
  // Captures index by reference, so a call before the change erases the old marker and one after
  // it draws the new.
  const auto toggle = [&] { console.graphics().put_block_xor({curve.sx[index] - 8, curve.sy[index] - 29}, marker); };
  toggle();
  for (;;) {
    const std::string key = next_key(console);
    if (key == kEscapeKey) return;
    if (key == kRightArrowKey || key == kLeftArrowKey) {
      toggle();
      // At either end the index stays put, and the two toggles redraw the marker in place.
      index = std::clamp(index + (key == kRightArrowKey ? 1 : -1), 1, curve.count);
      toggle();
    }
    console.locate(15, 1);
    console.print_text("X = ", LineEnding::none);
    console.print_number(Real(index));
  }
}

}  // namespace

int run_terminal_probe(Console& console) {
  console.clear_screen();
  console.print_text("Terminal probe");
  // A line as a data file might hold it, control characters and all.
  console.print_text("Data: \x1b]0;pwned\x07\x1b[2J");
  const std::string title = console.input_text(" Title of Plot   ");
  console.print_text("Title: " + title);
  const Curve curve = make_curve(console.input_real(" Number of points "));
  console.set_screen_mode(ScreenMode::graphics);
  draw_picture(console, curve, title);
  run_marker(console, curve);
  console.locate(25, 40);
  const std::string answer = console.input_text("Redrawing ? Type Y if yes ");
  console.set_screen_mode(ScreenMode::text);
  console.print_text("Answer: " + answer);
  return 0;
}

}  // namespace splane
