#include "common/transfer_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "common/testing/stage_console.h"

namespace splane {
namespace {

const Real kPi = single_precision_pi();

TEST(TransferFunction, PhaseAngleTakesItsTestsInOrder) {
  const struct {
    float x, y;
    double phase;
  } cases[] = {
      {1, 0, 0},
      {0, 0, 0},
      {-1, 0, M_PI},
      {0, 1, M_PI / 2},
      {0, -1, -M_PI / 2},
      {1, 1, M_PI / 4},
      {-1, -1, -3 * M_PI / 4},
      {-1, 1e-9f, M_PI},  // the imaginary part vanishes against x in x + r
  };
  for (const auto& c : cases) {
    const Real x(double(c.x)), y(double(c.y));
    EXPECT_NEAR(phase_angle(x, y, sqrt(x * x + y * y), kPi).value(), c.phase, 1e-6) << c.x << "," << c.y;
  }
}

TEST(TransferFunction, ValueAtJwKeepsTheTinyTermsOfSinglePrecisionPi) {
  const Polynomial s_only = make_poly({0.0, 1.0});          // N(s) = s
  const Polynomial quadratic = make_poly({1.0, 0.0, 1.0});  // s^2 + 1 at w = 1: tiny but not zero
  const JwBasis basis = jw_basis(kPi, s_only, quadratic);
  const ComplexValue v = fraction_at_jw(s_only, quadratic, Real(2.0), basis).n;
  EXPECT_NEAR(v.x.value(), 2.0 * -4.371139e-8, 1e-12);  // 2*cos(pi/2) in single precision
  EXPECT_EQ(v.y.value(), 2.0f);
  const ComplexValue q = fraction_at_jw(Polynomial{}, quadratic, Real(1.0), basis).d;
  EXPECT_EQ(q.x.value(), 0.0f);
  EXPECT_NEAR(q.y.value(), -8.742278e-8, 1e-12);  // sin(pi) in single precision
  const FractionAtJw zero = fraction_at_jw(Polynomial{}, Polynomial{}, Real(5.0), basis);
  for (const Real part : {zero.n.x, zero.n.y, zero.d.x, zero.d.y}) EXPECT_EQ(part.value(), 0.0f);
}

// The basis is found once a sweep, and each term w^p*j^p once a frequency
// for a numerator and a denominator of different lengths; each sum must
// come out as if the powers of w and j were taken term by term for that
// polynomial alone, to the last bit, for every pair of lengths and for
// frequencies of either sign.
TEST(TransferFunction, ValueAtJwEqualsTheSumTakenTermByTerm) {
  Polynomial longest;
  for (int i = 0; i <= kHighestOrder; ++i) longest.coef[longest.count++] = Real(1.0 + 0.37 * i - 0.011 * i * i);
  const JwBasis basis = jw_basis(kPi, longest, longest);
  const auto prefix = [&longest](int count) {
    Polynomial p = longest;
    p.count = count;
    return p;
  };
  const auto term_by_term = [](const Polynomial& p, Real w) {
    ComplexValue sum{Real(0.0), Real(0.0)};
    for (int i = 0; i < p.count; ++i) {
      const Real power_i = Real(double(i));
      const Real wp = power(w, power_i);
      sum.x = sum.x + wp * cos(power_i * kPi / Real(2.0)) * p.coef[i];
      sum.y = sum.y + wp * sin(power_i * kPi / Real(2.0)) * p.coef[i];
    }
    return sum;
  };
  for (const double w : {0.0, 1e-3, 0.1, 0.7, 1.0, 1.3, 2.5, -0.8, -2.0, 7.0}) {
    for (const auto& [nCount, dCount] : {std::pair{20, 20}, {0, 20}, {20, 1}, {3, 7}, {12, 5}, {1, 0}}) {
      const FractionAtJw v = fraction_at_jw(prefix(nCount), prefix(dCount), Real(w), basis);
      const ComplexValue n = term_by_term(prefix(nCount), Real(w));
      const ComplexValue d = term_by_term(prefix(dCount), Real(w));
      const std::string where = std::to_string(w) + " with " + std::to_string(nCount) + "/" + std::to_string(dCount);
      EXPECT_EQ(v.n.x.value(), n.x.value()) << where;
      EXPECT_EQ(v.n.y.value(), n.y.value()) << where;
      EXPECT_EQ(v.d.x.value(), d.x.value()) << where;
      EXPECT_EQ(v.d.y.value(), d.y.value()) << where;
    }
  }
}

TEST(TransferFunction, OrdersAboveNineteenAreRefusedAndCoefficientsFollowTheOrder) {
  // 20 is refused and asked again; 1.5 is accepted and gives the powers 0 and 1, so 3 and 4 are
  // read and their sum prints as 7.
  StageConsole stage("20\n1.5\n3\n4\n");
  const Real order = ask_order(stage.console(), "* Order of N(s) : ");
  const Polynomial cn = enter_coefficients(stage.console(), "   CN(", order);
  stage.console().print_number(cn.coef[0] + cn.coef[1]);
  EXPECT_EQ(stage.transcript(),
            "* Order of N(s) : ? 20\n Orders above 19 do not fit: the highest order is 19\n"
            "* Order of N(s) : ? 1.5\n   CN( 0 ): ? 3\n   CN( 1 ): ? 4\n 7 \n");
  EXPECT_EQ(cn.count, 2);
}

}  // namespace
}  // namespace splane
