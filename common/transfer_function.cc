/*
 * Reads two polynomials from the console and evaluates them along the imaginary axis. An order
 * accepted by ask_order bounds the entry loop, the powers of j are then found once for the pair,
 * and each frequency reuses them to sum both polynomials in one pass. The phase is taken
 * separately from a value and its magnitude.
 */
#include "common/transfer_function.h"

#include <algorithm>

namespace splane {
namespace {

// One term of a sum taken from the constant term upward.
void add_term(ComplexValue& sum, const ComplexValue& term, Real coefficient) {
  sum.x = sum.x + term.x * coefficient;
  sum.y = sum.y + term.y * coefficient;
}

}  // namespace

Real ask_order(Console& console, std::string_view prompt) {
  for (;;) {
    const Real order = console.input_real(prompt);
    if (order <= Real(double(kHighestOrder))) return order;
    console.print_text(" Orders above 19 do not fit: the highest order is 19");
  }
}

Polynomial enter_coefficients(Console& console, std::string_view label, Real order) {
  Polynomial coefficients;
  // Nothing here checks the capacity: the order must have passed ask_order, where 19 gives 20
  // coefficients.
  for (Real i(1.0); i <= order + Real(1.0); i += Real(1.0)) {
    console.print_text(label, LineEnding::none);
    console.print_number(i - Real(1.0), LineEnding::none);
    console.print_text("): ", LineEnding::none);
    coefficients.coef[coefficients.count++] = console.input_real("");
  }
  return coefficients;
}

JwBasis jw_basis(Real pi, const Polynomial& numerator, const Polynomial& denominator) {
  const int count = std::max(numerator.count, denominator.count);
  JwBasis basis;
  basis.pi = pi;
  basis.count = count;
  for (int i = 0; i < count; ++i) {
    const Real p = Real(double(i));
    basis.powersOfJ[i] = {cos(p * pi / Real(2.0)), sin(p * pi / Real(2.0))};
  }
  return basis;
}

FractionAtJw fraction_at_jw(const Polynomial& numerator, const Polynomial& denominator, Real w, const JwBasis& basis) {
  FractionAtJw v{{Real(0.0), Real(0.0)}, {Real(0.0), Real(0.0)}};
  const int count = std::max(numerator.count, denominator.count);
  for (int i = 0; i < count; ++i) {
    const Real wp = power(w, Real(double(i)));
    const ComplexValue& jp = basis.powersOfJ[i];
    // The power of w multiplies the power of j before the coefficient does; another grouping could
    // round differently in the last bit.
    const ComplexValue term{wp * jp.x, wp * jp.y};
    // The shorter polynomial just stops adding: for 1/(s + 1), i = 1 reaches only v.d.
    if (i < numerator.count) add_term(v.n, term, numerator.coef[i]);
    if (i < denominator.count) add_term(v.d, term, denominator.coef[i]);
  }
  return v;
}

Real phase_angle(Real x, Real y, Real r, Real pi) {
  // Taken first, so the origin gives 0 instead of 0/0 below.
  if (y == Real(0.0)) return x >= Real(0.0) ? Real(0.0) : pi;
  // A tiny y can vanish in r, leaving r = -x and a zero divisor.
  if (x + r == Real(0.0)) return pi;
  // Half-angle form: x = y = 1, r = 1.414 gives 2*atan(0.414) = 0.785, or pi/4.
  return Real(2.0) * atan(y / (x + r));
}

}  // namespace splane
