/*
 * Turns one point of the locus into the read-out beside the plot. data_list works out magnitude
 * and angle before it prints, so a failing calculation stops with the previous read-out untouched;
 * fixed cells then let each call overwrite the last.
 */
#include "complex/data_list.h"

namespace splane::complex {

Real data_list_magnitude(Real x, Real y) { return sqrt(x * x + y * y); }

Real data_list_angle(Real x, Real y, Real pi) {
  Real phi;
  // Tested first because y / x cannot be formed at x = 0.
  if (x != Real(0.0)) {
    phi = atan(y / x);
    // atan covers only -90 to 90 degrees: for (-1, -1) it gives 45, turned here to 225.
    if (x < Real(0.0)) phi = phi + pi;
  } else {
    phi = y > Real(0.0) ? pi / Real(2.0) : -pi / Real(2.0);
  }
  return phi * Real(180.0) / pi;
}

void data_list(Console& console, const LocusSetup& setup, const LocusTable& table, int index, Real pi) {
  const LocusRow& row = table.rows[index];
  const Real magnitude = data_list_magnitude(row.re, row.im);
  const Real angle = data_list_angle(row.re, row.im, pi);
  console.locate(11, 1);
  console.print_text("* Data ::");
  console.locate(13, 1);
  console.print_text("K = ");
  console.locate(13, 6);
  console.print_number(setup.gainK);
  console.locate(14, 1);
  console.print_text("w = ");
  console.locate(14, 6);
  console.print_formatted("##.###^^^^", row.w);
  console.locate(15, 1);
  console.print_text("R = ");
  console.locate(15, 6);
  console.print_formatted("##.###^^^^", magnitude);
  console.locate(16, 1);
  console.print_text("A = ");
  console.locate(16, 6);
  console.print_formatted("####.##", angle);
}

}  // namespace splane::complex
