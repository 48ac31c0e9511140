// rootfind: all roots of polynomials of degree 10 and 20.
#include <benchmark/benchmark.h>

#include <complex>
#include <vector>

#include "rootfind/find_roots.h"
#include "rootfind/polynomial_with_roots.h"

namespace splane::rootfind {
namespace {

using Complex = std::complex<double>;

// The roots given and the conjugates of those off the real axis.
std::vector<Complex> with_conjugates(const std::vector<Complex>& upper_roots) {
  std::vector<Complex> roots;
  for (Complex r : upper_roots) {
    roots.push_back(r);
    if (r.imag() != 0) roots.push_back(std::conj(r));
  }
  return roots;
}

void roots_kernel(benchmark::State& state, const EnteredPolynomial& entered) {
  const RootSearch once = find_roots(entered);
  if (once.outcome != SearchOutcome::all_found || once.roots.count != entered.size()) {
    state.SkipWithError("not every root was found");
  }
  for (auto _ : state) {
    RootSearch search = find_roots(entered);
    benchmark::DoNotOptimize(search);
  }
  state.counters["degree"] = entered.size();
}

// Two real roots and four pairs, lightly to well damped.
void BM_RootsDegree10(benchmark::State& state) {
  roots_kernel(state,
               polynomial_with_roots(with_conjugates({{-1, 0}, {-2, 0}, {-0.5, 1}, {-1, 2}, {-2, 0.5}, {-0.3, 3}})));
}
BENCHMARK(BM_RootsDegree10);

// Four real roots and eight pairs spread over the left half plane.
void BM_RootsDegree20(benchmark::State& state) {
  roots_kernel(state, polynomial_with_roots(with_conjugates({{-0.5, 0},
                                                             {-1, 0},
                                                             {-1.5, 0},
                                                             {-2, 0},
                                                             {-0.2, 1},
                                                             {-0.4, 1.5},
                                                             {-0.6, 0.8},
                                                             {-0.8, 2},
                                                             {-1, 1.2},
                                                             {-1.2, 0.4},
                                                             {-1.5, 1.8},
                                                             {-0.3, 2.5}})));
}
BENCHMARK(BM_RootsDegree20);

}  // namespace
}  // namespace splane::rootfind
