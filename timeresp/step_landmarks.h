// The landmarks of a time response: the final value, the peak, the 10 %
// and 90 % points of the rise, the 2 % settling time and the overshoot,
// each placed at the plotted time nearest it.
#pragma once

#include "common/plot_landmarks.h"
#include "timeresp/step_figures.h"

namespace splane::timeresp {

PlotLandmarks step_landmarks(const StepFigures& figures, const PlottedAxis& times);

}  // namespace splane::timeresp
