// The locus of G(jw) = K*N(jw)/D(jw): the record of what the user enters
// and the table of 200 points over a logarithmic frequency grid that stops
// one step short of wMax.
#pragma once

#include <array>

#include "common/real.h"
#include "common/transfer_function.h"

namespace splane::complex {

struct LocusSetup {
  // Kept across redraws.
  Polynomial CN;  // of the order typed for N(s)
  Polynomial CD;  // of the order typed for D(s)
  // Entered again on every pass.
  Real gainK;
  Real wMin;  // rad/s, after the replacement of values not above 0.001
  Real wMax;  // rad/s, after the replacement of 0
  Real step;  // of ln w between neighbouring rows
};

inline constexpr int kLocusRows = 200;

struct LocusRow {
  Real re;  // real part of G(jw)
  Real im;  // imaginary part of G(jw)
  Real w;   // rad/s
};

struct LocusTable {
  std::array<LocusRow, kLocusRows + 1> rows{};  // rows 1 to 200; row 0 is never used
};

// The frequency of row i: exp((i-1)*step)*wMin.
Real grid_frequency(const LocusSetup& setup, int row);

// G(jw) at one frequency, as K*|N|/|D| at the angle of N minus that of D;
// a negative K puts the point opposite, through the origin.
LocusRow locus_point(const LocusSetup& setup, Real w, const JwBasis& basis);

LocusTable compute_locus(const LocusSetup& setup, Real pi);

}  // namespace splane::complex
