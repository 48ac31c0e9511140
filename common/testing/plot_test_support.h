// What the tests of the plot display and the plot cursor share: the display
// run on a stage console, and the screen point under a world point of the
// display's window.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/plot_display.h"
#include "common/testing/stage_console.h"
#include "common/testing/transcript_text.h"

namespace splane {

// show_plot on a stage console of its own, the script holding the answers
// and keys.
struct PlotRun : StageConsole {
  using StageConsole::StageConsole;
  bool show(PlotRequest& request) {
    const bool yes = show_plot(console(), request);
    finish();
    return yes;
  }
  // The graphics screen as the display left it.
  const Screen& picture() const { return graphics_screens().at(0); }
};

// The point of the screen nearest a world point of the window from
// (-399, -299) at the top left to (400, 300) at the bottom right.
inline int point_column(double x) { return static_cast<int>(std::lround((x + 399) / 799 * 639)); }
inline int point_row(double y) { return static_cast<int>(std::lround((y + 299) / 599 * 199)); }
inline bool lit(const Screen& screen, double x, double y) {
  return screen.bitmap().point(point_column(x), point_row(y));
}

inline PlotRequest request_of(PlotStyle style, const std::vector<std::pair<double, double>>& points) {
  PlotRequest request;
  request.style = style;
  request.count = static_cast<int>(points.size());
  for (int i = 1; i <= request.count; ++i) {
    request.data.x[i] = points[i - 1].first;
    request.data.y[i] = points[i - 1].second;
  }
  request.xReadLabel = "X = ";
  return request;
}

}  // namespace splane
