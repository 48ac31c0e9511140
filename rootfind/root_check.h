// Whether the roots found reproduce the entered polynomial. The table shows
// the roots as the search left them; this check tells afterwards when
// single precision has left roots that plainly do not belong to the
// polynomial (clustered or multiple roots, long chains of real roots).
#pragma once

#include "rootfind/find_roots.h"

namespace splane::rootfind {

// Above this discrepancy the roots are reported as not accurate. Roots
// the search gets right reproduce the coefficients to about 1e-7, and
// well-separated roots up to order 10 stay below 1e-4; a sixfold root
// misses them by 0.4 % to 50 %, (s + 1)(s + 2)...(s + 10) by 37 %.
inline constexpr double kDiscrepancyLimit = 1e-3;

// The first `rows` roots of the table multiplied out in double,
// Cr (s - r1)...(s - rr) with Cr the entered coefficient of s^r, against
// the entered coefficients C0 ... Cn: the largest difference relative to
// the largest coefficient. Both are measured with s scaled by the
// geometric mean of the nonzero roots' sizes, so the figure does not hang
// on the unit of s (a time constant in seconds or in milliseconds). Rows
// fewer than the order leave the coefficients above s^r to be 0. The zero
// polynomial, which every root satisfies, gives 0.
double coefficient_discrepancy(const EnteredPolynomial& entered, const RootTable& roots, int rows);

}  // namespace splane::rootfind
