// The partial-fraction expansion of one term N(s)/D(s):
//   sum over real poles k, j = 1..m_k of realCoef(k, j) / (s + a_k)^(m_k - j + 1)
//   + sum over pairs c of r_c / (s + a_c - jw_c) + conj(r_c) / (s + a_c + jw_c),
// with r_c = complexMag(c) * e^(j * complexAngle(c)). Repeated real poles
// are handled by differentiating N/P with the quotient rule, P being the
// product of the other factors; a complex pair is a simple pole evaluated
// at -a + jw in polar form.
#pragma once

#include <array>

#include "common/console.h"
#include "common/real.h"
#include "timeresp/term.h"

namespace splane::timeresp {

struct PartialFractions {
  // realCoef[k][j]: coefficient of 1/(s + a_k)^(m_k - j + 1); j = 1 belongs
  // to the highest power. Element 0 of either index is never used.
  std::array<std::array<Real, kListCapacity + 1>, kListCapacity + 1> realCoef{};
  std::array<Real, kListCapacity + 1> complexMag{};    // by position in the pair list
  std::array<Real, kListCapacity + 1> complexAngle{};  // radians
};

// A product of the other factors that is exactly 0 at the pole (a pole
// entered twice) stops with "Division by zero", or "Overflow" when the
// numerator's value is 0 as well.
PartialFractions compute_partial_fractions(const Term& term, Real pi);

// The most coefficients any work polynomial of compute_partial_fractions
// reaches for the term (the product of the other factors, its squares in
// the derivative steps, and the quotient-rule products), counted by the
// rules and in the order the expansion makes them, without its arithmetic.
int largest_work_count(const Term& term);

// " PF-Coef. ? Type N if no ": true unless the answer is "N" or "n".
bool wants_coefficients(Console& console);

// The "** P-F Coefficients **" screen: real poles with two indices, complex
// pairs with their pole number, magnitude and angle in degrees.
void print_partial_fractions(Console& console, const Term& term, const PartialFractions& fractions, Real pi);

}  // namespace splane::timeresp
