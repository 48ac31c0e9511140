// One Newton run in complex arithmetic on a polynomial held highest power
// first, from one starting point, in single precision throughout.
#pragma once

#include <array>

#include "common/real.h"

namespace splane::rootfind {

inline constexpr int kHighestRootOrder = 20;

// Coefficients highest power first: w[1] is the coefficient of z^order,
// w[order + 1] the constant term; element 0 is never used.
struct HighFirstPoly {
  std::array<Real, kHighestRootOrder + 2> w{};
  Real order;
  int size() const { return static_cast<int>(round_half_even(order)); }
};

struct ComplexPoint {
  Real x;  // real part
  Real y;  // imaginary part
};

inline constexpr int kNewtonStepLimit = 500;

enum class RunEnd { converged, steps_exhausted, zero_derivative };

struct NewtonResult {
  RunEnd end = RunEnd::converged;
  ComplexPoint z;  // the last point reached
};

// Steps z := z - P(z)/P'(z) until a step moves z by less than 0.00001 in
// |dx| + |dy| (converged, with the new z), the derivative is exactly 0
// (zero derivative, z unchanged by that step) or 500 steps are done.
NewtonResult newton_run(const HighFirstPoly& poly, ComplexPoint start);

}  // namespace splane::rootfind
