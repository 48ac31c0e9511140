#include "common/plot_landmarks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace splane {
namespace {

// The landmark stands in rows 17 to 22, below the read-out (rows 11 to 16
// in the locus, 15 and 16 in a framed plot) and left of the ticks; the
// closed-loop line from row 2, above the range labels and left of the
// title (row 1 stays empty, so a window of 24 rows still shows the whole
// plot; the fourth line, row 5, is needed only where poles lie both in the
// right half-plane and on the imaginary axis).
constexpr int kLandmarkFirstRow = 17;
constexpr int kLandmarkLastRow = 22;
constexpr int kClosedLoopFirstRow = 2;

// The plotted values are single-precision: a landmark at the end of the
// range may lie a few units in their last place beyond the end point.
constexpr double kRangeTolerance = 1e-6;

double position_on(const PlottedAxis& axis, double value) { return axis.logarithmic ? std::log(value) : value; }

void print_rows(Console& console, int firstRow, int lastRow, const std::vector<std::string>& lines) {
  const std::string blank(kLandmarkColumns, ' ');
  for (int row = firstRow; row <= lastRow; ++row) {
    console.locate(row, 1);
    const size_t line = static_cast<size_t>(row - firstRow);
    console.print_text(line < lines.size() ? lines[line] : "", LineEnding::none);
    // What the previous landmark left beyond this one's line is blanked.
    const size_t written = line < lines.size() ? lines[line].size() : 0;
    if (written < blank.size()) console.print_text(blank.substr(written), LineEnding::none);
  }
}

}  // namespace

std::optional<int> nearest_point(const PlottedAxis& axis, double at) {
  if (axis.values.empty() || !std::isfinite(at) || (axis.logarithmic && at <= 0)) return std::nullopt;
  const auto [low, high] = std::minmax_element(axis.values.begin(), axis.values.end());
  if (axis.logarithmic && *low <= 0) return std::nullopt;
  const double first = position_on(axis, *low);
  const double last = position_on(axis, *high);
  const double tolerance = kRangeTolerance * std::max({std::fabs(first), std::fabs(last), last - first});
  const double target = position_on(axis, at);
  if (target < first - tolerance || target > last + tolerance) return std::nullopt;
  int nearest = 1;
  double distance = INFINITY;
  for (size_t i = 0; i < axis.values.size(); ++i) {
    const double d = std::fabs(position_on(axis, axis.values[i]) - target);
    if (d < distance) {
      distance = d;
      nearest = static_cast<int>(i) + 1;
    }
  }
  return nearest;
}

std::string figure_text(double value) {
  if (value == 0) return "0";  // no "-0"
  char text[32];
  std::snprintf(text, sizeof text, "%.5g", value);
  return text;
}

std::vector<std::string> wrapped(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    const size_t blank = text.find(' ', start);
    const size_t end = blank == std::string_view::npos ? text.size() : blank;
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > static_cast<size_t>(width)) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::optional<int> show_next_landmark(Console& console, const PlotLandmarks& landmarks, LandmarkTour& tour, int step) {
  const int count = static_cast<int>(landmarks.landmarks.size());
  if (count == 0) return std::nullopt;
  if (tour.current < 0) {
    // Shown once and never replaced: only the rows it needs are written.
    int row = kClosedLoopFirstRow;
    for (const std::string& line : wrapped(landmarks.closedLoop, kLandmarkColumns)) {
      console.locate(row++, 1);
      console.print_text(line, LineEnding::none);
    }
  }
  if (tour.current < 0) {
    tour.current = step > 0 ? 0 : count - 1;
  } else {
    tour.current = ((tour.current + step) % count + count) % count;
  }
  const Landmark& landmark = landmarks.landmarks[static_cast<size_t>(tour.current)];
  std::vector<std::string> lines{landmark.name};
  lines.insert(lines.end(), landmark.lines.begin(), landmark.lines.end());
  print_rows(console, kLandmarkFirstRow, kLandmarkLastRow, lines);
  return landmark.point;
}

}  // namespace splane
