#include "rootfind/newton_run.h"

namespace splane::rootfind {
namespace {

// Each quantity is one expression evaluated in double and stored as a real.
double wide(Real r) { return r.value(); }

struct ValueAndSlope {
  Real pr, pi;  // P(z)
  Real dr, di;  // P'(z)
};

// P(z) and P'(z) summed from the constant term upward, with the powers of
// z formed one from the other.
ValueAndSlope evaluate(const HighFirstPoly& poly, ComplexPoint z) {
  const int n = poly.size();
  ValueAndSlope v{poly.w[n + 1], Real(0.0), Real(0.0), Real(0.0)};
  Real ur(1.0);  // z^(i-1)
  Real ui(0.0);
  for (int i = 1; i <= n; ++i) {
    const double t = wide(poly.w[n - i + 1]);  // coefficient of z^i
    const Real zr = wide(z.x) * wide(ur) - wide(z.y) * wide(ui);
    const Real zi = wide(z.x) * wide(ui) + wide(z.y) * wide(ur);
    v.pr = t * wide(zr) + wide(v.pr);
    v.pi = t * wide(zi) + wide(v.pi);
    v.dr = i * wide(ur) * t + wide(v.dr);
    v.di = i * wide(ui) * t + wide(v.di);
    ur = zr;
    ui = zi;
  }
  return v;
}

}  // namespace

NewtonResult newton_run(const HighFirstPoly& poly, ComplexPoint start) {
  ComplexPoint z = start;
  const Real tolerance(0.00001);
  for (int steps = 0;;) {
    const ValueAndSlope v = evaluate(poly, z);
    const Real d = wide(v.dr) * wide(v.dr) + wide(v.di) * wide(v.di);
    if (d == Real(0.0)) return {RunEnd::zero_derivative, z};
    const Real dx = checked_quotient(-(wide(v.pr) * wide(v.dr) + wide(v.pi) * wide(v.di)), wide(d));
    const Real dy = checked_quotient(-(wide(v.pi) * wide(v.dr) - wide(v.pr) * wide(v.di)), wide(d));
    z.x += dx;
    z.y += dy;
    if (abs(dx) + abs(dy) < tolerance) return {RunEnd::converged, z};
    if (++steps >= kNewtonStepLimit) return {RunEnd::steps_exhausted, z};
  }
}

}  // namespace splane::rootfind
