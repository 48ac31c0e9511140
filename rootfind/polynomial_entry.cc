/*
 * Prompts for the two parts of a polynomial: the order loop returns only an accepted value, and
 * the coefficient loop takes its length from the order stored beforehand.
 */
#include "rootfind/polynomial_entry.h"

namespace splane::rootfind {

Real enter_order(Console& console) {
  for (;;) {
    const Real order = console.input_real("* Order of Polynomial:");
    const bool whole = floor(order) == order;
    if (whole && order >= Real(1.0) && order <= Real(double(kHighestRootOrder))) return order;
    console.print_text(kOrderRefused);
  }
}

void read_coefficients(Console& console, EnteredPolynomial& entered) {
  for (int i = 1; i <= entered.size() + 1; ++i) {
    console.print_text("   C", LineEnding::none);
    console.print_number(Real(double(i - 1)), LineEnding::none);
    console.print_text("): ", LineEnding::none);
    // Indices start at 1, so C0 goes to c[1].
    entered.c[i] = console.input_real("");
  }
}

}  // namespace splane::rootfind
