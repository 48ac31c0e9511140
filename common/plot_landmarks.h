// The landmarks of a plot: the figures an engineer reads off it (the
// crossovers and margins of a loop, its peak, the settling time of a step
// response ...), each with the plotted point nearest it. At the plot, Tab
// and Shift-Tab step through them in turn: the landmark's name and figures
// stand in the text columns left of the plot area, below the read-out, and
// the closed-loop line above the range labels.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"

namespace splane {

// The width of the text columns left of the plot area.
inline constexpr int kLandmarkColumns = 23;

struct Landmark {
  std::string name;                // "Gain crossover 1 of 2"
  std::vector<std::string> lines;  // its figures, each at most kLandmarkColumns wide
  std::optional<int> point;        // the nearest plotted point, 1 to N; none beyond the plotted range
};

struct PlotLandmarks {
  std::vector<Landmark> landmarks;  // in the order Tab visits them
  std::string closedLoop;           // "Closed loop: stable"; empty where the plot has no loop
};

// Where the plotted points lie along the axis the landmarks are placed on
// (time, or frequency), point i at element i - 1. On a logarithmic axis the
// nearest point is the nearest in the logarithm.
struct PlottedAxis {
  std::vector<double> values;
  bool logarithmic = false;
};

// The number of the point nearest `at`, or none when `at` lies beyond the
// plotted points (a little rounding of the plotted values aside).
std::optional<int> nearest_point(const PlottedAxis& axis, double at);

// A figure with five significant digits: "0.44575", "6", "-1.2346e+05".
std::string figure_text(double value);

// The words of `text` in lines of at most `width` characters.
std::vector<std::string> wrapped(std::string_view text, int width);

// Where the tour stands; -1 before the first Tab.
struct LandmarkTour {
  int current = -1;
};

// Steps the tour by `step` (+1 or -1, round from the last landmark to the
// first and back), shows that landmark (and, at the first Tab, the
// closed-loop line) and returns the point the marker goes to: none where
// the landmark lies beyond the plotted range, or the plot has none.
std::optional<int> show_next_landmark(Console& console, const PlotLandmarks& landmarks, LandmarkTour& tour, int step);

}  // namespace splane
