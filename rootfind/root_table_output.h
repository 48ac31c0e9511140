// The outcome of the root search on the screen: the table of real and
// imaginary parts, or why there is none.
#pragma once

#include <string_view>

#include "common/console.h"
#include "rootfind/find_roots.h"

namespace splane::rootfind {

inline constexpr std::string_view kNoSolution = "NO SOLUTION AFTER 500 ITERATIONS";
inline constexpr std::string_view kLowerOrder = "  Leading coefficient 0: the polynomial is of order ";
inline constexpr std::string_view kInaccurate = "  Roots inaccurate in single precision: they miss the coefficients by";

// How many roots the table shows: none after a failed search, all the
// roots of the lower order after a leading coefficient 0, else n.
int printed_root_count(const RootSearch& search, Real order);

// All roots of an order-n polynomial; none at all when the search failed,
// also none of those found before; with a leading coefficient 0, the true
// order and the roots of that order. Below a table, a line when its roots
// miss the entered coefficients, with the discrepancy in per cent.
void print_roots(Console& console, const RootSearch& search, const EnteredPolynomial& entered);

}  // namespace splane::rootfind
