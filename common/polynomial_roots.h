// Polynomials in double precision, coefficients from the constant term
// upward, for the figures read off a loop or a response (margins,
// crossovers, closed-loop poles): their value, derivative and roots. The
// programs' own single-precision arithmetic stays in polynomial.h.
//
// Real roots in an interval are isolated by the roots of the derivative:
// between two neighbouring stationary points a polynomial is monotone, so
// it has a root there exactly when it changes sign, found by bisection to
// the last bit. A stationary point where the value is zero within the
// rounding of its evaluation is a repeated root (a tangential crossing).
// All complex roots come from Aberth-Ehrlich iteration, each polished by
// Newton's method on the polynomial itself.
#pragma once

#include <complex>
#include <vector>

namespace splane {

// c[i] is the coefficient of x^i.
using RealCoefficients = std::vector<double>;

// Without the highest coefficients that are exactly 0; empty for the zero
// polynomial.
RealCoefficients trimmed(RealCoefficients c);

RealCoefficients derivative(const RealCoefficients& c);

double evaluate(const RealCoefficients& c, double x);
std::complex<double> evaluate(const RealCoefficients& c, std::complex<double> x);

// A bound on the rounding error of evaluate(c, x) by Horner's scheme.
double evaluation_error(const RealCoefficients& c, double x);

// The distinct real roots in the open interval (lo, hi), in increasing
// order. The zero polynomial has no isolated roots: none are returned.
std::vector<double> real_roots_between(const RealCoefficients& c, double lo, double hi);

// Every positive real root, in increasing order.
std::vector<double> positive_real_roots(const RealCoefficients& c);

// All roots, repeated ones as often as their multiplicity; a degree n
// polynomial gives n roots. Roots at 0 are exact.
std::vector<std::complex<double>> polynomial_roots(const RealCoefficients& c);

}  // namespace splane
