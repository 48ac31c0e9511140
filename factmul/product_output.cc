#include "factmul/product_output.h"

namespace splane::factmul {

void print_order(Console& console, const PolyWork& product) {
  console.print_text("* Order of Polynomial : ", LineEnding::none);
  console.print_number(product.count - Real(1.0));
}

void print_polynomial(Console& console, const PolyWork& product) {
  const int n = product.size();
  std::string_view separator = " + ";
  for (int r = 1; r <= n; ++r) {
    if (r == n) separator = " ";
    console.print_number(product.coef[n - r + 1], LineEnding::none);
    console.print_text("*s^", LineEnding::none);
    console.print_number(Real(double(n - r)), LineEnding::none);
    console.print_text(separator, LineEnding::none);
  }
}

}  // namespace splane::factmul
