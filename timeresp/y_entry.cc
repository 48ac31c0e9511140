#include "timeresp/y_entry.h"

#include "timeresp/partial_fractions.h"

namespace splane::timeresp {
namespace {

constexpr std::string_view kNoPoles = " A term needs at least one pole: enter its poles again";
constexpr std::string_view kPoleTooLarge = " This pole does not fit: the work polynomials hold 50 coefficients";
constexpr std::string_view kRepeatedPole = " This pole is already entered: enter it once with the summed multiplicity";
constexpr std::string_view kRepeatedPair = " This pair is already entered: this program cannot expand a repeated pair";
constexpr std::string_view kImproper = " Degree of N(s) not below D(s): impulse part at t = 0 not in P-F Coef. or plot";

bool is_whole(Real x) { return floor(x) == x; }

bool ends_list(Real first, Real second) { return first == Real(999.0) || second == Real(0.0); }

// The numerator from the constant term: C(0), C(1), ... until 999 or the tenth.
Polynomial enter_numerator(Console& console) {
  console.tone(250, Real(5.0));
  console.print_text(" * Coef. of Num. Polyn'al");
  console.print_text("    from Const. : End with 999");
  console.blank_lines();
  Polynomial numerator;
  for (int i = 0; i < kListCapacity; ++i) {
    console.print_text("    C(", LineEnding::none);
    console.print_number(Real(double(i)), LineEnding::none);
    console.print_text("): ", LineEnding::none);
    const Real c = console.input_real("");
    if (c == Real(999.0)) break;
    numerator.coef[i] = c;
    numerator.count = i + 1;
  }
  return numerator;
}

// A pole entered twice leaves the product of the other factors zero at
// the pole itself: the coefficients would come out as a division by zero,
// or, when rounding leaves a trace, as huge values.
bool has_real_pole(const Term& term, Real a) {
  for (int k = 1; k <= term.realCount; ++k) {
    if (term.realPoles[k].a == a) return true;
  }
  return false;
}

// A pair lies at -a +- jw, so w and -w are the same pair.
bool has_pair(const Term& term, Real a, Real w) {
  for (int c = 1; c <= term.pairCount; ++c) {
    if (term.complexPairs[c].a == a && abs(term.complexPairs[c].w) == abs(w)) return true;
  }
  return false;
}

// A pole is refused when the work polynomials of the term with it would
// pass their capacity; the term is left as it was.
bool pole_fits(Console& console, const Term& term) {
  if (largest_work_count(term) <= kWorkCapacity) return true;
  console.print_text(kPoleTooLarge);
  return false;
}

void enter_real_poles(Console& console, Term& term) {
  console.tone(250, Real(5.0));
  console.blank_lines();
  console.blank_lines();
  console.print_text("* Real Poles & Mult.");
  console.print_text("  (s + a)^m : Enter a and m");
  console.print_text("  End with 999,*");
  console.blank_lines();
  term.realCount = 0;
  for (int i = 1; i <= kListCapacity;) {
    console.print_text("  a and m : ", LineEnding::none);
    const auto [a, m] = console.input_two_reals("");
    if (ends_list(a, m)) return;
    if (const std::string_view refusal = multiplicity_refusal(m); !refusal.empty()) {
      console.print_text(refusal);
      continue;
    }
    if (has_real_pole(term, a)) {
      console.print_text(kRepeatedPole);
      continue;
    }
    Term with = term;
    with.realPoles[i] = RealPole{a, m};
    with.realCount = i;
    if (!pole_fits(console, with)) continue;
    term = with;
    ++i;
  }
}

void enter_complex_pairs(Console& console, Term& term) {
  console.blank_lines();
  console.tone(250, Real(5.0));
  console.blank_lines();
  console.print_text("* Cmplx Poles: Real and Imag.");
  console.print_text("  (s + a)^2 + w^2 : Enter a and w");
  console.print_text("  End with 999,* ");
  console.blank_lines();
  term.pairCount = 0;
  for (int i = 1; i <= kListCapacity;) {
    console.print_text("   a and w : ", LineEnding::none);
    const auto [a, w] = console.input_two_reals("");
    if (ends_list(a, w)) return;
    if (has_pair(term, a, w)) {
      console.print_text(kRepeatedPair);
      continue;
    }
    Term with = term;
    with.complexPairs[i] = ComplexPair{a, w};
    with.pairCount = i;
    if (!pole_fits(console, with)) continue;
    term = with;
    ++i;
  }
}

// The degree of the numerator as a polynomial: zero coefficients entered
// above the highest nonzero one add nothing to it; the zero polynomial has
// none (-1).
int numerator_degree(const Polynomial& numerator) {
  for (int i = numerator.count - 1; i >= 0; --i) {
    if (numerator.coef[i] != Real(0.0)) return i;
  }
  return -1;
}

// Each real pole counts with its multiplicity, each pair as 2.
int denominator_degree(const Term& term) {
  int degree = 2 * term.pairCount;
  for (int k = 1; k <= term.realCount; ++k) degree += term.multiplicity(k);
  return degree;
}

}  // namespace

void show_title(Console& console) {
  console.clear_screen();
  console.blank_lines();
  console.print_text("      Inverse Laplace Transform");
  console.print_text("      =========================");
  console.blank_lines();
  console.print_text("  Y(s)= N1(s)/D1(s) + N2(s)/D2(s) + ...");
  console.print_text(" N(s) in Poly'al Form and D(s) in Factored Form");
  console.blank_lines();
  console.blank_lines();
}

std::string_view term_count_refusal(Real count) {
  if (!is_whole(count) || count < Real(1.0)) return " The number of terms is a whole number, at least 1";
  return {};
}

std::string_view multiplicity_refusal(Real m) {
  if (!is_whole(m) || m < Real(1.0)) return " A multiplicity is a whole number from 1 to 10";
  if (m > Real(double(kListCapacity))) return " Multiplicities above 10 do not fit: the highest is 10";
  return {};
}

void start_run(Console& console, RunState& run) {
  run.pi = single_precision_pi();
  run.termNumber = Real(0.0);
  run.sum = ResponseSum{};
  run.expansion.clear();
  console.blank_lines();
  console.tone(450, Real(5.0));
  for (;;) {
    run.termCount = console.input_real("* Number of terms of Y(s) : ");
    const std::string_view refusal = term_count_refusal(run.termCount);
    if (refusal.empty()) break;
    console.print_text(refusal);
  }
  console.blank_lines();
}

Term enter_term(Console& console, RunState& run) {
  run.termNumber = run.termNumber + Real(1.0);
  console.blank_lines();
  console.tone(350, Real(5.0));
  console.tone(400, Real(7.0));
  console.print_text("** Parameters for Term # ", LineEnding::none);
  console.print_number(run.termNumber);
  console.blank_lines();
  Term term;
  term.numerator = enter_numerator(console);
  for (;;) {
    enter_real_poles(console, term);
    enter_complex_pairs(console, term);
    if (term.realCount + term.pairCount > 0) break;
    console.print_text(kNoPoles);
  }
  if (is_improper(term)) console.print_text(kImproper);
  return term;
}

bool is_improper(const Term& term) { return numerator_degree(term.numerator) >= denominator_degree(term); }

}  // namespace splane::timeresp
