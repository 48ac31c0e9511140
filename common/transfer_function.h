// What gainphase and complex share for T(s) = K*N(s)/D(s) given as
// polynomial coefficients: the entry of an order and its coefficients, the
// value of a polynomial at s = jw, and the phase of a complex value.
#pragma once

#include <array>
#include <string_view>

#include "common/console.h"
#include "common/real.h"

namespace splane {

// Coefficients from the constant term: element i holds the coefficient of
// s^(i-1); room for orders 0 to 19.
inline constexpr int kHighestOrder = 19;
struct CoefArray {
  std::array<Real, kHighestOrder + 2> c{};  // element 0 is never used
};

// Asks for an order until it fits the coefficient arrays: an order above 19
// is refused with a message naming the limit.
Real ask_order(Console& console, std::string_view prompt);

// For i = 1, 2, ... while i <= order + 1: label, the power i - 1, "): " and
// the coefficient read with the empty prompt.
void enter_coefficients(Console& console, std::string_view label, Real order, CoefArray& coefficients);

struct ComplexValue {
  Real x;  // real part
  Real y;  // imaginary part
};

// The polynomial at s = jw, summed from the constant term upward with the
// factors cos(p*pi/2) and sin(p*pi/2) taken from the single-precision pi,
// so their tiny non-zero values stay in the sums.
ComplexValue value_at_jw(const CoefArray& coefficients, Real order, Real w, Real pi);

// Phase in radians, in (-pi, pi], of x + jy whose magnitude r is known.
Real phase_angle(Real x, Real y, Real r, Real pi);

}  // namespace splane
