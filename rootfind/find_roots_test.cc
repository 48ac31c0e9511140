#include "rootfind/find_roots.h"

#include <gtest/gtest.h>

#include <complex>
#include <vector>

#include "rootfind/polynomial_with_roots.h"

namespace splane::rootfind {
namespace {

using Complex = std::complex<double>;

EnteredPolynomial entered(std::vector<double> from_constant) {
  EnteredPolynomial poly;
  poly.order = Real(double(from_constant.size()) - 1.0);
  for (size_t i = 0; i < from_constant.size(); ++i) poly.c[i + 1] = Real(from_constant[i]);
  return poly;
}

// Each root in the upper half plane stands for itself and its conjugate.
std::vector<Complex> with_conjugates(const std::vector<Complex>& roots) {
  std::vector<Complex> all;
  for (Complex r : roots) {
    all.push_back(r);
    if (r.imag() != 0) all.push_back(std::conj(r));
  }
  return all;
}

Complex entry(const RootTable& table, int i) {
  return {table.entries[i].realPart.value(), table.entries[i].imagPart.value()};
}

// A root off the real axis is followed by its conjugate; a real one has an
// imaginary part of exactly 0.
void expect_pairs_side_by_side(const RootTable& table) {
  for (int i = 0; i < table.count; ++i) {
    if (table.entries[i].imagPart == Real(0.0)) continue;
    ASSERT_LT(i + 1, table.count) << "pair cut short at entry " << i;
    EXPECT_EQ(table.entries[i + 1].realPart, table.entries[i].realPart);
    EXPECT_EQ(table.entries[i + 1].imagPart, -table.entries[i].imagPart);
    ++i;
  }
}

// Every expected root matched by its own found root, within a tolerance
// relative to the root's size (at least 1).
void expect_same_roots(const RootTable& table, const std::vector<Complex>& expected, double tolerance) {
  ASSERT_EQ(table.count, static_cast<int>(expected.size()));
  std::vector<bool> used(expected.size(), false);
  for (Complex root : expected) {
    int best = -1;
    for (int i = 0; i < table.count; ++i) {
      if (!used[i] && (best < 0 || std::abs(entry(table, i) - root) < std::abs(entry(table, best) - root))) best = i;
    }
    used[best] = true;
    EXPECT_LE(std::abs(entry(table, best) - root), tolerance * std::max(1.0, std::abs(root)))
        << "root " << root << " found as " << entry(table, best);
  }
  expect_pairs_side_by_side(table);
}

TEST(FindRoots, RootsInTheOrderFound) {
  struct Case {
    const char* what;
    std::vector<double> poly;
    std::vector<Complex> in_order;
  };
  const std::vector<Case> cases = {
      {"s^2 - 3s + 2", {2, -3, 1}, {1, 2}},
      {"s^2 + 2s + 5: the lower root first, from the first start", {5, 2, 1}, {{-1, -2}, {-1, 2}}},
      {"s^3 + s: the root at zero first", {0, 1, 0, 1}, {0, {0, -1}, {0, 1}}},
      {"s^2 (s + 4): both roots at zero first", {0, 0, 4, 1}, {0, 0, -4}},
      {"all coefficients 0: every root at zero", {0, 0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const RootSearch search = find_roots(entered(c.poly));
    EXPECT_EQ(search.outcome, SearchOutcome::all_found) << c.what;
    ASSERT_EQ(search.roots.count, static_cast<int>(c.in_order.size())) << c.what;
    for (int i = 0; i < search.roots.count; ++i) {
      EXPECT_NEAR(entry(search.roots, i).real(), c.in_order[i].real(), 1e-6) << c.what << " entry " << i;
      EXPECT_NEAR(entry(search.roots, i).imag(), c.in_order[i].imag(), 1e-6) << c.what << " entry " << i;
    }
    expect_pairs_side_by_side(search.roots);
  }
}

TEST(FindRoots, AgreeWithRootsKnownBeforehand) {
  struct Case {
    const char* what;
    std::vector<Complex> roots;
    double tolerance;
  };
  std::vector<Complex> spiral;
  for (int k = 1; k <= 10; ++k) spiral.push_back({-0.1 * k, 0.3 * k});
  const std::vector<Case> cases = {
      {"real", {1, 2, 3, 4, 5}, 1e-4},
      {"real of mixed signs and sizes", {-0.5, 2, -7, 0.25, 30}, 1e-4},
      {"complex pairs and a real root", with_conjugates({{-1, 2}, {0.5, 0.5}, -3}), 1e-4},
      {"lightly damped pairs", with_conjugates({{-0.05, 10}, {-0.2, 1}}), 1e-4},
      {"a real double root", {-2, -2, 1}, 1e-3},
      {"a double complex pair", with_conjugates({{-1, 1}, {-1, 1}}), 1e-3},
      {"a real triple root", {-1, -1, -1}, 1e-2},
      {"a cluster", {1, 1.1, 1.2}, 1e-3},
      {"a tight cluster", {1, 1.01, 1.02}, 1e-2},
      {"order 20 in ten pairs",
       with_conjugates({{-0.2, 1},
                        {-0.5, 2},
                        {-1, 0.5},
                        {0.3, 1.5},
                        {-2, 3},
                        {0.1, 0.4},
                        {-0.7, 0.7},
                        {-1.5, 1},
                        {0.6, 2.5},
                        {-0.05, 3.5}}),
       1e-4},
      {"order 20 on a spiral", with_conjugates(spiral), 1e-2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RootSearch search = find_roots(polynomial_with_roots(c.roots));
    EXPECT_EQ(search.outcome, SearchOutcome::all_found);
    expect_same_roots(search.roots, c.roots, c.tolerance);
  }
}

// Near a multiple root the iteration ends a little off the real axis; such
// a root is taken as real.
TEST(FindRoots, ARootWithATinyImaginaryPartIsReal) {
  for (const std::vector<Complex>& roots : std::vector<std::vector<Complex>>{{1, 1}, {2, 2}, {0.5, 0.5, 0.5}}) {
    const RootSearch search = find_roots(polynomial_with_roots(roots));
    ASSERT_EQ(search.outcome, SearchOutcome::all_found);
    for (int i = 0; i < search.roots.count; ++i) EXPECT_EQ(search.roots.entries[i].imagPart, Real(0.0)) << i;
  }
  // Pairs whose imaginary part is a hundredth, and about five ten-thousandths,
  // of the real part.
  const RootSearch pair = find_roots(entered({1.0001, -2, 1}));
  expect_same_roots(pair.roots, {{1, 0.01}, {1, -0.01}}, 1e-4);
  const float c0 = 1.00000024f;
  const double y = std::sqrt(double(c0) - 1.0);
  const RootSearch close_pair = find_roots(entered({c0, -2, 1}));
  expect_same_roots(close_pair.roots, {{1, y}, {1, -y}}, 2e-5);
}

// s^2 - 1.7e5 s + 1.5e10 has its roots near 85000 +- 87000j, where single
// precision cannot bring a Newton step below 0.00001: every start uses up
// its 500 steps.
TEST(FindRoots, FiveStartsThatUseUpTheirStepsEndTheSearch) {
  const RootSearch alone = find_roots(entered({1.5e10, -1.7e5, 1}));
  EXPECT_EQ(alone.outcome, SearchOutcome::no_solution);
  EXPECT_EQ(alone.roots.count, 0);
  // Times (s - 1): the root 1 is found first, then the search fails.
  const RootSearch later = find_roots(entered({-1.5e10, 1.5e10 + 1.7e5, -1.7e5 - 1, 1}));
  EXPECT_EQ(later.outcome, SearchOutcome::no_solution);
  EXPECT_EQ(later.roots.count, 1);
}

// (s + 0.1)^3 - 200(s + 0.1) + 2000 has an attracting cycle between about
// -0.1 and 9.9: the first start falls into it and uses up its steps; that
// alone does not end the search, the next start finds a root.
TEST(FindRoots, AStartThatUsesUpItsStepsBeforeTheFifthLeadsToTheNext) {
  HighFirstPoly poly;
  poly.order = Real(3.0);
  poly.w = {Real(0.0), Real(1.0), Real(0.3), Real(-199.97), Real(1980.001)};
  ASSERT_EQ(newton_run(poly, ComplexPoint{Real(-0.1), Real(-0.05)}).end, RunEnd::steps_exhausted);
  const RootSearch search = find_roots(entered({1980.001, -199.97, 0.3, 1}));
  EXPECT_EQ(search.outcome, SearchOutcome::all_found);
  expect_same_roots(search.roots, with_conjugates({-17.7929235, {8.7464618, 5.8974281}}), 1e-5);
}

// 1e-22 (s^2 - 100): at the first start the squared slope is below the
// smallest single-precision number, a zero derivative; the next start goes on.
TEST(FindRoots, AZeroDerivativeAtAStartLeadsToTheNext) {
  HighFirstPoly poly;
  poly.order = Real(2.0);
  poly.w = {Real(0.0), Real(1e-22), Real(0.0), Real(-1e-20)};
  ASSERT_EQ(newton_run(poly, ComplexPoint{Real(-0.1), Real(-0.05)}).end, RunEnd::zero_derivative);
  const RootSearch search = find_roots(entered({-1e-20, 0, 1e-22}));
  EXPECT_EQ(search.outcome, SearchOutcome::all_found);
  expect_same_roots(search.roots, {10, -10}, 1e-5);
}

// A slope that is 0 at every start would take the next start for ever; the
// starts grow tenfold each time, so the search ends when they pass single
// precision.
TEST(FindRoots, AZeroDerivativeAtEveryStartEndsInOverflow) {
  try {
    find_roots(entered({1e-22, 1e-25}));
    ADD_FAILURE() << "the search ended without a failure stop";
  } catch (const FailureStop& failure) {
    EXPECT_EQ(failure.message, kOverflow);
  }
}

TEST(FindRoots, ALeadingCoefficientZeroLeavesTheRootsOfTheLowerOrder) {
  struct Case {
    std::vector<double> poly;
    std::vector<Complex> roots;
  };
  const std::vector<Case> cases = {
      {{5, 0}, {}},               // a nonzero constant
      {{2, -3, 0}, {2.0 / 3.0}},  // -3s + 2
      {{0, 1, 0}, {0}},           // s
      {{5, 2, 1, 0, 0}, with_conjugates({{-1, 2}})},
  };
  for (const Case& c : cases) {
    const RootSearch search = find_roots(entered(c.poly));
    EXPECT_EQ(search.outcome, SearchOutcome::nothing_to_find);
    expect_same_roots(search.roots, c.roots, 1e-5);
  }
}

}  // namespace
}  // namespace splane::rootfind
