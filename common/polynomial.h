// Polynomials held as coefficients from the constant term upward, and
// their arithmetic: the product, the value at a real point, the value at a
// complex point in polar form (de Moivre), and the factorial. The order of
// operations is fixed, since partial-fraction coefficients and expanded
// products follow from it to the last digit.
#pragma once

#include <array>
#include <initializer_list>

#include "common/real.h"

namespace splane {

// The largest polynomial any program holds (timeresp's work polynomials of
// 50 coefficients); each program refuses input that would pass its own
// limit before the arithmetic sees it.
inline constexpr int kPolyCapacity = 50;

// coef[i] is the coefficient of s^i; the first `count` are in use, and a
// count of 0 is the empty polynomial, whose value is 0.
struct Polynomial {
  std::array<Real, kPolyCapacity> coef{};
  int count = 0;
};

// The polynomial s + a, (s + a)^2 + w^2 and the like, from the constant term.
Polynomial make_poly(std::initializer_list<Real> coefficients);

// The coefficients A * B has: one fewer than the two together, none when
// either is empty.
int product_count(int a, int b);

// C := A * B. Either operand empty: C becomes empty, its cells left as they
// were. A product past kPolyCapacity coefficients stops with "Overflow";
// programs refuse such input before it gets here.
void poly_multiply(const Polynomial& a, const Polynomial& b, Polynomial& c);

// Sum of E(i) * x^i from the constant term upward, each power computed
// directly, 0^0 = 1.
Real poly_eval_real(const Polynomial& e, Real x);

struct PolarValue {
  Real magnitude;
  Real angle;  // radians, in (-pi, pi]
};

// The value at s = x + j*y. The point must not lie on the negative real
// axis or at 0.
PolarValue poly_eval_polar(const Polynomial& e, Real x, Real y, Real pi);

// n! for whole n; 1 for any n below 1.
Real factorial(Real n);

}  // namespace splane
