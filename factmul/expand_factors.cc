#include "factmul/expand_factors.h"

#include <cmath>

namespace splane::factmul {
namespace {

// product := product * factor, applied `count` times (r = 1, 2, ... while
// r <= count), through a copy of the product as the first operand.
void apply_factor(Polynomial& product, const Polynomial& factor, Real count) {
  for (Real r(1.0); r <= count; r += Real(1.0)) {
    const Polynomial operand = product;
    poly_multiply(operand, factor, product);
  }
}

}  // namespace

double repetitions(Real m) {
  const double value = m.value();
  return value < 1.0 ? 0.0 : std::floor(value);
}

double product_coefficient_count(const FactorLists& lists) {
  double count = 1.0;
  for (int k = 0; k < lists.nL; ++k) count += repetitions(lists.linearFactors[k].m);
  return count + 2.0 * lists.nQ;
}

Polynomial expand_factors(const FactorLists& lists) {
  Polynomial product = make_poly({Real(1.0)});
  for (int k = 0; k < lists.nL; ++k) {
    const LinearFactor& f = lists.linearFactors[k];
    apply_factor(product, make_poly({f.a, Real(1.0)}), f.m);
  }
  for (int q = 0; q < lists.nQ; ++q) {
    const QuadraticFactor& f = lists.quadraticFactors[q];
    apply_factor(product, make_poly({f.b, f.a, Real(1.0)}), Real(1.0));
  }
  return product;
}

}  // namespace splane::factmul
