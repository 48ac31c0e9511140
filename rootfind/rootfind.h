// rootfind: all real and complex roots of a polynomial with real
// coefficients, by Newton's method in complex arithmetic with deflation,
// printed as a table of real and imaginary parts.
#pragma once

#include "common/console.h"

namespace splane {

int run_rootfind(Console& console);

}  // namespace splane
