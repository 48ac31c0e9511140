/*
 * Fills the two factor lists from prompted pairs, adding each pair provisionally and taking it
 * back when the product would outgrow its coefficients.
 */
#include "factmul/factor_entry.h"

#include "factmul/expand_factors.h"

namespace splane::factmul {
namespace {

const Real kEndOfList(999.0);

bool product_fits(const FactorLists& lists) { return product_coefficient_count(lists) <= double(kProductCapacity); }

}  // namespace

void enter_linear_factors(Console& console, FactorLists& lists) {
  lists.nL = 0;
  while (lists.nL < kFactorsPerList) {
    const auto [a, m] = console.input_two_reals("     a and m :  ");
    if (a == kEndOfList || m == Real(0.0)) return;
    lists.linearFactors[lists.nL] = LinearFactor{a, m};
    ++lists.nL;
    // The entry is stored and counted first so that product_fits includes it; lowering nL drops it
    // again, and the next entry overwrites its slot.
    if (!product_fits(lists)) {
      --lists.nL;
      console.print_text(kProductTooLarge);
    }
  }
}

void enter_quadratic_factors(Console& console, FactorLists& lists) {
  lists.nQ = 0;
  while (lists.nQ < kFactorsPerList) {
    const auto [a, b] = console.input_two_reals("     a and b : ");
    if (a == kEndOfList || b == Real(0.0)) return;
    lists.quadraticFactors[lists.nQ] = QuadraticFactor{a, b};
    ++lists.nQ;
    if (!product_fits(lists)) {
      --lists.nQ;
      console.print_text(kProductTooLarge);
    }
  }
}

}  // namespace splane::factmul
