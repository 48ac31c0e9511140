// What the kernels share: a keyboard and a byte sink that cost nothing,
// and the screen as a plot first shows it, captured from a real run of
// show_plot, for the cursor and terminal kernels.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/plot_display.h"
#include "machine/io/byte_io.h"
#include "machine/keyboard/keyboard.h"

namespace splane {

// Has no input: for stages that print as they compute, on a machine
// without a display.
class QuietKeyboard : public Keyboard {
 public:
  std::optional<std::string> read_line(LineEcho&) override { return std::nullopt; }
  std::optional<Key> poll_key() override { return Key{}; }
  void wait_for_key() override {}
};

// Counts the bytes a display sends and keeps none of them.
class CountingSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { count_ += bytes.size(); }
  size_t count() const { return count_; }

 private:
  size_t count_ = 0;
};

// The plot as the user first sees it, the marker on point 1 and the key
// help shown, with the scaled points the cursor steps along.
struct PlotOnScreen {
  Screen screen;
  ScaledPoints points;
};

// Runs show_plot on the request with ESC and the answer "n" for input and
// keeps the screen of its first wait for a key.
PlotOnScreen plot_on_screen(const PlotRequest& request);

// The read-out the cursor shows after each key: the program's own, or the
// framed one.
void show_readout(Console& console, const PlotRequest& request, int index);

// The direction of the next cursor step from the point at index: turned
// round before it would run past either end, so no end tone is queued.
int next_step(int index, int step, int count);

}  // namespace splane
