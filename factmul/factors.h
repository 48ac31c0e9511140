// The factored form as entered: up to ten linear factors (s + a)^m and up
// to ten quadratic factors s^2 + a*s + b, each list in entry order.
#pragma once

#include <array>

#include "common/real.h"

namespace splane::factmul {

inline constexpr int kFactorsPerList = 10;

// (s + a)^m; m is a repetition count, applied as many times as whole
// numbers from 1 fit at or below it.
struct LinearFactor {
  Real a;
  Real m;
};

// s^2 + a*s + b.
struct QuadraticFactor {
  Real a;
  Real b;
};

struct FactorLists {
  std::array<LinearFactor, kFactorsPerList> linearFactors{};
  int nL = 0;
  std::array<QuadraticFactor, kFactorsPerList> quadraticFactors{};
  int nQ = 0;
};

}  // namespace splane::factmul
