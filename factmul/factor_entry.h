// Entry of the two factor lists. Each list takes up to ten entries and ends
// early on an entry of 999 as its first value or 0 as its second; an entry
// that would take the product past its 20 coefficients is refused and asked
// again.
#pragma once

#include "common/console.h"
#include "factmul/factors.h"

namespace splane::factmul {

inline constexpr std::string_view kProductTooLarge =
    " This factor would take the product past 20 coefficients (order 19)";

// The (s + a)^m list, into lists.linearFactors and lists.nL.
void enter_linear_factors(Console& console, FactorLists& lists);

// The s^2 + a*s + b list, into lists.quadraticFactors and lists.nQ; the
// linear list is already complete and counts towards the product's size.
void enter_quadratic_factors(Console& console, FactorLists& lists);

}  // namespace splane::factmul
