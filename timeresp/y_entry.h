// The entry of Y(s) = N1(s)/D1(s) + N2(s)/D2(s) + ...: the title, the start
// of a run with its number of terms, and for each term its numerator
// coefficients, real poles and complex pole pairs. Input that the
// coefficient tables or the work polynomials cannot hold is refused with a
// one-line message naming the limit, and the question is asked again; so
// is a pole entered a second time.
#pragma once

#include <string_view>

#include "common/console.h"
#include "timeresp/run_state.h"
#include "timeresp/term.h"

namespace splane::timeresp {

// The largest number of coefficients a work polynomial may hold while the
// partial fractions of a term are computed.
inline constexpr int kWorkCapacity = kPolyCapacity;

// Program start only: clears the screen and shows the title lines.
void show_title(Console& console);

// Run start (program start and every repeat): pi, term number 0, the
// response sum cleared; then the number of terms, asked until it is a whole
// number of at least 1.
void start_run(Console& console, RunState& run);

// The next term: its number, then the numerator, the real poles and the
// complex pairs. A term without poles has its pole lists asked again; a
// real pole whose a, or a pair whose a and |w|, is already in the term is
// refused. An improper term is entered as it is, with a line saying that
// its impulse part is left out.
Term enter_term(Console& console, RunState& run);

// Whether the numerator's degree is not below the denominator's: then
// N(s)/D(s) holds a polynomial part, whose inverse transform is an impulse
// at t = 0 and its derivatives, which the partial fractions of the poles
// leave out.
bool is_improper(const Term& term);

// Why a value cannot stand as the number of terms or as a multiplicity; empty
// when it can.
std::string_view term_count_refusal(Real count);
std::string_view multiplicity_refusal(Real m);

}  // namespace splane::timeresp
