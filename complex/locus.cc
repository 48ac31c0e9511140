/*
 * Fills the table of the locus row by row: the grid gives a frequency, and magnitudes and phases
 * of N and D give the point there.
 */
#include "complex/locus.h"

namespace splane::complex {

// Row 1 has exponent 0 and gives wMin itself; row 200 is 199 steps on.
Real grid_frequency(const LocusSetup& setup, int row) { return exp(Real(double(row - 1)) * setup.step) * setup.wMin; }

LocusRow locus_point(const LocusSetup& setup, Real w, const JwBasis& basis) {
  const Real pi = basis.pi;
  const FractionAtJw g = fraction_at_jw(setup.CN, setup.CD, w, basis);
  const ComplexValue& n = g.n;
  const Real magnitudeN = sqrt(n.x * n.x + n.y * n.y);
  const Real phaseN = phase_angle(n.x, n.y, magnitudeN, pi);
  const ComplexValue& d = g.d;
  const Real magnitudeD = sqrt(d.x * d.x + d.y * d.y);
  const Real phaseD = phase_angle(d.x, d.y, magnitudeD, pi);
  // The gain keeps its sign, so rho may be negative: K = -2 with |N|/|D| = 3 gives -6.
  const Real scaledN = setup.gainK * magnitudeN;
  const Real rho = scaledN / magnitudeD;
  const Real delta = phaseN - phaseD;
  return LocusRow{cos(delta) * rho, sin(delta) * rho, w};
}

LocusTable compute_locus(const LocusSetup& setup, Real pi) {
  const JwBasis basis = jw_basis(pi, setup.CN, setup.CD);
  LocusTable table;
  for (int i = 1; i <= kLocusRows; ++i) table.rows[i] = locus_point(setup, grid_frequency(setup, i), basis);
  return table;
}

}  // namespace splane::complex
