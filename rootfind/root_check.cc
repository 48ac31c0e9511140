#include "rootfind/root_check.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace splane::rootfind {
namespace {

using Complex = std::complex<double>;

double entered_coefficient(const EnteredPolynomial& entered, int power) { return entered.c[power + 1].value(); }

// The size of the nonzero roots on average: |C_low / C_r|^(1 / (r - low)),
// C_low the lowest nonzero coefficient; 1 where no root is nonzero.
double root_scale(const EnteredPolynomial& entered, int rows, double lead) {
  int low = 0;
  while (low < rows && entered_coefficient(entered, low) == 0.0) ++low;
  if (low >= rows) return 1.0;
  return std::pow(std::fabs(entered_coefficient(entered, low) / lead), 1.0 / (rows - low));
}

// (z - r1/scale)...(z - rr/scale), from the constant term upward.
std::vector<Complex> scaled_product(const RootTable& roots, int rows, double scale) {
  std::vector<Complex> product{1.0};
  for (int i = 0; i < rows; ++i) {
    const Complex root(roots.entries[i].realPart.value(), roots.entries[i].imagPart.value());
    std::vector<Complex> next(product.size() + 1, 0.0);
    for (size_t k = 0; k < product.size(); ++k) {
      next[k + 1] += product[k];
      next[k] -= root / scale * product[k];
    }
    product = next;
  }
  return product;
}

}  // namespace

double coefficient_discrepancy(const EnteredPolynomial& entered, const RootTable& roots, int rows) {
  const double lead = entered_coefficient(entered, rows);
  // A table whose leading coefficient is 0 belongs to the zero polynomial:
  // every root at zero, and nothing to miss.
  if (lead == 0.0) return 0.0;
  const double scale = root_scale(entered, rows, lead);
  const std::vector<Complex> product = scaled_product(roots, rows, scale);
  double largest = 0.0;
  double difference = 0.0;
  for (int i = 0; i <= entered.size(); ++i) {
    // The entered coefficient in the scaled variable, made monic; a zero
    // stays 0 however far the scale lies from 1.
    const double c = entered_coefficient(entered, i);
    const double wanted = c == 0.0 ? 0.0 : c / lead * std::pow(scale, i - rows);
    const Complex got = i <= rows ? product[i] : 0.0;
    largest = std::max(largest, std::fabs(wanted));
    difference = std::max(difference, std::abs(got - wanted));
  }
  return difference / largest;
}

}  // namespace splane::rootfind
