// For the tests and benchmarks of the root search: the monic polynomial
// with given roots, multiplied out in double and entered from the constant
// term upward as the dialogue enters it.
#pragma once

#include <complex>
#include <vector>

#include "rootfind/find_roots.h"

namespace splane::rootfind {

inline EnteredPolynomial polynomial_with_roots(const std::vector<std::complex<double>>& roots) {
  std::vector<std::complex<double>> p{1.0};
  for (std::complex<double> r : roots) {
    std::vector<std::complex<double>> q(p.size() + 1, 0.0);
    for (size_t i = 0; i < p.size(); ++i) {
      q[i + 1] += p[i];
      q[i] -= r * p[i];
    }
    p = q;
  }
  EnteredPolynomial entered;
  entered.order = Real(double(p.size()) - 1.0);
  for (size_t i = 0; i < p.size(); ++i) entered.c[i + 1] = Real(p[i].real());
  return entered;
}

}  // namespace splane::rootfind
