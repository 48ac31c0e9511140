// Terms for the tests, written as they are entered: the numerator from the
// constant term, real poles {a, m}, complex pairs {a, w}.
#pragma once

#include <initializer_list>

#include "common/polynomial.h"
#include "timeresp/term.h"

namespace splane::timeresp {

inline Term make_term(std::initializer_list<Real> numerator, std::initializer_list<RealPole> realPoles,
                      std::initializer_list<ComplexPair> complexPairs = {}) {
  Term term;
  term.numerator = make_poly(numerator);
  int k = 0;
  for (const RealPole& pole : realPoles) term.realPoles[++k] = pole;
  term.realCount = k;
  int c = 0;
  for (const ComplexPair& pair : complexPairs) term.complexPairs[++c] = pair;
  term.pairCount = c;
  return term;
}

inline const Real kTestPi = single_precision_pi();

}  // namespace splane::timeresp
