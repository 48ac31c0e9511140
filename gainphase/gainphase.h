// gainphase: the frequency response of T(s) = K*N(s)/D(s), plotted as the
// gain (plain or in dB) or the phase in degrees against frequency over an
// evenly spaced or a logarithmic (Bode) sweep.
#pragma once

#include "common/console.h"

namespace splane {

int run_gainphase(Console& console);

}  // namespace splane
