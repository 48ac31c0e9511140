#include "timeresp/step_landmarks.h"

#include <string>
#include <utility>

namespace splane::timeresp {
namespace {

constexpr const char* kDoesNotSettle = "none: the response does not settle";
constexpr const char* kOnlyApproaches = "none: y only approaches its final value";

// Why a figure is absent: every figure needs a final value, and the rise,
// the settling and the overshoot one that is not 0.
std::string absence(const StepFigures& figures) {
  if (!figures.finalValue) return kDoesNotSettle;
  if (*figures.finalValue == 0) return "none: the final value is 0";
  return kOnlyApproaches;
}

Landmark absent(std::string name, const std::string& why) {
  return {std::move(name), wrapped(why, kLandmarkColumns), std::nullopt};
}

Landmark absent(std::string name, const StepFigures& figures) { return absent(std::move(name), absence(figures)); }

// The landmark at time t, its figures to follow.
Landmark at_time(std::string name, const TimedValue& at, const PlottedAxis& times) {
  return {std::move(name),
          {"t = " + figure_text(at.time) + " s", "y = " + figure_text(at.value)},
          nearest_point(times, at.time)};
}

// The last line of a landmark at a time no plotted point is near.
Landmark placed(Landmark landmark) {
  if (!landmark.point) landmark.lines.emplace_back("beyond the plot");
  return landmark;
}

Landmark final_value(const StepFigures& figures) {
  if (!figures.finalValue) return absent("Final value", figures);
  // Approached as t grows without bound: no plotted point marks it.
  return {"Final value", {"y = " + figure_text(*figures.finalValue)}, std::nullopt};
}

}  // namespace

PlotLandmarks step_landmarks(const StepFigures& figures, const PlottedAxis& times) {
  PlotLandmarks out;
  out.landmarks.push_back(final_value(figures));
  if (figures.peak) {
    out.landmarks.push_back(placed(at_time("Peak", *figures.peak, times)));
  } else {
    out.landmarks.push_back(absent("Peak", figures.finalValue ? kOnlyApproaches : kDoesNotSettle));
  }
  const bool rises = figures.riseStart && figures.riseEnd;
  const std::string rise =
      rises ? "tr = " + figure_text(figures.riseEnd->time - figures.riseStart->time) + " s" : std::string();
  for (const auto& [name, point] :
       {std::pair{"Rise, 10 % of final", figures.riseStart}, std::pair{"Rise, 90 % of final", figures.riseEnd}}) {
    if (!rises) {
      out.landmarks.push_back(absent(name, figures));
      continue;
    }
    Landmark landmark = at_time(name, *point, times);
    landmark.lines.push_back(rise);
    out.landmarks.push_back(placed(std::move(landmark)));
  }
  if (figures.settling) {
    Landmark landmark = at_time("Settling time, 2 %", *figures.settling, times);
    landmark.lines[0] = "ts = " + figure_text(figures.settling->time) + " s";
    out.landmarks.push_back(placed(std::move(landmark)));
  } else {
    out.landmarks.push_back(absent("Settling time, 2 %", figures));
  }
  if (figures.overshootPercent && figures.peak) {
    Landmark landmark = at_time("Overshoot", *figures.peak, times);
    landmark.lines.insert(landmark.lines.begin(), "OS = " + figure_text(*figures.overshootPercent) + " %");
    out.landmarks.push_back(placed(std::move(landmark)));
  } else {
    out.landmarks.push_back(absent("Overshoot", figures));
  }
  return out;
}

}  // namespace splane::timeresp
