// Polynomial arithmetic on coefficient arrays held from the constant term
// upward (element 1 the constant term, element i the coefficient of
// s^(i-1)): the product, the value at a real point, the value at a complex
// point in polar form (de Moivre), and the factorial. The order of
// operations is fixed, since partial-fraction coefficients and expanded
// products follow from it to the last digit.
#pragma once

#include <array>
#include <initializer_list>

#include "common/real.h"

namespace splane {

// The largest work polynomial any program holds (timeresp's 50 coefficients).
inline constexpr int kPolyCapacity = 50;

struct PolyWork {
  std::array<Real, kPolyCapacity + 1> coef{};  // element 0 is never used
  Real count;                                  // a whole number; 0 is the empty polynomial
  int size() const { return static_cast<int>(round_half_even(count)); }
};

// The polynomial s + a, (s + a)^2 + w^2 and the like, from the constant term.
PolyWork make_poly(std::initializer_list<Real> coefficients);

// C := A * B. Either operand empty: C is left as it was. A product past
// kPolyCapacity coefficients stops with "Overflow"; programs refuse such
// input before it gets here.
void poly_multiply(const PolyWork& a, const PolyWork& b, PolyWork& c);

// Sum of E(i) * x^(i-1) from the constant term upward, each power computed
// directly, 0^0 = 1.
Real poly_eval_real(const PolyWork& e, Real x);

struct PolarValue {
  Real magnitude;
  Real angle;  // radians, in (-pi, pi]
};

// The value at s = x + j*y. The point must not lie on the negative real
// axis or at 0.
PolarValue poly_eval_polar(const PolyWork& e, Real x, Real y, Real pi);

// n! for whole n; 1 for any n below 1.
Real factorial(Real n);

}  // namespace splane
