#include "rootfind/find_roots.h"

namespace splane::rootfind {
namespace {

inline constexpr int kStartsBeforeGivingUp = 5;

double wide(Real r) { return r.value(); }

// workPoly and refPoly both start as the entered polynomial, highest power
// first.
HighFirstPoly reversed(const EnteredPolynomial& entered) {
  HighFirstPoly poly;
  const int n = entered.size();
  poly.order = entered.order;
  for (int i = 1; i <= n + 1; ++i) poly.w[i] = entered.c[n + 2 - i];
  return poly;
}

// A working polynomial whose every coefficient but the constant is 0 has a
// derivative of 0 everywhere: no start could ever find a root of it.
bool is_nonzero_constant(const HighFirstPoly& poly) {
  for (int k = 1; k <= poly.size(); ++k) {
    if (poly.w[k] != Real(0.0)) return false;
  }
  return true;
}

struct Search {
  bool found = false;
  ComplexPoint z;
};

// Newton runs from the starts -0.1-0.05j, 0.5+1j, -10-5j, 50+100j, ...
// A run that ends on a zero derivative always goes on to the next start;
// only a run that used up its steps counts against the limit of five
// starts. Every start lies ten times farther out than the one before, so
// within about forty starts a start point passes single precision and the
// program stops with "Overflow": the loop cannot go on for ever.
Search search_root(const HighFirstPoly& workPoly) {
  Real p(0.005);
  Real q(0.01);
  for (int start = 1;; ++start) {
    const Real next_p = Real(-10.0) * q;
    q = Real(-10.0) * p;
    p = next_p;
    const NewtonResult run = newton_run(workPoly, ComplexPoint{p, q});
    if (run.end == RunEnd::converged) return {true, run.z};
    if (run.end == RunEnd::steps_exhausted && start >= kStartsBeforeGivingUp) return {false, run.z};
  }
}

// The found root refined on the polynomial that has only its roots at zero
// divided out, so the errors of deflation do not accumulate.
ComplexPoint refine(const HighFirstPoly& refPoly, ComplexPoint found) {
  const NewtonResult run = newton_run(refPoly, found);
  return run.end == RunEnd::zero_derivative ? found : run.z;
}

// W := W / (s - x) for a real root, W := W / (s^2 - 2x*s + x^2 + y^2) for
// a pair; the remainder is dropped.
void deflate(HighFirstPoly& workPoly, ComplexPoint root, bool real) {
  const Real p1 = real ? root.x : Real(2.0) * root.x;
  const Real q1 = real ? Real(0.0) : Real(wide(root.x) * wide(root.x) + wide(root.y) * wide(root.y));
  workPoly.order = workPoly.order - (real ? Real(1.0) : Real(2.0));
  workPoly.w[2] = wide(workPoly.w[2]) + wide(p1) * wide(workPoly.w[1]);
  for (int k = 2; k <= workPoly.size(); ++k) {
    workPoly.w[k + 1] = wide(workPoly.w[k + 1]) + wide(workPoly.w[k]) * wide(p1) - wide(workPoly.w[k - 1]) * wide(q1);
  }
}

// A pair found when only one root is left (the refinement may move a real
// root off the axis) has no room for its second entry once the table is full.
void record(RootTable& table, RootEntry entry) {
  if (table.count < static_cast<int>(table.entries.size())) table.entries[table.count++] = entry;
}

}  // namespace

RootSearch find_roots(const EnteredPolynomial& entered) {
  RootSearch result;
  HighFirstPoly workPoly = reversed(entered);
  HighFirstPoly refPoly = workPoly;
  while (workPoly.order > Real(0.0)) {
    const int n = workPoly.size();
    ComplexPoint root{Real(0.0), Real(0.0)};
    bool real = true;
    if (workPoly.w[n + 1] == Real(0.0)) {
      // A root at zero is exact: no run, and it leaves refPoly as well.
      refPoly.order = refPoly.order - Real(1.0);
    } else {
      if (is_nonzero_constant(workPoly)) {
        result.outcome = SearchOutcome::nothing_to_find;
        return result;
      }
      const Search search = search_root(workPoly);
      if (!search.found) {
        result.outcome = SearchOutcome::no_solution;
        return result;
      }
      root = refine(refPoly, search.z);
      real = abs(root.y) < Real(0.0001) * abs(root.x);
      if (real) root.y = Real(0.0);
    }
    deflate(workPoly, root, real);
    record(result.roots, RootEntry{root.x, root.y});
    if (!real) record(result.roots, RootEntry{root.x, -root.y});
  }
  return result;
}

}  // namespace splane::rootfind
