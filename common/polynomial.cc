/*
 * Builds, multiplies and evaluates polynomials in Real arithmetic. Sums are accumulated in a fixed
 * order, with the new term on the left, and results depend on that order in their last digits.
 */
#include "common/polynomial.h"

namespace splane {

// The list must hold at most kPolyCapacity coefficients; the count is not checked here.
Polynomial make_poly(std::initializer_list<Real> coefficients) {
  Polynomial p;
  for (Real c : coefficients) p.coef[p.count++] = c;
  return p;
}

int product_count(int a, int b) { return a == 0 || b == 0 ? 0 : b - 1 + a; }

void poly_multiply(const Polynomial& a, const Polynomial& b, Polynomial& c) {
  const int count = product_count(a.count, b.count);
  if (count == 0) {
    c.count = 0;  // its cells stay as they were
    return;
  }
  // Checked before the loops, whose highest index i + j is count - 1.
  if (count > kPolyCapacity) stop(kOverflow);
  Polynomial product;  // built aside, so that C may not alias an operand
  for (int i = 0; i < a.count; ++i) {
    for (int j = 0; j < b.count; ++j) product.coef[i + j] = a.coef[i] * b.coef[j] + product.coef[i + j];
  }
  for (int i = 0; i < count; ++i) c.coef[i] = product.coef[i];
  c.count = count;
}

Real poly_eval_real(const Polynomial& e, Real x) {
  Real v(0.0);
  for (int i = 0; i < e.count; ++i) v = e.coef[i] * power(x, Real(double(i))) + v;
  return v;
}

PolarValue poly_eval_polar(const Polynomial& e, Real x, Real y, Real pi) {
  const Real r = sqrt(x * x + y * y);
  // The half-angle form gives the right quadrant without a case for each: x = 0, y = 1 has r = 1,
  // atan(1) = pi/4, so theta = pi/2. On the negative real axis r + x would be 0.
  const Real theta = Real(2.0) * atan(y / (r + x));
  Real re(0.0);
  Real im(0.0);
  for (int i = 0; i < e.count; ++i) {
    const Real k = Real(double(i));
    const Real rk = power(r, k);
    re = e.coef[i] * rk * cos(k * theta) + re;
    im = e.coef[i] * rk * sin(k * theta) + im;
  }
  PolarValue value;
  value.magnitude = sqrt(re * re + im * im);
  // Here re + magnitude is 0, and the half-angle division below would fail.
  if (-re == value.magnitude) {
    value.angle = pi;  // on the negative real axis, or zero
  } else {
    value.angle = Real(2.0) * atan(im / (re + value.magnitude));
  }
  return value;
}

Real factorial(Real n) {
  Real f(1.0);
  if (n != Real(0.0)) {
    for (Real i(1.0); i <= n; i += Real(1.0)) f *= i;
  }
  return f;
}

}  // namespace splane
