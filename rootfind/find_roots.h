// The root search: one root at a time by Newton runs on the working
// polynomial, each root refined on the entered polynomial and divided out
// of the working one (a real root by s - x, a complex pair by
// s^2 - 2x*s + x^2 + y^2).
#pragma once

#include <array>

#include "common/real.h"
#include "rootfind/newton_run.h"

namespace splane::rootfind {

// The entered polynomial: order n from 1 to 20 and its coefficients from
// the constant term upward, c[1] = C0 ... c[n + 1] = Cn.
struct EnteredPolynomial {
  Real order;
  std::array<Real, kHighestRootOrder + 2> c{};
  int size() const { return static_cast<int>(round_half_even(order)); }
};

struct RootEntry {
  Real realPart;
  Real imagPart;
};

// Roots in the order they were found, a complex pair as two entries.
struct RootTable {
  std::array<RootEntry, kHighestRootOrder> entries{};
  int count = 0;
};

enum class SearchOutcome {
  all_found,
  // A root that five starts, each ended by 500 steps, could not find.
  no_solution,
  // The working polynomial became a nonzero constant (the entered leading
  // coefficient is 0): the polynomial is of lower order, and the table
  // holds all its roots.
  nothing_to_find,
};

struct RootSearch {
  RootTable roots;
  SearchOutcome outcome = SearchOutcome::all_found;
};

RootSearch find_roots(const EnteredPolynomial& entered);

}  // namespace splane::rootfind
