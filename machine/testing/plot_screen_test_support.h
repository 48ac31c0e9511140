// A framed plot screen as the plotting programs draw it, with a marker the
// arrow keys move, for the tests of the terminal views (braille and sixel).
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "machine/model/screen.h"
#include "machine/testing/screen_text.h"

namespace splane {

// A framed plot as the plotting programs draw it: frame, ticks, a joined
// curve of 100 points, labels, key help and the sample cross.
struct PlotScreen {
  PlotScreen() {
    screen.set_mode(ScreenMode::graphics);
    Bitmap& g = screen.bitmap();
    g.set_window(-399, -299, 400, 300);
    g.draw_line({-160, -159}, {320, -159});
    g.draw_line_to({320, 201});
    g.draw_line_to({-160, 201});
    g.draw_line_to({-160, -159});
    for (int x = -160; x <= 320; x += 48) g.draw_line({double(x), 196}, {double(x), 206});
    for (int y = 201; y >= -159; y -= 72) g.draw_line({-163, double(y)}, {-157, double(y)});
    for (int i = 1; i <= 100; ++i) {
      sx[i] = -160 + (i - 1) * 480.0 / 99;
      sy[i] = 21 - 170 * std::sin(i / 9.0) * std::exp(-i / 60.0);
      if (i == 1) g.plot_point({sx[i], sy[i]});
      g.draw_line_to({sx[i], sy[i]});
    }
    print_at(screen, 4, 40, "Step response é");
    print_at(screen, 7, 1, "X : time");
    print_at(screen, 11, 1, "Y : y(t)");
    print_at(screen, 23, 40, ": Move cursor Right or Left");
    print_at(screen, 24, 40, ": Press ESC to exit");
    g.draw_line({-144, 246}, {-138, 246});
    g.draw_line({-134, 246}, {-128, 246});
    g.draw_line({-136, 241}, {-136, 245});
    g.draw_line({-136, 247}, {-136, 251});
    marker = g.get_block({-144, 241}, {-128, 251});
    toggle_marker(1);
  }
  void toggle_marker(int i) { screen.bitmap().put_block_xor({sx[i] - 8, sy[i] - 29}, marker); }
  // One press of the right arrow: the marker moves on and the read-out is rewritten.
  void step_right(int from) {
    toggle_marker(from);
    toggle_marker(from + 1);
    char number[16];
    std::snprintf(number, sizeof number, "% .3E", sx[from + 1] / 100);
    print_at(screen, 15, 1, "X = ");
    print_at(screen, 15, 6, number);
    std::snprintf(number, sizeof number, "% .3E", sy[from + 1] / 100);
    print_at(screen, 16, 1, "Y = ");
    print_at(screen, 16, 6, number);
  }

  Screen screen;
  PointBlock marker;
  double sx[101]{}, sy[101]{};
};

}  // namespace splane
