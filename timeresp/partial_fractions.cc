#include "timeresp/partial_fractions.h"

#include <algorithm>
#include <vector>

#include "common/polynomial.h"

namespace splane::timeresp {
namespace {

int derivative_count(int count) { return std::max(count - 1, 0); }

// P' or Q': the coefficient of s^i is (i + 1) * E(i + 1); empty for a
// constant.
Polynomial derivative(const Polynomial& e) {
  Polynomial d;
  d.count = derivative_count(e.count);
  for (int i = 0; i < d.count; ++i) d.coef[i] = Real(double(i + 1)) * e.coef[i + 1];
  return d;
}

int difference_count(int u, int t) { return std::max(u, t); }

// U - T over the longer of the two, each missing cell taken as absent.
Polynomial difference(const Polynomial& u, const Polynomial& t) {
  Polynomial q;
  q.count = difference_count(u.count, t.count);
  for (int i = 0; i < q.count; ++i) {
    if (i < u.count && i < t.count) {
      q.coef[i] = u.coef[i] - t.coef[i];
    } else if (i >= u.count) {
      q.coef[i] = -t.coef[i];
    } else {
      q.coef[i] = u.coef[i];
    }
  }
  return q;
}

Polynomial product(const Polynomial& a, const Polynomial& b) {
  Polynomial c;
  poly_multiply(a, b, c);
  return c;
}

// Q/P := (Q/P)' = (Q'P - QP') / P^2.
void derivative_step(Polynomial& q, Polynomial& p) {
  const Polynomial t = product(q, derivative(p));
  const Polynomial u = product(derivative(q), p);
  q = difference(u, t);
  p = product(p, p);
}

// The coefficients of the polynomials one derivative step makes from Q and
// P, by the rules the step's own operations follow.
struct StepCounts {
  int t = 0;  // Q * P'
  int u = 0;  // Q' * P
  int q = 0;  // U - T
  int p = 0;  // P * P
};

StepCounts derivative_step_counts(int q, int p) {
  StepCounts counts;
  counts.t = product_count(q, derivative_count(p));
  counts.u = product_count(derivative_count(q), p);
  counts.q = difference_count(counts.u, counts.t);
  counts.p = product_count(p, p);
  return counts;
}

// The factors of D(s) without pole k's, in the order they are multiplied:
// s + a of each other real pole as often as its multiplicity, and
// (s + a)^2 + w^2 of each other pair once.
std::vector<Polynomial> other_factor_list(const Term& term, int k) {
  const int realCount = term.realCount;
  const int poleCount = realCount + term.pairCount;
  std::vector<Polynomial> factors;
  for (int l = 1; l <= poleCount; ++l) {
    if (l == k) continue;
    if (l <= realCount) {
      const Polynomial factor = make_poly({term.realPoles[l].a, Real(1.0)});
      factors.insert(factors.end(), static_cast<size_t>(term.multiplicity(l)), factor);
    } else {
      const ComplexPair& pair = term.complexPairs[l - realCount];
      factors.push_back(make_poly({pair.a * pair.a + pair.w * pair.w, Real(2.0) * pair.a, Real(1.0)}));
    }
  }
  return factors;
}

// D(s) without the factor of pole k, multiplied in pole-number order.
Polynomial other_factors(const Term& term, int k) {
  Polynomial p = make_poly({Real(1.0)});
  for (const Polynomial& factor : other_factor_list(term, k)) p = product(p, factor);
  return p;
}

// A real pole of multiplicity m takes m - 1 derivative steps; a pair, a
// simple pole, none.
int derivative_steps(const Term& term, int k) { return k <= term.realCount ? term.multiplicity(k) - 1 : 0; }

void real_pole_coefficients(const Term& term, int k, PartialFractions& fractions) {
  Polynomial p = other_factors(term, k);
  Polynomial q = term.numerator;
  const Real x = -term.realPoles[k].a;
  const int steps = derivative_steps(term, k);
  for (int j = 1; j <= steps + 1; ++j) {
    const Real f = factorial(Real(double(j - 1)));
    const Real valueQ = poly_eval_real(q, x);
    const Real valueP = poly_eval_real(p, x);
    fractions.realCoef[k][j] = valueQ / (f * valueP);
    if (j <= steps) derivative_step(q, p);
  }
}

// The residue N(s0) / (P(s0) * 2jw) at s0 = -a + jw; dividing by j takes
// pi/2 off the angle.
void complex_pair_coefficient(const Term& term, int c, Real pi, PartialFractions& fractions) {
  const ComplexPair& pair = term.complexPairs[c];
  const Polynomial p = other_factors(term, term.realCount + c);
  const Real f = factorial(Real(0.0));
  const PolarValue valueQ = poly_eval_polar(term.numerator, -pair.a, pair.w, pi);
  const PolarValue valueP = poly_eval_polar(p, -pair.a, pair.w, pi);
  // Dividing by w with its sign makes the magnitude negative for a negative w: 1/((s + 1)^2 + 4)
  // with w = -2 gives 1/(-4) = -0.25.
  fractions.complexMag[c] = (valueQ.magnitude / valueP.magnitude) / (pair.w * Real(2.0) * f);
  // The angle is not wrapped into one turn: a numerator angle of 0 and a P angle of 90 degrees
  // give -180, not 180.
  fractions.complexAngle[c] = (valueQ.angle - valueP.angle) - pi / Real(2.0);
}

}  // namespace

int largest_work_count(const Term& term) {
  int most = term.numerator.count;
  for (int k = 1; k <= term.realCount + term.pairCount; ++k) {
    int countP = 1;
    for (const Polynomial& factor : other_factor_list(term, k)) countP = product_count(countP, factor.count);
    most = std::max(most, countP);
    int countQ = term.numerator.count;
    for (int j = 1; j <= derivative_steps(term, k); ++j) {
      const StepCounts step = derivative_step_counts(countQ, countP);
      most = std::max({most, step.t, step.u, step.q, step.p});
      countQ = step.q;
      countP = step.p;
    }
  }
  return most;
}

PartialFractions compute_partial_fractions(const Term& term, Real pi) {
  PartialFractions fractions;
  for (int k = 1; k <= term.realCount; ++k) real_pole_coefficients(term, k, fractions);
  for (int c = 1; c <= term.pairCount; ++c) complex_pair_coefficient(term, c, pi, fractions);
  return fractions;
}

bool wants_coefficients(Console& console) {
  console.print_text("   ");
  const std::string answer = console.input_text(" PF-Coef. ? Type N if no ");
  console.print_text("");
  return answer != "N" && answer != "n";
}

void print_partial_fractions(Console& console, const Term& term, const PartialFractions& fractions, Real pi) {
  console.clear_screen();
  console.print_text("");
  console.tone(250, Real(5.0));
  console.tone(350, Real(5.0));
  console.tone(250, Real(5.0));
  console.print_text("");
  console.print_text("");
  console.print_text("** P-F Coefficients **");
  console.print_text("");
  const int realCount = term.realCount;
  if (realCount > 0) {
    console.print_text("");
    console.print_text(" * Coef. for Real Poles");
    console.print_text("");
    for (int k = 1; k <= realCount; ++k) {
      for (int j = 1; j <= term.multiplicity(k); ++j) {
        console.print_text(" K", LineEnding::none);
        console.print_number(Real(double(k)), LineEnding::none);
        console.print_number(Real(double(j)), LineEnding::none);
        console.print_text(": ", LineEnding::none);
        console.print_number(fractions.realCoef[k][j]);
      }
    }
    console.print_text("   ");
  }
  const int pairCount = term.pairCount;
  if (pairCount > 0) {
    console.print_text("");
    console.print_text(" * Coef. for Complx Poles");
    console.print_text("   Coef. of (s+a-jw) :Mag. & Angle(deg.)");
    console.print_text("");
    for (int c = 1; c <= pairCount; ++c) {
      console.print_text(" K", LineEnding::none);
      // The printed number is the pole number, not the list position: after one real pole the
      // first pair shows as K 2.
      console.print_number(Real(double(realCount + c)), LineEnding::none);
      console.print_text(": ", LineEnding::none);
      console.print_number(fractions.complexMag[c], LineEnding::none);
      // Angles are stored in radians and turned into degrees just for the screen, with the same pi
      // that formed them.
      console.print_number(fractions.complexAngle[c] * Real(180.0) / pi);
    }
    console.print_text("");
    console.print_text("");
  }
}

}  // namespace splane::timeresp
