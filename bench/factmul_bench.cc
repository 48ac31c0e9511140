// factmul: a product of factors multiplied out to the full 20 coefficients.
#include <benchmark/benchmark.h>

#include "factmul/expand_factors.h"

namespace splane::factmul {
namespace {

// (s + 1)^3 (s + 2)^2 (s + 3) ... (s + 6) times five quadratic factors.
void BM_FactorsTo20Coefficients(benchmark::State& state) {
  FactorLists lists;
  const double linear[][2] = {{1, 3}, {2, 2}, {3, 1}, {4, 1}, {5, 1}, {6, 1}};
  for (const auto& f : linear) lists.linearFactors[lists.nL++] = LinearFactor{Real(f[0]), Real(f[1])};
  const double quadratic[][2] = {{1, 1}, {2, 5}, {0.5, 4}, {3, 10}, {1, 9}};
  for (const auto& f : quadratic) lists.quadraticFactors[lists.nQ++] = QuadraticFactor{Real(f[0]), Real(f[1])};
  if (product_coefficient_count(lists) != double(kProductCapacity)) state.SkipWithError("the product is not 20 long");
  for (auto _ : state) {
    Polynomial product = expand_factors(lists);
    benchmark::DoNotOptimize(product);
  }
}
BENCHMARK(BM_FactorsTo20Coefficients);

}  // namespace
}  // namespace splane::factmul
