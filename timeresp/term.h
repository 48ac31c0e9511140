// One term N(s)/D(s) of Y(s) as it is entered: the numerator from the
// constant term upward, the real poles (s + a)^m and the complex pole pairs
// (s + a)^2 + w^2. Real poles are numbered 1 to R in the order entered; the
// complex pairs continue with R + 1 to R + C.
#pragma once

#include <array>

#include "common/polynomial.h"
#include "common/real.h"

namespace splane::timeresp {

// Entries per list: numerator coefficients, real poles, complex pairs; and
// the highest multiplicity the coefficient table holds.
inline constexpr int kListCapacity = 10;

struct RealPole {
  Real a;  // the pole lies at s = -a
  Real m;  // multiplicity, a whole number from 1 to 10
};

struct ComplexPair {
  Real a;  // the pair lies at s = -a +- jw
  Real w;  // never 0; a negative w is kept as entered
};

struct Term {
  Polynomial numerator;                                       // at most 10 coefficients; count 0 is the zero polynomial
  std::array<RealPole, kListCapacity + 1> realPoles{};        // element 0 is never used
  int realCount = 0;                                          // R
  std::array<ComplexPair, kListCapacity + 1> complexPairs{};  // element 0 is never used
  int pairCount = 0;                                          // C

  int multiplicity(int k) const { return static_cast<int>(round_half_even(realPoles[k].m)); }
};

}  // namespace splane::timeresp
