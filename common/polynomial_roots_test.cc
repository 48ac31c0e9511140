/*
 * Tests the root finders against polynomials whose roots are known, mostly multiplied out from
 * those roots by from_roots. Real roots are compared in number, order and value. Complex roots are
 * also put back into the polynomial, which checks a case even where no roots are listed.
 * Tolerances widen with multiplicity, because rounding moves a repeated root much further than a
 * simple one.
 */
#include "common/polynomial_roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace splane {
namespace {

// The coefficients of prod (x - r) from the constant term.
RealCoefficients from_roots(const std::vector<double>& roots) {
  // Starts from the constant 1 and multiplies by one factor at a time: x times c moves each
  // coefficient up a place, and -r times c is added in place. Roots 2 and 5 give {-2, 1}, then
  // {10, -7, 1}.
  RealCoefficients c = {1.0};
  for (double r : roots) {
    RealCoefficients next(c.size() + 1, 0.0);
    for (size_t i = 0; i < c.size(); ++i) {
      next[i + 1] += c[i];
      next[i] -= r * c[i];
    }
    c = next;
  }
  return c;
}

struct RealRootCase {
  const char* name;
  RealCoefficients c;
  std::vector<double> positive;  // expected positive roots, increasing
  double tolerance;
};

TEST(PolynomialRoots, FindsEveryPositiveRealRootSimpleRepeatedOrClustered) {
  // Near a root of multiplicity m the value changes only as the m-th power of the distance, so
  // rounding near 1e-16 blurs a double root by about 1e-8 and a triple one by about 1e-5.
  const RealRootCase cases[] = {
      {"x^2 - 2", {-2, 0, 1}, {std::sqrt(2.0)}, 1e-15},
      {"roots -3, 0.5, 2, 7", from_roots({-3, 0.5, 2, 7}), {0.5, 2, 7}, 1e-13},
      {"double root at 2 (tangential)", from_roots({2, 2, -1}), {2}, 1e-7},
      {"triple root at 1", from_roots({1, 1, 1}), {1}, 1e-4},
      {"(x - 2)^2 (x - 5)", from_roots({2, 2, 5}), {2, 5}, 1e-7},
      {"no real root: x^2 + 1", {1, 0, 1}, {}, 0},
      {"only negative roots", from_roots({-1, -2, -3}), {}, 0},
      {"close pair 1 and 1.001", from_roots({1, 1.001}), {1, 1.001}, 1e-12},
      {"wide spread 1e-3 to 1e3", from_roots({1e-3, 1, 1e3}), {1e-3, 1, 1e3}, 1e-9},
      {"constant", {3}, {}, 0},
      {"zero polynomial", {0, 0}, {}, 0},
      {"highest coefficients 0", {-4, 0, 1, 0, 0}, {2}, 1e-15},
  };
  for (const RealRootCase& test : cases) {
    SCOPED_TRACE(test.name);
    const std::vector<double> roots = positive_real_roots(test.c);
    // Must stop the case on a mismatch, as the loop below indexes both lists by the same i.
    ASSERT_EQ(roots.size(), test.positive.size());
    for (size_t i = 0; i < roots.size(); ++i) {
      // The tolerance is relative, so that 1e-3 and 1e3 in the wide-spread case are held to the
      // same number of digits.
      EXPECT_NEAR(roots[i], test.positive[i], test.tolerance * test.positive[i]);
    }
  }
}

TEST(PolynomialRoots, RealRootsBetweenLeavesOutTheEndsAndWhatLiesOutside) {
  const RealCoefficients c = from_roots({-1, 0, 1, 2});
  const std::vector<double> inside = real_roots_between(c, -0.5, 1.5);
  ASSERT_EQ(inside.size(), 2u);
  EXPECT_NEAR(inside[0], 0.0, 1e-15);
  EXPECT_NEAR(inside[1], 1.0, 1e-15);
  EXPECT_TRUE(real_roots_between(c, 1, 2).empty());  // both ends are roots, none inside
}

// Here the tolerance is absolute and applies to the real and imaginary parts separately. An empty
// root list leaves only the count and the residual to check.
struct ComplexRootCase {
  const char* name;
  RealCoefficients c;
  std::vector<std::complex<double>> roots;  // in increasing real, then imaginary part
  double tolerance;
};

TEST(PolynomialRoots, AllComplexRootsOfTheCharacteristicPolynomials) {
  using C = std::complex<double>;
  const ComplexRootCase cases[] = {
      {"s^2 + 4s + 5", {5, 4, 1}, {C(-2, -1), C(-2, 1)}, 1e-14},
      {"s^3 + 3s^2 + 2s + 1", {1, 2, 3, 1}, {}, 0},  // checked by the residual below
      {"s^2 + 2 on the axis", {2, 0, 1}, {C(0, -std::sqrt(2.0)), C(0, std::sqrt(2.0))}, 1e-14},
      {"s^3: three exact roots at 0", {0, 0, 0, 1}, {C(0), C(0), C(0)}, 0},
      {"s (s - 1)(s + 5)", {0, -5, 4, 1}, {C(-5), C(0), C(1)}, 1e-13},
      {"(s + 1)^3", {1, 3, 3, 1}, {C(-1), C(-1), C(-1)}, 1e-4},
      {"2s + 6", {6, 2}, {C(-3)}, 1e-15},
      {"constant", {7}, {}, 0},
  };
  for (const ComplexRootCase& test : cases) {
    SCOPED_TRACE(test.name);
    const std::vector<C> roots = polynomial_roots(test.c);
    // Holds because no case here ends in a zero coefficient; the size less one is then the degree.
    ASSERT_EQ(roots.size(), test.c.size() - 1);
    // A triple root 1e-4 away from -1 still leaves a residual of only about 1e-12, so this bound
    // agrees with the wide tolerance of that case.
    for (const C& root : roots) EXPECT_LT(std::abs(evaluate(test.c, root)), 1e-12);
    if (test.roots.empty()) continue;
    for (size_t i = 0; i < roots.size(); ++i) {
      EXPECT_NEAR(roots[i].real(), test.roots[i].real(), test.tolerance) << i;
      EXPECT_NEAR(roots[i].imag(), test.roots[i].imag(), test.tolerance) << i;
    }
  }
}

TEST(PolynomialRoots, ADegreeTwentyPolynomialWithSpreadRoots) {
  std::vector<double> expected;
  // The roots run from -0.5 down to -10, in decreasing order, hence the descending sort of the
  // real parts below. The tolerance is loose because roots of such a high degree react strongly to
  // rounding in the coefficients.
  for (int k = 1; k <= 20; ++k) expected.push_back(-0.5 * k);
  const std::vector<std::complex<double>> roots = polynomial_roots(from_roots(expected));
  ASSERT_EQ(roots.size(), 20u);
  std::vector<double> found(roots.size());
  std::transform(roots.begin(), roots.end(), found.begin(), [](std::complex<double> root) { return root.real(); });
  std::sort(found.begin(), found.end(), std::greater<>());
  for (size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], expected[i], 1e-3 * std::abs(expected[i])) << i;
}

}  // namespace
}  // namespace splane
