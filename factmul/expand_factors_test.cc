/*
 * Checks the expansion in three ways: exactly on small products, within a tolerance against a
 * double-precision convolution, and by its coefficient count. make_lists fills the records that
 * expand_factors takes, and coefficients turns its result into a vector that can be compared. The
 * lists that are expanded stay within the 20 coefficients the product can hold.
 */
#include "factmul/expand_factors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace splane::factmul {
namespace {

// The counts start at zero and advance with each store. Nothing here checks the capacity of the
// lists, so a new case must fit them.
FactorLists make_lists(std::vector<LinearFactor> linear, std::vector<QuadraticFactor> quadratic) {
  FactorLists lists;
  for (const LinearFactor& f : linear) lists.linearFactors[lists.nL++] = f;
  for (const QuadraticFactor& f : quadratic) lists.quadraticFactors[lists.nQ++] = f;
  return lists;
}

// Stops at count, so the size of the vector also shows the order of the product.
std::vector<double> coefficients(const Polynomial& p) {
  std::vector<double> c;
  for (int i = 0; i < p.count; ++i) c.push_back(p.coef[i].value());
  return c;
}

// The product by a plain double-precision convolution, from the constant
// term upward, with each linear factor applied floor(m) times for m >= 1.
std::vector<double> reference_product(const FactorLists& lists) {
  std::vector<double> product{1.0};
  auto multiply = [&](const std::vector<double>& factor) {
    // Factors with p and q coefficients give p + q - 1: three times two makes four.
    std::vector<double> result(product.size() + factor.size() - 1, 0.0);
    for (size_t i = 0; i < product.size(); ++i)
      for (size_t j = 0; j < factor.size(); ++j) result[i + j] += product[i] * factor[j];
    // Replaced only after both loops, which still read the old product.
    product = result;
  };
  for (int k = 0; k < lists.nL; ++k) {
    const double m = lists.linearFactors[k].m.value();
    // The whole number r is compared with the unrounded m, so 2.7 admits 1 and 2, while 0.5 or -3
    // admits none.
    for (int r = 1; r <= m; ++r) multiply({lists.linearFactors[k].a.value(), 1.0});
  }
  for (int q = 0; q < lists.nQ; ++q) {
    // Constant term first, so b comes before a.
    multiply({lists.quadraticFactors[q].b.value(), lists.quadraticFactors[q].a.value(), 1.0});
  }
  return product;
}

struct ExactCase {
  const char* what;
  std::vector<LinearFactor> linear;
  std::vector<QuadraticFactor> quadratic;
  std::vector<double> expected;  // from the constant term upward
};

TEST(ExpandFactors, SmallProductsFromTheConstantTermUpward) {
  const std::vector<ExactCase> cases = {
      {"no factors", {}, {}, {1}},
      {"(s+2)(s+3)", {{2, 1}, {3, 1}}, {}, {6, 5, 1}},
      {"(s+1)^2", {{1, 2}}, {}, {1, 2, 1}},
      {"s^2+2s+5", {}, {{2, 5}}, {5, 2, 1}},
      {"s^2+1 keeps its zero coefficient", {}, {{0, 1}}, {1, 0, 1}},
      {"m = 2.7 applies the factor twice", {{1, 2.7f}}, {}, {1, 2, 1}},
      {"m = 0.5 applies it no time", {{4, 0.5f}, {1, 1}}, {}, {1, 1}},
      {"a negative m leaves the factor out", {{5, -3}, {2, 1}}, {}, {2, 1}},
      {"linear before quadratic", {{-1, 1}}, {{0, 1}}, {-1, 1, -1, 1}},
      {"s^3 from a = 0", {{0, 3}}, {}, {0, 0, 0, 1}},
  };
  for (const ExactCase& c : cases) {
    const Polynomial product = expand_factors(make_lists(c.linear, c.quadratic));
    // Exact comparison works because these coefficients are small whole numbers, which single
    // precision holds without rounding.
    EXPECT_EQ(coefficients(product), c.expected) << c.what;
  }
}

TEST(ExpandFactors, AgreesWithADoublePrecisionConvolution) {
  const std::vector<FactorLists> cases = {
      make_lists({{0.5f, 3}, {-2.25f, 1}, {7, 2}}, {{1.5f, 0.75f}, {-3, 12}}),
      make_lists({{1, 19}}, {}),
      make_lists({}, {{0.1f, 0.2f},
                      {0.3f, 0.4f},
                      {-0.5f, 0.6f},
                      {0.7f, -0.8f},
                      {0.9f, 1.1f},
                      {1.3f, 1.7f},
                      {-1.9f, 2.3f},
                      {2.9f, 3.1f},
                      {-3.7f, 4.1f}}),
      make_lists({{-1, 1}, {-2, 1}, {-3, 1}, {-4, 1}, {-5, 1}, {-6, 1}, {-7, 1}, {-8, 1}, {-9, 1}, {-10, 1}},
                 {{1, 1}, {-1, 2}, {2, 3}}),
  };
  for (const FactorLists& lists : cases) {
    const std::vector<double> expected = reference_product(lists);
    const std::vector<double> got = coefficients(expand_factors(lists));
    // Must end the test on a mismatch, as the loop below indexes both vectors by the expected
    // size.
    ASSERT_EQ(got.size(), expected.size());
    double scale = 0;
    for (double e : expected) scale = std::max(scale, std::fabs(e));
    for (size_t i = 0; i < expected.size(); ++i) {
      // Rounding to single precision at every cell, relative to the
      // largest coefficient, since cancellation may leave small ones.
      EXPECT_NEAR(got[i], expected[i], 1e-5 * scale) << "coefficient of s^" << i;
    }
  }
}

TEST(ExpandFactors, CoefficientCountCountsEachApplication) {
  EXPECT_EQ(product_coefficient_count(make_lists({}, {})), 1.0);
  // 1 to start with, 2 from m = 2.7, nothing from -1 or 0.99, and 2 from the quadratic factor make
  // 5.
  EXPECT_EQ(product_coefficient_count(make_lists({{1, 2.7f}, {1, -1}, {1, 0.99f}}, {{1, 1}})), 5.0);
  // The count is a double, so a huge m gives a huge count instead of overflowing an int. This list
  // is only counted, never expanded.
  EXPECT_EQ(product_coefficient_count(make_lists({{1, 1e30f}}, {})), 1.0 + 1e30f);
  // Both lists fill the table exactly: 1 + 19, and 1 + 1 + 2 * 9.
  for (const auto& lists :
       {make_lists({{1, 19}}, {}),
        make_lists({{1, 1}}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}})}) {
    EXPECT_EQ(product_coefficient_count(lists), double(kProductCapacity));
    EXPECT_EQ(expand_factors(lists).count, kProductCapacity);
  }
}

}  // namespace
}  // namespace splane::factmul
