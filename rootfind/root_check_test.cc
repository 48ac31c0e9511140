#include "rootfind/root_check.h"

#include <gtest/gtest.h>

#include <complex>
#include <random>
#include <vector>

#include "rootfind/polynomial_with_roots.h"

namespace splane::rootfind {
namespace {

using Complex = std::complex<double>;

EnteredPolynomial entered(const std::vector<double>& from_constant) {
  EnteredPolynomial poly;
  poly.order = Real(double(from_constant.size()) - 1.0);
  for (size_t i = 0; i < from_constant.size(); ++i) poly.c[i + 1] = Real(from_constant[i]);
  return poly;
}

RootTable table(const std::vector<Complex>& roots) {
  RootTable t;
  for (Complex r : roots) t.entries[t.count++] = RootEntry{Real(r.real()), Real(r.imag())};
  return t;
}

std::vector<Complex> repeated(Complex root, int times) { return std::vector<Complex>(times, root); }

std::vector<Complex> chain(int n, double step) {
  std::vector<Complex> roots;
  for (int k = 1; k <= n; ++k) roots.push_back(-step * k);
  return roots;
}

double discrepancy_of_search(const EnteredPolynomial& poly) {
  const RootSearch search = find_roots(poly);
  EXPECT_EQ(search.outcome, SearchOutcome::all_found);
  return coefficient_discrepancy(poly, search.roots, search.roots.count);
}

TEST(CoefficientDiscrepancy, MeasuresHowFarTheRootsMissTheCoefficients) {
  // 2 (s - 1)(s - 2) = 2s^2 - 6s + 4 with the roots exact, then with 2 as
  // 2.01: 2 (s - 1)(s - 2.01) = 2s^2 - 6.02s + 4.02. The scale is sqrt(2),
  // so the scaled monic coefficients are 1, -3/sqrt(2), 1 and the worst
  // difference is 0.01 / sqrt(2) in the middle one, against 3/sqrt(2).
  const EnteredPolynomial poly = entered({4, -6, 2});
  EXPECT_NEAR(coefficient_discrepancy(poly, table({1, 2}), 2), 0.0, 1e-15);
  EXPECT_NEAR(coefficient_discrepancy(poly, table({1, 2.01}), 2), 0.01 / 3.0, 1e-7);
  // A pair as two entries multiplies out to real coefficients again.
  EXPECT_EQ(coefficient_discrepancy(entered({5, 2, 1}), table({{-1, 2}, {-1, -2}}), 2), 0.0);
  // Roots at zero are exact and leave the scale to the others.
  EXPECT_EQ(coefficient_discrepancy(entered({0, 0, -2, 1}), table({0, 0, 2}), 3), 0.0);
  // The zero polynomial has every root.
  EXPECT_EQ(coefficient_discrepancy(entered({0, 0, 0}), table({0, 0}), 2), 0.0);
}

TEST(CoefficientDiscrepancy, DoesNotDependOnTheUnitOfS) {
  // (s + 1)(s + 2)(s + 3) with -2 found as -2.02, and the same in 1000 s and
  // s/1000: the coefficient of s, 11, comes out 11.08, and in the scaled
  // variable it is also the largest.
  for (double unit : {1.0, 1e-3, 1e3}) {
    std::vector<Complex> exact;
    std::vector<Complex> found;
    for (double r : {-1.0, -2.0, -3.0}) {
      exact.push_back(r * unit);
      found.push_back(r * unit * (r == -2.0 ? 1.01 : 1.0));
    }
    EXPECT_NEAR(coefficient_discrepancy(polynomial_with_roots(exact), table(found), 3), 0.08 / 11, 1e-7) << unit;
  }
}

TEST(CoefficientDiscrepancy, RowsFewerThanTheOrderLeaveTheHigherCoefficientsZero) {
  // -4s + 2 entered as order 3: the one root 0.5 reproduces it, 0.6 does not.
  const EnteredPolynomial poly = entered({2, -4, 0, 0});
  EXPECT_EQ(coefficient_discrepancy(poly, table({0.5}), 1), 0.0);
  EXPECT_GT(coefficient_discrepancy(poly, table({0.6}), 1), 0.1);
}

// The searches themselves: well-conditioned polynomials stay far below the
// limit, multiple roots and long chains of real roots far above it.
TEST(CoefficientDiscrepancy, TheLimitSeparatesGoodSearchesFromBadOnes) {
  const struct {
    const char* what = "";
    EnteredPolynomial poly;
    bool warns = false;
  } cases[] = {
      {"s^2 - 3s + 2", entered({2, -3, 1}), false},
      {"s^2 + 2s + 5", entered({5, 2, 1}), false},
      {"s^3 + s", entered({0, 1, 0, 1}), false},
      {"2s^3 + 3s^2 + 9s + 10", entered({10, 9, 3, 2}), false},
      {"(s + 1)(s + 2)(s + 3)(s + 4)(s + 5)", polynomial_with_roots(chain(5, 1.0)), false},
      {"roots of mixed signs and sizes", polynomial_with_roots({-0.5, 2, -7, 0.25, 30}), false},
      {"lightly damped pairs", polynomial_with_roots({{-0.05, 10}, {-0.05, -10}, {-0.2, 1}, {-0.2, -1}}), false},
      {"a double root", polynomial_with_roots({-2, -2, 1}), false},
      {"a sixfold root at -1", polynomial_with_roots(repeated(-1, 6)), true},
      {"a sixfold root at -0.01", polynomial_with_roots(repeated(-0.01, 6)), true},
      {"a sixfold root at 2", polynomial_with_roots(repeated(2, 6)), true},
      {"a sixfold root at -100", polynomial_with_roots(repeated(-100, 6)), true},
      {"(s + 1)(s + 2)...(s + 10)", polynomial_with_roots(chain(10, 1.0)), true},
      {"(s + 0.1)(s + 0.2)...(s + 1)", polynomial_with_roots(chain(10, 0.1)), true},
  };
  for (const auto& c : cases) {
    const double discrepancy = discrepancy_of_search(c.poly);
    if (c.warns) {
      EXPECT_GT(discrepancy, 2 * kDiscrepancyLimit) << c.what;
    } else {
      EXPECT_LT(discrepancy, kDiscrepancyLimit / 100) << c.what;
    }
  }
}

// Up to order 10, roots from -5 to 5 at least 1 apart, pairs at least 0.5
// off the axis: the search gets them right, and every table of them stays
// ten times below the limit.
TEST(CoefficientDiscrepancy, RandomWellSeparatedRootsNeverWarn) {
  std::mt19937 random(18);
  std::uniform_real_distribution<double> place(-5.0, 5.0);
  int checked = 0;
  for (int order = 2; order <= 10; ++order) {
    for (int trial = 0; trial < 50; ++trial) {
      std::vector<Complex> roots;
      while (static_cast<int>(roots.size()) < order) {
        const bool pair = static_cast<int>(roots.size()) + 2 <= order && random() % 2 == 0;
        const double x = place(random);
        const double y = pair ? 0.5 + std::abs(place(random)) : 0.0;
        const Complex r(x, y);
        bool apart = true;
        for (Complex other : roots) {
          apart = apart && std::abs(other - r) >= 1.0 && std::abs(std::conj(other) - r) >= 1.0;
        }
        if (!apart) continue;
        roots.push_back(r);
        if (pair) roots.push_back(std::conj(r));
      }
      // The search of a few such polynomials runs into an overflow: no
      // table, nothing to check.
      const EnteredPolynomial poly = polynomial_with_roots(roots);
      try {
        const RootSearch search = find_roots(poly);
        ASSERT_EQ(search.outcome, SearchOutcome::all_found);
        EXPECT_LT(coefficient_discrepancy(poly, search.roots, search.roots.count), kDiscrepancyLimit / 10)
            << "order " << order << " trial " << trial;
        ++checked;
      } catch (const FailureStop&) {
      }
    }
  }
  EXPECT_GT(checked, 440);
}

}  // namespace
}  // namespace splane::rootfind
