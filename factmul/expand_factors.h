// The product of the factors as one polynomial, and the number of
// coefficients it will have, by which the entry keeps it within its table.
#pragma once

#include "common/polynomial.h"
#include "factmul/factors.h"

namespace splane::factmul {

// The product and its two work polynomials hold 20 coefficients: order 19.
inline constexpr int kProductCapacity = 20;

// How many times a linear factor with this m is applied: the whole numbers
// 1, 2, ... that are at most m (2.7 gives 2; anything below 1 gives 0).
double repetitions(Real m);

// The coefficient count of the product of all factors in the lists: 1, plus
// one per application of a linear factor, plus two per quadratic factor.
double product_coefficient_count(const FactorLists& lists);

// 1 * (s + a1)^m1 * ... * (s^2 + a1*s + b1) * ..., linear factors first in
// entry order, then the quadratic ones, one poly_multiply per application.
// The lists must fit: product_coefficient_count at most kProductCapacity.
Polynomial expand_factors(const FactorLists& lists);

}  // namespace splane::factmul
