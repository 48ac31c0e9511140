// Entry of the polynomial whose roots are wanted: its order, refused until
// it is a whole number from 1 to 20, and its coefficients from the constant
// term upward.
#pragma once

#include <string_view>

#include "common/console.h"
#include "rootfind/find_roots.h"

namespace splane::rootfind {

inline constexpr std::string_view kOrderRefused = " The order must be a whole number from 1 to 20";

Real enter_order(Console& console);

// "   C", the power, "): " and the coefficient, for C0 up to Cn.
void read_coefficients(Console& console, EnteredPolynomial& entered);

}  // namespace splane::rootfind
