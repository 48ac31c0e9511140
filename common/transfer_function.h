// What gainphase and complex share for T(s) = K*N(s)/D(s) given as
// polynomial coefficients: the entry of an order and its coefficients, the
// values of N(s) and D(s) at s = jw, and the phase of a complex value.
#pragma once

#include <array>
#include <string_view>

#include "common/console.h"
#include "common/polynomial.h"
#include "common/real.h"

namespace splane {

// The orders N(s) and D(s) may have: 0 to 19, 20 coefficients.
inline constexpr int kHighestOrder = 19;

// Asks for an order until it fits: an order above 19 is refused with a
// message naming the limit. The order is kept as it was typed; it need not
// be whole.
Real ask_order(Console& console, std::string_view prompt);

// The coefficients of an order as typed: for i = 1, 2, ... while
// i <= order + 1, the label, the power i - 1, "): " and the coefficient read
// with the empty prompt. An order of 1.5 thus reads two coefficients, and a
// negative one none: the polynomial is empty.
Polynomial enter_coefficients(Console& console, std::string_view label, Real order);

struct ComplexValue {
  Real x;  // real part
  Real y;  // imaginary part
};

// What the value of a polynomial at s = jw takes besides w: the
// single-precision pi and the powers of j it gives,
// j^p = cos(p*pi/2) + j*sin(p*pi/2), whose tiny non-zero parts (cos(pi/2)
// is about -4.4E-08) stay in the sums. They do not depend on w, so a sweep
// finds them once instead of at every frequency.
struct JwBasis {
  Real pi;
  int count = 0;  // the powers held: p = 0 to count - 1
  std::array<ComplexValue, kPolyCapacity> powersOfJ{};
};

// The basis for N(jw) and D(jw): as many powers as the longer has
// coefficients.
JwBasis jw_basis(Real pi, const Polynomial& numerator, const Polynomial& denominator);

// N(jw) and D(jw) of T(jw) = K*N(jw)/D(jw) at one frequency.
struct FractionAtJw {
  ComplexValue n;
  ComplexValue d;
};

// Each polynomial at s = jw, summed from the constant term upward; neither
// has more coefficients than the basis holds powers of j. Both sums take the
// same terms w^p*j^p, so each term is found once for the two.
FractionAtJw fraction_at_jw(const Polynomial& numerator, const Polynomial& denominator, Real w, const JwBasis& basis);

// Phase in radians, in (-pi, pi], of x + jy whose magnitude r is known.
Real phase_angle(Real x, Real y, Real r, Real pi);

}  // namespace splane
