// What lives across the terms of one run of timeresp: pi, the number of
// terms and the current term's number, the time grid asked at term 1, the
// running sum of the delayed term responses and the plot data filled at the
// last term.
#pragma once

#include <array>

#include "common/plot_display.h"
#include "common/real.h"
#include "timeresp/step_figures.h"

namespace splane::timeresp {

// The grid holds at most 101 times: t0, t0 + dt, ... up to t1 for ordinary
// ranges, and never more, however little dt moves t.
inline constexpr int kGridCapacity = 101;
// The plot shows the first 100 grid times; the final time is never plotted.
inline constexpr int kPlotPoints = 100;

struct TimeGrid {
  Real t0;    // initial time
  Real t1;    // final time, 1 where 0 was entered
  Real step;  // (t1 - t0) / 100; negative for a grid running downward
};

// Point n holds the sum of the earlier terms' responses at the n-th grid time.
struct ResponseSum {
  std::array<Real, kGridCapacity + 1> y{};  // element 0 is never used
};

struct RunState {
  Real pi;
  Real termCount;
  Real termNumber;
  TimeGrid grid;
  ResponseSum sum;
  PlotData plot;                // x = time, y = summed response, filled at the last term
  int plotCount = 0;            // grid points written into plot at the last term
  ResponseExpansion expansion;  // the modes of every term so far, each from its delay
};

}  // namespace splane::timeresp
