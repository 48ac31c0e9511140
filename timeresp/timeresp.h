// timeresp: the inverse Laplace transform of Y(s) = N1(s)/D1(s) + ... term by
// term through partial fractions, and the plot of the summed, delayed time
// response y(t).
#pragma once

#include "common/console.h"

namespace splane {

int run_timeresp(Console& console);

}  // namespace splane
