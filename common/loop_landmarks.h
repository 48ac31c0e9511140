// The landmarks of a Bode plot or a frequency locus of the loop
// L(s) = K*N(s)/D(s): every gain crossover with its phase and delay
// margins, every phase crossover with its gain margin, the peak gain, the
// point of the locus nearest -1, and the closed-loop line; each placed at
// the plotted frequency nearest it.
#pragma once

#include "common/loop_margins.h"
#include "common/plot_landmarks.h"

namespace splane {

PlotLandmarks loop_landmarks(const LoopFigures& figures, const PlottedAxis& frequencies, bool withLocus);

}  // namespace splane
