#include "common/polynomial.h"

namespace splane {

PolyWork make_poly(std::initializer_list<Real> coefficients) {
  PolyWork p;
  int i = 1;
  for (Real c : coefficients) p.coef[i++] = c;
  p.count = Real(double(coefficients.size()));
  return p;
}

void poly_multiply(const PolyWork& a, const PolyWork& b, PolyWork& c) {
  if (a.count * b.count <= Real(0.0)) {
    c.count = Real(0.0);
    return;
  }
  const int na = a.size();
  const int nb = b.size();
  const int nc = nb - 1 + na;
  if (nc > kPolyCapacity) stop(kOverflow);
  PolyWork product;  // built aside, so that C may not alias an operand
  product.count = b.count - Real(1.0) + a.count;
  for (int i = 1; i <= na; ++i) {
    for (int j = 1; j <= nb; ++j) {
      product.coef[i + j - 1] = a.coef[i] * b.coef[j] + product.coef[i + j - 1];
    }
  }
  for (int i = 1; i <= nc; ++i) c.coef[i] = product.coef[i];
  c.count = product.count;
}

Real poly_eval_real(const PolyWork& e, Real x) {
  Real v(0.0);
  const int n = e.size();
  for (int i = 1; i <= n; ++i) v = e.coef[i] * power(x, Real(double(i - 1))) + v;
  return v;
}

PolarValue poly_eval_polar(const PolyWork& e, Real x, Real y, Real pi) {
  const Real r = sqrt(x * x + y * y);
  const Real theta = Real(2.0) * atan(y / (r + x));
  Real re(0.0);
  Real im(0.0);
  const int n = e.size();
  for (int i = 1; i <= n; ++i) {
    const Real k(double(i - 1));
    const Real rk = power(r, k);
    re = e.coef[i] * rk * cos(k * theta) + re;
    im = e.coef[i] * rk * sin(k * theta) + im;
  }
  PolarValue value;
  value.magnitude = sqrt(re * re + im * im);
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
