/*
 * Prints a product's order and its terms, walking the coefficient array downwards because coef is
 * indexed by power.
 */
#include "factmul/product_output.h"

namespace splane::factmul {

void print_order(Console& console, const Polynomial& product) {
  console.print_text("* Order of Polynomial : ", LineEnding::none);
  console.print_number(Real(double(product.count - 1)));
}

void print_polynomial(Console& console, const Polynomial& product) {
  std::string_view separator = " + ";
  for (int power = product.count - 1; power >= 0; --power) {
    // Switched before the constant term is printed, so a product of order 0 gets no plus sign at
    // all.
    if (power == 0) separator = " ";
    console.print_number(product.coef[power], LineEnding::none);
    console.print_text("*s^", LineEnding::none);
    console.print_number(Real(double(power)), LineEnding::none);
    console.print_text(separator, LineEnding::none);
  }
}

}  // namespace splane::factmul
