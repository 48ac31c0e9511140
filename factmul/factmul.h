// factmul: multiplies a polynomial in s given as factors (s + a)^m and
// s^2 + a*s + b out into its coefficients and prints them from the highest
// power down.
#pragma once

#include "common/console.h"

namespace splane {

int run_factmul(Console& console);

}  // namespace splane
